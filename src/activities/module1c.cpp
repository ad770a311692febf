// Odd 'n Even: a number from 1 to 9 on the target card, and two cards, "Odd"
// and "Even". Shown after a wrong answer, the number's dots stand in pairs
// with a line down between the two columns.
#include "activities/module1c.h"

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

#define BOARD_LIST 1013
#define TEXTS 21300
#define QUESTION 1
#define WATCH_THIS 2
// The label of card 0; "Even" must follow it in the text list, because ShowProblem adds the card's
// index.
#define ODD_LABEL 3
#define N_PROBLEMS 9
#define N_CARDS 2

// The digit picture, which also supplies the dots and the odd dot redrawn by DrawDividingLine.
PICDATA oddEvenPicData;

static RECT cardLoc[N_CARDS];

// Cards counted from the page's left edge.
static void SetCardLoc(int) { SetCardRow(cardLoc, N_CARDS, 0); }

// The parameter goes unused; it is there to match the header callback of PlayProblems.
static void ShowHeader(HDC) { StartIdleAnimation(); }

static void ShowProblem(HDC hdc, int desired, int *goodCard) {
    char text[STRING_BUFFER_SIZE];
    RECT r;
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    *goodCard = desired % 2 ? 0 : 1;
    SelectFont(hdc, lfont);
    SetBkMode(hdc, TRANSPARENT);
    SetBGColor(hdc, 0);
    SetFGColor(hdc, 1);
    SetupIcons(hdc, 0x1112);
    for (int i = 0; i < N_CARDS; ++i) {
        DrawCard(hdc, &cardLoc[i], 0);
        GetIndCString(text, TEXTS, ODD_LABEL + i);
        PrintToBox(hdc, text, &cardLoc[i], ALIGN_CENTER | ALIGN_VCENTER);
    }
    DrawCard(hdc, &squareArea, 0);
    SetFGColor(hdc, 1);
    DrawANumber(hdc, desired, &oddEvenPicData, &squareArea);
    SetFGColor(hdc, 15);
    SelectFont(hdc, lfont);
    SetLineRect(hdc, &r, -2, 0, 4);
    GetIndCString(text, TEXTS, QUESTION);
    PrintPrompt(hdc, text, &r);
    // About half the time the general question is spoken, otherwise the recording for this number:
    // 7 gives NB21317.WAV.
    SpeakNumbered("NB%d.WAV", rand() % 2 ? 21310 + desired : TEXTS + QUESTION, 0);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// Draws the line downward in up to 12 steps, as a small animation. For an even number it runs the
// height of the card less 4 pixels at each end; for an odd one it stops at the single dot. On a
// card of 96 by 128, vSpacing is 8 and hSpacing 12. With n = 5, yLimit is 2 * 8 + 1 * 16 + 2 * 24
// = 80 below the top, and x is 48, the middle.
void DrawDividingLine(HDC hdc, int n, LPCRECT r) {
    const int oldFG = SwapFGColor(hdc, 4), oldBG = SwapBGColor(hdc, 15);
    const int vSpacing = (r->bottom - r->top - 80) / 6;
    const int hSpacing = (r->right - r->left - 48) / 4;
    const bool odd = n % 2 != 0;
    // the top of the row that holds the dot left over
    const int yLimit = odd ? r->top + (3 - (n + 1) / 4) * vSpacing + (3 - (n + 3) / 4) * 16 +
                                 (n - 1) / 2 * (vSpacing + 16)
                           : r->bottom - 4;
    const int x = r->left + 2 * hSpacing + 24;
    int y = r->top + 4;
    // Rounded down, so 12 steps may end short of yLimit; the count of steps then ends the loop.
    const int step = (r->bottom - 4 - y) / 12;
    int nSteps = 0;
    do {
        MoveTo(hdc, x, y);
        LineTo(hdc, x, y + step);
        TimedDelay(4);
        y += step;
        ++nSteps;
    } while (nSteps < 12 && y < yLimit);
    // The last step can run past yLimit: with n = 5 on that card it ends at 84, not 80. Copying
    // the 16 by 16 dot centred on x covers the overrun, so it must follow the line.
    if (odd && oddEvenPicData.hPicBitmap) {
        HDC stripDC = CreateCompatibleDC(hdc);
        HGDIOBJ old = SelectObject(stripDC, oddEvenPicData.hPicBitmap);
        BitBlt(hdc, r->left + 2 * hSpacing + 16, yLimit, 16, 16, stripDC, 561, 0, SRCCOPY);
        SelectObject(stripDC, old);
        DeleteDC(stripDC);
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// The demonstration: the dots in pairs on the target card, the number in
// big yellow digits, the line between the pairs and the verdict.
static void ShowAnswer(HDC hdc, int desired, int) {
    char text[STRING_BUFFER_SIZE];
    RECT t, numberBox;
    GetIndCString(text, TEXTS, WATCH_THIS);
    EraseBackdrop(hdc, &promptArea);
    const int oldFG = SwapFGColor(hdc, 4), oldBG = GetBGColor();
    // A blank face first, to remove the digit ShowProblem left there before the dots go on.
    DrawCard(hdc, &squareArea, 0);
    SelectFont(hdc, lfont);
    SetLineRect(hdc, &t, -2, 0, 2);
    numberBox.top = t.bottom + 25;
    numberBox.bottom = numberBox.top + 55;
    // Centred in the prompt line: for t from 100 to 300 the box runs from 180 to 219.
    numberBox.left = (t.left + t.right - 40) / 2;
    numberBox.right = numberBox.left + 39;
    DrawDots(hdc, desired, &squareArea, &oddEvenPicData, 0, NULL);
    SetFGColor(hdc, 14);
    PrintToBox(hdc, text, &t, ALIGN_CENTER);
    SpeakNumbered("NB%d.WAV", TEXTS + WATCH_THIS, 0);
    SelectFont(hdc, mfont);
    SetFGColor(hdc, 14);
    DrawANumber(hdc, desired, &oddEvenPicData, &numberBox);
    // Needs the dots already on the card, since it draws between them and repaints the odd one.
    DrawDividingLine(hdc, desired, &squareArea);
    // The verdict has a recording for each number: 6 gives NB21326.WAV.
    SpeakNumbered("NB%d.WAV", 21320 + desired, 0);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

static void TurnOverBadCards(HDC hdc, int goodCard, int pause) {
    TurnOverCards(hdc, cardLoc, N_CARDS, goodCard, result[1], pause, FALSE);
}

static void Present1(HWND hWnd) {
    HDC hdc;
    int goodCard = 0;
    const int desired = s_array[problemNumber];
    GrabDCData(hWnd, &hdc);
    // A card back from 1 to 4, kept for TurnOverBadCards; 0 would be the blank face.
    result[1] = rand() % 4 + 1;
    const int oldFG = GetFGColor();
    ShowProblem(hdc, desired, &goodCard);
    const int card = ChooseCard(hWnd, &hdc, cardLoc, N_CARDS, BOARD_LIST);
    // The device context is already released here, and neither nCorrect nor nTried has changed.
    if (!card) return;
    // ChooseCard numbers the cards from 1, goodCard from 0.
    if (card == goodCard + 1) {
        PraiseAnswer(hdc);
    } else {
        const int help = OfferHelp(hWnd, &hdc);
        if (!help) return;
        // Answer, choice 2, skips the demonstration; either way the wrong card is then turned
        // over.
        if (help == 1) ShowAnswer(hdc, desired, goodCard);
        TurnOverBadCards(hdc, goodCard, 1);
    }
    SetFGColor(hdc, oldFG);
    MoveOn(hWnd, &hdc, problemNumber == N_PROBLEMS - 1, &promptArea);
}

void DoModule1c(void) {
    HDC hdc = GetDC(theWindow);
    LoadBoardPictures(hdc, "REDREXO.PCX");
    PCXtoPicData(hdc, "DIGITS.PCX", NULL, &oddEvenPicData, FALSE);
    gWhichAnimation = 0;
    SwitchScreen(hdc, 3, 0, BOARD_LIST);
    SelectFont(hdc, lfont);
    // Has to come after SwitchScreen, which is given the board's list, and before SetCardLoc,
    // which places the cards by problemPoint.
    ReadBoardRects();
    shuffle1(N_PROBLEMS, s_array);
    // The shuffle gives 0 to 8; adding one makes each number from 1 to 9 come up once. Here
    // s_array holds one entry a problem.
    for (int p = 0; p < N_PROBLEMS; ++p) ++s_array[p];
    SetCardLoc(0);
    nCorrect = nTried = 0;
    PlayProblems(&hdc, N_PROBLEMS, ShowHeader, Present1);
    // These are the four pictures loaded above; one added there must be listed here too, and the
    // count raised, for ShowScore to free it.
    LPPICDATA const pictures[] = {&backingPicData, &oddEvenPicData, &IconPicData, &animPicData};
    ShowScore(hdc, 1, pictures, 4);
}
