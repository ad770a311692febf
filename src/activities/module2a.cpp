#include "activities/module2a.h"

#include <stdlib.h>

#include "activities/beads.h"
#include "activities/cardgame.h"
#include "activities/module1u.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "media/sound.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "shell/globals.h"

#define BOARD_PICTURE 5
#define MENU_PICTURE 2
#define BOARD_RECTS 1021
#define PICTURE_LIST 2100
#define DIGITS_ITEM 4
#define FIRST_MASCOT_ITEM 20 // red, green, yellow, blue follow
#define PROMPT_LIST 22100

#define N_PROBLEMS 10
#define PROBLEM_SIZE 6
#define N_CARDS 4
#define MAX_RESULT 81

enum { ADDITION = 1, SUBTRACTION, MULTIPLICATION, DIVISION };

// Low and high end of the numbers for gPresentation 1 to 4.
static const int range[8] = {1, 5, 3, 7, 5, 9, 1, 9};
static RECT cardLoc[N_CARDS];
static RECT eraseArea;

// The mascot of each operation.
static const short operationMascot[4] = {2, 0, 3, 1};

static int Combine(int x, int y) { return gActivity == ADDITION ? x + y : x * y; }

// Three results of other pairs of the range, different from right and from
// each other.
static void OtherResults(int low, int high, int right, int *wrong) {
    BOOL taken[MAX_RESULT + 1] = {FALSE};
    int otherResults[MAX_RESULT + 1];
    int n = 0;
    taken[right] = TRUE;
    for (int u = low; u <= high; ++u)
        for (int v = u; v <= high; ++v) {
            const int value = Combine(u, v);
            if (taken[value]) continue;
            taken[value] = TRUE;
            otherResults[n++] = value;
        }
    shuffleExisting(n, otherResults);
    for (int k = 0; k < 3; ++k) wrong[k] = otherResults[k];
}

// Three numbers of the range other than right.
static void OtherNumbers(int low, int high, int right, int *wrong) {
    int exceptN2[9];
    int n = 0;
    for (int v = low; v <= high; ++v)
        if (v != right) exceptN2[n++] = v;
    shuffleExisting(n, exceptN2);
    for (int k = 0; k < 3; ++k) wrong[k] = exceptN2[k];
}

// Ten problems, each a different ordered pair (x, y) of the range: the two
// numbers on the board, then the four cards, one of them the result.
static void gen_problems(void) {
    const int low = range[2 * (gPresentation - 1)], high = range[2 * (gPresentation - 1) + 1];
    int temp[81];
    int nPairs = 0;
    for (int x = low; x <= high; ++x)
        for (int y = low; y <= high; ++y) temp[nPairs++] = 10 * x + y;
    shuffleExisting(nPairs, temp);
    for (int i = 0; i < N_PROBLEMS; ++i) {
        const int x = temp[i] / 10, y = temp[i] % 10;
        int *problem = &s_array[PROBLEM_SIZE * i];
        int right;
        switch (gActivity) {
        case ADDITION: problem[0] = x, problem[1] = y, right = x + y; break;
        case SUBTRACTION: problem[0] = x + y, problem[1] = x, right = y; break;
        case MULTIPLICATION: problem[0] = x, problem[1] = y, right = x * y; break;
        default: problem[0] = x * y, problem[1] = x, right = y; break;
        }
        problem[2] = right;
        if (gActivity == ADDITION || gActivity == MULTIPLICATION) OtherResults(low, high, right, &problem[3]);
        else OtherNumbers(low, high, right, &problem[3]);
        shuffleExisting(N_CARDS, &problem[2]);
    }
}

// The row starts 9 pixels further right than the gaps would put it.
static void SetCardLoc(int) { SetCardRow(cardLoc, N_CARDS, problemPoint.left + 9); }

static void ShowHeader(HDC) { StartIdleAnimation(); }

static void ShowProblem(HDC hdc, int desired, int *goodCard) {
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    const int *problem = &s_array[PROBLEM_SIZE * problemNumber];
    const int *cards = &problem[2];
    RECT first = {squareArea.left, squareArea.top, squareArea.left + CARD_WIDTH, squareArea.top + CARD_HEIGHT};
    RECT second = first;
    OffsetRect(&second, 140, 0);
    RECT sign = {first.left + 98, first.top, first.left + 137, first.bottom};

    DrawCard(hdc, &first, 0);
    SetFGColor(hdc, 1);
    DrawOperator(hdc, gActivity - 1, &digitPicData, &sign);
    DrawCard(hdc, &second, 0);

    *goodCard = 0;
    while (*goodCard < N_CARDS - 1 && cards[*goodCard] != desired) ++*goodCard;

    SetBGColor(hdc, 15);
    SetFGColor(hdc, 1);
    SetupIcons(hdc, 0x1112);
    for (int i = 0; i < N_CARDS; ++i) {
        DrawCard(hdc, &cardLoc[i], 0);
        DrawANumber(hdc, cards[i], &digitPicData, &cardLoc[i]);
    }

    n1 = problem[0];
    n2 = problem[1];
    SetFGColor(hdc, 1);
    DrawANumber(hdc, n1, &digitPicData, &first);
    DrawANumber(hdc, n2, &digitPicData, &second);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// The wrong cards face down one after the other, their frames gone; the right
// one framed blue.
static void TurnOverBadCards(HDC hdc, int goodCard, int pause) {
    TurnOverCards(hdc, cardLoc, N_CARDS, goodCard, result[1], pause, TRUE);
}

// The result of the problem, its prompt and the name of its sound into talk.
static int PoseProblem(int a, int b, LPSTR prompt) {
    int desired, said;
    char letter;
    switch (gActivity) {
    case ADDITION: desired = a + b, letter = 'a', said = a; break;
    case SUBTRACTION: desired = a - b, letter = 's', said = b; break;
    case MULTIPLICATION: desired = a * b, letter = 'm', said = a; break;
    default: desired = a / b, letter = 'd', said = b; break;
    }
    // each sound is named by the pair: 3 + 5, 8 - 3, 3 x 5 and 15 / 3 say a35, s35, m35, d35
    const int other = gActivity == ADDITION || gActivity == MULTIPLICATION ? b : desired;
    wsprintf(talk, "%c%d%d.WAV", letter, said, other);
    GetIndCString(prompt, PROMPT_LIST, gActivity);
    return desired;
}

static void Demonstrate(HDC hdc) {
    switch (gActivity) {
    case ADDITION: ShowAdd(hdc); break;
    case SUBTRACTION: ShowSubtract(hdc); break;
    case MULTIPLICATION: ShowMultiply(hdc); break;
    default: ShowDivide(hdc); break;
    }
}

// The right card framed blue, the prompt cleared, the praise said.
static void PraiseRightCard(HDC hdc, int goodCard, const RECT &eraseBox) {
    HighLightCard(hdc, cardLoc[goodCard], 1);
    SelectFont(hdc, mfont);
    RECT praiseBox;
    SetLineRect(hdc, &praiseBox, -2, 0, 4);
    EraseBackdrop(hdc, &eraseBox);
    // a second line stands beside the first number card
    PraiseInBox(hdc, &praiseBox, 0, squareArea.left - CARD_MARGIN);
}

static void Present1(HWND hWnd) {
    HDC hdc;
    GrabDCData(hWnd, &hdc);
    result[1] = rand() % 4 + 1;
    const int oldFG = GetFGColor();
    SetBkMode(hdc, TRANSPARENT);

    const int *problem = &s_array[PROBLEM_SIZE * problemNumber];
    char prompt[STRING_BUFFER_SIZE];
    const int desired = PoseProblem(problem[0], problem[1], prompt);
    SelectFont(hdc, lfont);
    RECT promptBox;
    SetLineRect(hdc, &promptBox, -5, gActivity == ADDITION ? 1 : 0, 5);
    int goodCard;
    ShowProblem(hdc, desired, &goodCard);
    SetFGColor(hdc, 15);
    SelectFont(hdc, lfont);
    PrintToBox(hdc, prompt, &promptBox, 0);
    RexoTalk(talk);

    const int card = ChooseCard(hWnd, &hdc, cardLoc, N_CARDS, BOARD_RECTS);
    if (!card) return;
    SelectFont(hdc, mfont);
    // the prompt goes, up to the first number card, which stays
    RECT eraseBox = promptBox;
    eraseBox.right = squareArea.left;
    if (card == goodCard + 1) {
        PraiseRightCard(hdc, goodCard, eraseBox);
    } else {
        HighLightCard(hdc, cardLoc[card - 1], 4);
        const int help = OfferHelp(hWnd, &hdc);
        if (!help) return;
        if (help == 1) {
            EraseBackdrop(hdc, &eraseBox);
            Demonstrate(hdc);
            TimedDelay(330 * speedFactor);
        }
        TurnOverBadCards(hdc, goodCard, 1);
    }
    SetFGColor(hdc, oldFG);
    // the bars below the number cards go with the problem
    MoveOn(hWnd, &hdc, problemNumber == N_PROBLEMS - 1, &eraseArea);
}

static void LoadPictures(HDC hdc) {
    char name[STRING_BUFFER_SIZE];
    gWhichAnimation = operationMascot[(gActivity - 1) & 3];
    GetIndCString(name, PICTURE_LIST, FIRST_MASCOT_ITEM + gWhichAnimation);
    LoadBoardPictures(hdc, name);
    GetIndCString(name, PICTURE_LIST, DIGITS_ITEM);
    PCXtoPicData(hdc, name, NULL, &digitPicData, FALSE);
    PCXtoPicData(hdc, "BEADS.PCX", NULL, &beadPicData, TRUE);
    ArrowBitmap = LoadBitmap(ghInstance, "ARROW");
}

void DoModule2a(void) {
    HDC hdc = GetDC(theWindow);
    LoadPictures(hdc);
    SwitchScreen(hdc, BOARD_PICTURE, 0, BOARD_RECTS);
    SelectFont(hdc, lfont);
    ReadBoardRects();
    GetRect(11, &eraseArea);
    gen_problems();
    SetCardLoc(0);
    nCorrect = nTried = 0;
    PlayProblems(&hdc, N_PROBLEMS, ShowHeader, Present1);

    DeleteObject(ArrowBitmap);
    ArrowBitmap = 0;
    // one score for each operation, whatever its range
    LPPICDATA const pictures[] = {&backingPicData, &IconPicData, &digitPicData, &beadPicData, &animPicData};
    ShowScore(hdc, 2, pictures, 5);
}
