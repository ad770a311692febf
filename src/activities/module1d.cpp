// Fractions: a fraction written on the target card, and three cards with
// pictures of fractions, one of them the fraction asked. Shown after a
// wrong answer, the fraction is explained and the pictures are named.
#include "activities/module1d.h"

#include <math.h>
#include <stdlib.h>

#include "activities/cardgame.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "shell/globals.h"

#define BOARD_LIST 1014
#define TEXTS 21400
#define QUESTION 1
#define EXPLANATION 2
#define NAME 3
#define N_PROBLEMS 10
#define N_CARDS 3

#define CIRCLE 0
#define BARS 1
#define SQUARES 2

const int numers[N_FRACTIONS] = {1, 1, 2, 1, 2, 3, 1, 2, 3, 4, 1, 2, 3, 4, 5, 1, 2, 3, 4, 5, 6, 7};
const int denoms[N_FRACTIONS] = {2, 3, 3, 4, 4, 4, 5, 5, 5, 5, 6, 6, 6, 6, 6, 8, 8, 8, 8, 8, 8, 8};

static RECT cardLoc[N_CARDS];
// The card-back design of the current problem, 1 to 4.
static int backing;

static int CodeOf(int index) { return FRACTION_CODE(numers[index], denoms[index]); }

// Ten fractions, none asked twice, each with two other fractions of the table.
static void gen_problems(void) {
    int select[N_FRACTIONS], temp[N_FRACTIONS];
    shuffle1(N_FRACTIONS, select);
    for (int i = 0; i < N_PROBLEMS; ++i) {
        const int asked = select[i];
        temp[0] = asked;
        for (int j = 0, k = 1; j < N_FRACTIONS; ++j)
            if (j != asked) temp[k++] = j;
        shuffleExisting(N_FRACTIONS - 1, &temp[1]);
        shuffleExisting(N_CARDS, temp);
        s_array[4 * i] = CodeOf(asked);
        for (int j = 0; j < N_CARDS; ++j) s_array[4 * i + 1 + j] = CodeOf(temp[j]);
    }
}

static void SetCardLoc(int) { SetCardRow(cardLoc, N_CARDS, problemPoint.left); }

static void ShowHeader(HDC) { StartIdleAnimation(); }

// The point at distance from the centre at angle degrees, screen y down,
// both offsets cut toward zero.
static POINT OnRay(POINT centre, int degrees, int distance) {
    const double a = degrees * M_PI / 180;
    POINT p = {centre.x + static_cast<int>(distance * cos(a)), centre.y + static_cast<int>(distance * sin(a))};
    return p;
}

// The radius of the 80-pixel circle at degrees. The line leaves out its end
// point, and the circle's middle lies half a pixel up and left of centre: a
// radius going left or up ends one pixel short of the outline unless its end
// point is drawn too, and a fill would pass through the gap. Going right and
// down the end point lies outside the circle and is left out.
static void DrawRadius(HDC hdc, POINT centre, int degrees) {
    POINT end;
    switch (degrees) {
    case 0: end = {centre.x + 40, centre.y}; break;
    case 90: end = {centre.x, centre.y + 40}; break;
    case 180: end = {centre.x - 40, centre.y}; break;
    case 270: end = {centre.x, centre.y - 40}; break;
    default: end = OnRay(centre, degrees, 40); break;
    }
    MoveTo(hdc, centre.x, centre.y);
    LineTo(hdc, end.x, end.y);
    if (end.x < centre.x || end.y < centre.y) SetPixel(hdc, end.x, end.y, RGB(0, 0, 0));
}

static void DrawCircle(HDC hdc, LPCRECT r, int numerator, int denominator, HBRUSH blue) {
    const int w = r->right - r->left, h = r->bottom - r->top;
    RECT box;
    box.left = r->left + (w - 80) / 2;
    box.top = r->top + (h - 80) / 2;
    box.right = box.left + 80;
    box.bottom = box.top + 80;
    Ellipse(hdc, box.left, box.top, box.right, box.bottom);
    const int wedge = 360 / denominator;
    const POINT centre = {box.left + 40, box.top + 40};
    for (int i = 0; i < denominator; ++i) DrawRadius(hdc, centre, (450 - i * wedge) % 360);
    SelectObject(hdc, blue);
    for (int i = 0; i < numerator; ++i) {
        const POINT seed = OnRay(centre, (450 - i * wedge - wedge / 2) % 360, 20);
        FloodFill(hdc, seed.x, seed.y, RGB(0, 0, 0));
    }
}

// A row of bars 11 pixels wide, 10 apart, so neighbours share a border.
static void DrawBars(HDC hdc, LPCRECT r, int numerator, int denominator, HBRUSH blue, HBRUSH white) {
    const int w = r->right - r->left, h = r->bottom - r->top;
    RECT b;
    b.left = r->left + (w - 10 * denominator) / 2;
    b.top = r->top + (h - 80) / 2;
    b.right = b.left + 11;
    b.bottom = b.top + 80;
    for (int i = 0; i < denominator; ++i) {
        SelectObject(hdc, i < numerator ? blue : white);
        Rectangle(hdc, b.left, b.top, b.right, b.bottom);
        OffsetRect(&b, 10, 0);
    }
}

// Squares of 22 pixels walked down the left column, one step right at the
// turn and up the right column.
static void DrawSquares(HDC hdc, LPCRECT r, int numerator, int denominator, HBRUSH blue, HBRUSH white) {
    const int w = r->right - r->left, h = r->bottom - r->top;
    int turn, rows;
    if (denominator <= 3) turn = rows = denominator;
    else if (denominator % 2) turn = rows = denominator / 2;
    else {
        turn = denominator / 2 - 1;
        rows = turn + 1;
    }
    const int width = denominator >= 3 ? 44 : 22;
    RECT s;
    s.left = r->left + (w - width) / 2;
    s.top = r->top + (h - 22 * rows) / 2;
    s.right = s.left + 22;
    s.bottom = s.top + 22;
    for (int i = 0; i < denominator; ++i) {
        SelectObject(hdc, i < numerator ? blue : white);
        Rectangle(hdc, s.left, s.top, s.right, s.bottom);
        if (i < turn) OffsetRect(&s, 0, 21);
        else if (i == turn) OffsetRect(&s, 21, 0);
        else OffsetRect(&s, 0, -21);
    }
}

void DepictFraction(HDC hdc, LPCRECT r, int numerator, int denominator, int style) {
    if (denominator < 1) return;
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH white = CreateSolidBrush(RGB(255, 255, 255));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    SetFGColor(hdc, 0);
    SetBkMode(hdc, TRANSPARENT);
    if (style == CIRCLE) DrawCircle(hdc, r, numerator, denominator, blue);
    else if (style == BARS) DrawBars(hdc, r, numerator, denominator, blue, white);
    else DrawSquares(hdc, r, numerator, denominator, blue, white);
    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    DeleteObject(blue);
    DeleteObject(white);
}

static void ShowProblem(HDC hdc, int desired, int *goodCard) {
    char text[STRING_BUFFER_SIZE];
    const int n = desired / 16, d = desired % 16;
    SetBkMode(hdc, TRANSPARENT);
    RECT t = {squareArea.left, squareArea.top, squareArea.left + CARD_WIDTH, squareArea.top + CARD_HEIGHT};
    DrawCard(hdc, &t, 0);
    const int oldFG = SwapFGColor(hdc, 4), oldBG = GetBGColor();
    SelectFont(hdc, wfont);
    RECT numerBox = {t.left + 32, t.top + 32, t.right - 32, t.bottom - 64};
    wsprintf(text, "%d", n);
    PrintToBox(hdc, text, &numerBox, ALIGN_CENTER);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    HPEN red = CreatePen(PS_SOLID, 4, cgaMap[4]);
    SelectObject(hdc, red);
    MoveTo(hdc, t.left + 32, t.top + 66);
    LineTo(hdc, t.right - 32, t.top + 66);
    SelectObject(hdc, oldPen);
    DeleteObject(red);
    RECT denomBox = {t.left + 32, t.top + 64, t.right - 32, t.bottom};
    wsprintf(text, "%d", d);
    PrintToBox(hdc, text, &denomBox, ALIGN_CENTER);
    SetFGColor(hdc, 15);
    SelectFont(hdc, lfont);
    RECT r;
    SetLineRect(hdc, &r, -3, 0, 2);
    GetIndCString(text, TEXTS, QUESTION);
    PrintToBox(hdc, text, &r, 0);
    gAnimationProc = LeftRexoAnimation;
    SpeakNumbered("q%02d%02d.WAV", n, d);
    const int *cards = &s_array[4 * problemNumber + 1];
    *goodCard = 0;
    while (*goodCard < N_CARDS - 1 && cards[*goodCard] != desired) ++*goodCard;
    const int style = problemNumber % 3;
    SetupIcons(hdc, 0x1112);
    for (int i = 0; i < N_CARDS; ++i) {
        DrawCard(hdc, &cardLoc[i], 0);
        DepictFraction(hdc, &cardLoc[i], cards[i] / 16, cards[i] % 16, style);
        TimedDelay(20 * speedFactor);
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

static void ExplainFraction(HDC hdc, int numerator, int denominator) {
    char format[STRING_BUFFER_SIZE], text[STRING_BUFFER_SIZE];
    RECT r;
    GetIndCString(format, TEXTS, EXPLANATION);
    wsprintf(text, format, numerator, denominator, numerator, denominator);
    SetLineRect(hdc, &r, -4, 0, 2);
    SelectFont(hdc, lfont);
    const int oldFG = SwapFGColor(hdc, 14);
    EraseBackdrop(hdc, &promptArea);
    // wider than the prompt area in the large font: a smaller one
    PrintToFit(hdc, text, &r, 0, NULL);
    SetFGColor(hdc, oldFG);
    gAnimationProc = LeftRexoAnimation;
}

// The name of a card's fraction on the line above it: howToShow 0 blinks
// it after Show, 2 after Answer (the right card), 1 leaves it as it is.
static void ShowFractionName(HDC hdc, int whichCard, int howToShow) {
    char format[STRING_BUFFER_SIZE], name[STRING_BUFFER_SIZE];
    const int code = s_array[4 * problemNumber + 1 + whichCard];
    RECT box = cardLoc[whichCard];
    box.top = problemPoint.top;
    box.bottom = box.top + GetFontHeight(hdc, GetFontNum());
    GetIndCString(format, TEXTS, NAME);
    wsprintf(name, format, code / 16, code % 16);
    const int oldFG = GetFGColor();
    if (howToShow != 1) {
        SetFGColor(hdc, howToShow == 0 ? 7 : 14);
        PrintToBox(hdc, name, &box, ALIGN_CENTER);
        for (int k = 0; k < 3; ++k) {
            SetFGColor(hdc, 7);
            PrintToBox(hdc, name, &box, ALIGN_CENTER);
            TimedDelay(20 * speedFactor);
            SetFGColor(hdc, 14);
            PrintToBox(hdc, name, &box, ALIGN_CENTER);
            TimedDelay(20 * speedFactor);
        }
    }
    SetFGColor(hdc, oldFG);
}

static void TurnOverBadCards(HDC hdc, int goodCard, int pause) {
    TurnOverCards(hdc, cardLoc, N_CARDS, goodCard, backing, pause, FALSE);
}

static void Present2(HWND hWnd) {
    HDC hdc;
    int goodCard = 0;
    const int desired = s_array[4 * problemNumber];
    GrabDCData(hWnd, &hdc);
    backing = rand() % 4 + 1;
    const int oldFG = GetFGColor();
    ShowProblem(hdc, desired, &goodCard);
    const int card = ChooseCard(hWnd, &hdc, cardLoc, N_CARDS, BOARD_LIST);
    if (!card) return;
    if (card == goodCard + 1) {
        EraseBackdrop(hdc, &promptArea);
        PraiseAnswer(hdc);
    } else {
        const int help = OfferHelp(hWnd, &hdc);
        if (!help) return;
        if (help == 1) {
            ExplainFraction(hdc, desired / 16, desired % 16);
            SpeakNumbered("a%02d%02d.WAV", desired / 16, desired % 16);
            for (int i = 0; i < N_CARDS; ++i) ShowFractionName(hdc, i, 0);
        }
        ShowFractionName(hdc, goodCard, help == 1 ? 1 : 2);
        TurnOverBadCards(hdc, goodCard, 1);
    }
    SetFGColor(hdc, oldFG);
    MoveOn(hWnd, &hdc, problemNumber == N_PROBLEMS - 1, &promptArea);
}

void DoModule1d(void) {
    HDC hdc = GetDC(theWindow);
    LoadBoardPictures(hdc, "GRNREXO.PCX");
    gWhichAnimation = 1;
    SwitchScreen(hdc, 3, 0, BOARD_LIST);
    ReadBoardRects();
    SelectFont(hdc, lfont);
    gen_problems();
    SetCardLoc(0);
    nCorrect = nTried = 0;
    PlayProblems(&hdc, N_PROBLEMS, ShowHeader, Present2);
    LPPICDATA const pictures[] = {&backingPicData, &IconPicData, &animPicData};
    ShowScore(hdc, 1, pictures, 3);
}
