// Numbers to Objects and Objects to Numbers: nine problems, the numbers 1 to
// 9 in random order, each with a target card at the top right and three
// answer cards below it, one of them the match.
#include "activities/module1a.h"

#include <stdlib.h>

#include "activities/cardgame.h"
#include "activities/module1u.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"

#define BOARD_LIST 1011
#define BOARD_PICTURE 3
#define N_PROBLEMS 9
#define N_CARDS 3
#define TEXTS_1 21100
#define TEXTS_2 21200
#define WHITE 15
#define YELLOW 14
#define BLUE 1

static RECT cardLoc[N_CARDS];
static RECT eraseArea;

// Every target 1 to 9 once, in random order; two different wrong cards
// each, and the right one at a random place among the three.
static void gen_problems(void) {
    int temp[N_PROBLEMS];
    shuffle1(N_PROBLEMS, temp);
    for (int p = 0; p < N_PROBLEMS; ++p) s_array[4 * p] = s_array[4 * p + 1] = temp[p] + 1;
    for (int p = 0; p < N_PROBLEMS; ++p) {
        int k = 0;
        for (int n = 1; n <= N_PROBLEMS; ++n)
            if (n != s_array[4 * p]) temp[k++] = n;
        shuffleExisting(N_PROBLEMS - 1, temp);
        s_array[4 * p + 2] = temp[0];
        s_array[4 * p + 3] = temp[1];
        shuffleExisting(N_CARDS, &s_array[4 * p + 1]);
    }
}

static void SetCardLoc(int) { SetCardRow(cardLoc, N_CARDS, problemPoint.left); }

static void ShowHeader(HDC) { StartIdleAnimation(); }

static void ShowProblem(HDC hdc, int desired, int *goodCard) {
    char text[STRING_BUFFER_SIZE];
    RECT r;
    const int *cards = &s_array[4 * problemNumber + 1];
    SetBkMode(hdc, TRANSPARENT);
    const int textId = gActivity == 1 ? TEXTS_1 + 1 : TEXTS_2 + 4;
    const int oldFG = SwapFGColor(hdc, BLUE), oldBG = GetBGColor();

    DrawCard(hdc, &squareArea, 0);
    if (gActivity == 1) DrawANumber(hdc, desired, &digitPicData, &squareArea);
    else DrawDots(hdc, desired, &squareArea, &digitPicData, 0, NULL);

    SelectFont(hdc, lfont);
    SetLineRect(hdc, &r, -2, 0, 4);
    SetFGColor(hdc, WHITE);
    GetIndCString(text, textId, 0);
    PrintPrompt(hdc, text, &r);
    SpeakNumbered("NB%d.WAV", textId, 0);

    *goodCard = 0;
    while (*goodCard < N_CARDS - 1 && cards[*goodCard] != desired) ++*goodCard;
    SetupIcons(hdc, 0x1112);
    for (int i = 0; i < N_CARDS; ++i) {
        DrawCard(hdc, &cardLoc[i], 0);
        SetFGColor(hdc, BLUE);
        if (gActivity == 1) DrawDots(hdc, cards[i], &cardLoc[i], &digitPicData, 0, NULL);
        else DrawANumber(hdc, cards[i], &digitPicData, &cardLoc[i]);
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// The counting demonstration: the right card framed, and the dots counted
// one by one beside the prompt.
static void ShowAnswer(HDC hdc, int desired, int goodCard) {
    char text[STRING_BUFFER_SIZE], format[STRING_BUFFER_SIZE];
    RECT r, numberBox;
    int sound;
    if (gActivity == 1) {
        if (studentName[0]) {
            GetIndCString(format, TEXTS_1, 2);
            wsprintf(text, format, studentName);
        } else {
            GetIndCString(text, TEXTS_1, 3);
        }
        sound = TEXTS_1 + 3;
    } else {
        GetIndCString(text, TEXTS_2, 5);
        sound = TEXTS_2 + 5;
    }
    EraseBackdrop(hdc, &promptArea);
    SetFGColor(hdc, YELLOW);
    SelectFont(hdc, lfont);
    SetLineRect(hdc, &r, -2, 0, 2);
    // a long name takes a smaller font, the count box stays below the text
    const int textBottom = PrintToFit(hdc, text, &r, 0, NULL);
    SpeakNumbered("NB%d.WAV", sound, 0);

    SelectFont(hdc, mfont);
    numberBox.top = textBottom + 8;
    numberBox.bottom = numberBox.top + 55;
    numberBox.left = (r.left + r.right - 40) / 2;
    numberBox.right = numberBox.left + 39;
    SetFGColor(hdc, YELLOW);
    if (gActivity == 1) {
        HighLightCard(hdc, cardLoc[goodCard], WHITE);
        DrawDots(hdc, desired, &cardLoc[goodCard], &digitPicData, 1, &numberBox);
    } else {
        DrawDots(hdc, desired, &squareArea, &digitPicData, 1, &numberBox);
        HighLightCard(hdc, cardLoc[goodCard], WHITE);
    }
}

static void TurnOverBadCards(HDC hdc, int goodCard, int pause) {
    TurnOverCards(hdc, cardLoc, N_CARDS, goodCard, result[1], pause, FALSE);
}

static void Present1(HWND hWnd) {
    int goodCard;
    const int desired = s_array[4 * problemNumber];
    HDC hdc;
    GrabDCData(hWnd, &hdc);
    result[1] = rand() % 4 + 1;
    const int oldFG = GetFGColor();
    ShowProblem(hdc, desired, &goodCard);
    const int card = ChooseCard(hWnd, &hdc, cardLoc, N_CARDS, BOARD_LIST);
    if (!card) return; // Menu: the problem is not counted
    if (card == goodCard + 1) {
        PraiseAnswer(hdc);
    } else {
        const int help = OfferHelp(hWnd, &hdc);
        if (!help) return; // the wrong answer is not counted
        if (help == 1) ShowAnswer(hdc, desired, goodCard);
        TurnOverBadCards(hdc, goodCard, 1);
    }
    SetFGColor(hdc, oldFG);
    MoveOn(hWnd, &hdc, problemNumber == N_PROBLEMS - 1, &eraseArea);
}

void DoModule1a(void) {
    HDC hdc = GetDC(theWindow);
    PCXtoPicData(hdc, "DIGITS.PCX", NULL, &digitPicData, FALSE);
    LoadBoardPictures(hdc, gActivity == 1 ? "YELOREXO.PCX" : "BLUEREXO.PCX");
    gWhichAnimation = gActivity == 1 ? 2 : 3;
    SwitchScreen(hdc, BOARD_PICTURE, 0, BOARD_LIST);
    ReadBoardRects();
    GetRect(11, &eraseArea);
    SelectFont(hdc, lfont);
    gen_problems();
    SetCardLoc(0);
    nCorrect = nTried = 0;
    PlayProblems(&hdc, N_PROBLEMS, ShowHeader, Present1);
    // stored however the game ended, also with nothing tried
    LPPICDATA const pictures[] = {&digitPicData, &backingPicData, &IconPicData, &animPicData};
    ShowScore(hdc, 1, pictures, 4);
}
