#include "activities/beads.h"

#include "activities/module1u.h"
#include "interact/miscutil.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "shell/globals.h"

int n1, n2;
HBITMAP ArrowBitmap;
RECT digitRect;

#define BAR_WIDTH 127
#define BAR_HEIGHT 13
#define BEAD_STEP 11
#define ROW_STEP 13
#define ARROW_SIZE 10

#define TEXT_COUNT_BEADS 22105
#define TEXT_TAKE_AWAY 22107
#define TEXT_COUNT_REST 22108
#define TEXT_COUNT_BARS 22111

#define ADD_COUNTS 2601
#define SUBTRACT_COUNTS 2701

// Width of the visible bar of n beads.
static int BarWidth(int n) { return BEAD_STEP * n + 18; }

static void ShortPause(void) { TimedDelay(20 * speedFactor); }
static void LongPause(void) { TimedDelay(330 * speedFactor); }

// After a count: short while the voice says it, long while it is only shown.
static void CountPause(void) {
    if (gVoice) ShortPause();
    else LongPause();
}

// The card box of the first number: squareArea's left 96 pixels.
static RECT FirstCard(void) {
    RECT r = squareArea;
    r.right = r.left + 96;
    return r;
}

// Prints text left-aligned in t, over the backdrop of t's left half.
static void PrintOverLeftHalf(HDC hdc, LPCSTR text, const RECT &t) {
    RECT half = t;
    half.right = t.left + (t.right - t.left) / 2;
    EraseBackdrop(hdc, &half);
    PrintToBox(hdc, text, &t, 0);
}

// The count shown in big yellow digits while the voice is off.
static void ShowCount(HDC hdc, int count) {
    if (gVoice) return;
    EraseBackdrop(hdc, &digitRect);
    DrawANumber(hdc, count, &digitPicData, &digitRect);
}

// The count box below t, 96 wide, centred 25 pixels left of t's middle.
static void SetDigitRect(const RECT &t, int height) {
    digitRect.left = (t.left + t.right - 146) / 2;
    digitRect.top = t.bottom;
    digitRect.right = digitRect.left + 96;
    digitRect.bottom = t.bottom + height;
}

// The marker box under bead 0 of a bar whose left edge is left, on a card
// whose bottom is bottom.
static RECT MarkerBox(int left, int bottom) {
    RECT m = {left + 9, bottom - 7, left + 9 + ARROW_SIZE, bottom + 3};
    return m;
}

void PlaceBeads(HDC hdc, int n, int left, int top) {
    const int oldFG = SwapFGColor(hdc, 0);
    const int oldBG = SwapBGColor(hdc, 15);
    RECT dest = {left, top, left + BAR_WIDTH, top + BAR_HEIGHT};
    RECT src = {0, BAR_HEIGHT * (n - 1), BAR_WIDTH, BAR_HEIGHT * n};
    DrawAnimMask(hdc, &dest, &beadPicData, &src);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

void CountBeads(HDC hdc, RECT ArrowRect) {
    HDC mem = CreateCompatibleDC(hdc);
    HGDIOBJ old = SelectObject(mem, ArrowBitmap);
    const int oldFG = SwapFGColor(hdc, 15);
    const int oldBG = SwapBGColor(hdc, 0);
    // the arrow's 0 bits cleared to black, then painted yellow
    BitBlt(hdc, ArrowRect.left, ArrowRect.top, ARROW_SIZE, ARROW_SIZE, mem, 0, 0, 0x00220326);
    SetFGColor(hdc, 14);
    BitBlt(hdc, ArrowRect.left, ArrowRect.top, ARROW_SIZE, ARROW_SIZE, mem, 0, 0, 0x00EE0086);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
    SelectObject(mem, old);
    DeleteDC(mem);
}

// One bead counted: the marker, the count shown or spoken, the pause.
static void CountOneBead(HDC hdc, const RECT &m, int count, int firstSound) {
    SetFGColor(hdc, 14);
    SetBGColor(hdc, 15);
    CountBeads(hdc, m);
    ShowCount(hdc, count);
    SpeakNumbered("%d.WAV", firstSound + count - 1, 0);
    CountPause();
}

void ShowAdd(HDC hdc) {
    SetBkMode(hdc, TRANSPARENT);
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    RECT first = FirstCard();
    RECT second = first;
    OffsetRect(&second, 140, 0);
    const int left1 = first.left + 48 - BarWidth(n1) / 2;
    const int left2 = second.left + 48 - BarWidth(n2) / 2;
    PlaceBeads(hdc, n1, left1, first.bottom - 20);
    PlaceBeads(hdc, n2, left2, second.bottom - 20);

    SetFGColor(hdc, 14);
    SelectFont(hdc, mfont);
    RECT t;
    SetLineRect(hdc, &t, -2, 0, 4);
    char text[STRING_BUFFER_SIZE];
    GetIndCString(text, TEXT_COUNT_BEADS, 0);
    PrintOverLeftHalf(hdc, text, t);
    SetDigitRect(t, 91);

    int count = 1;
    RECT m = MarkerBox(left1, first.bottom);
    for (int k = 0; k < n1; ++k, ++count) {
        CountOneBead(hdc, m, count, ADD_COUNTS);
        EraseBackdrop(hdc, &m);
        OffsetRect(&m, BEAD_STEP, 0);
    }
    m = MarkerBox(left2, second.bottom);
    for (int k = 0; k < n2; ++k, ++count) {
        CountOneBead(hdc, m, count, ADD_COUNTS);
        // the marker stays under the last bead
        if (k + 1 < n2) {
            EraseBackdrop(hdc, &m);
            OffsetRect(&m, BEAD_STEP, 0);
        }
        if (count == 9) EraseBackdrop(hdc, &digitRect);
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// A red cross over the bead k of the top bar.
static void CrossOut(HDC hdc, int left, int top, int k) {
    const int x = left + 11 + BEAD_STEP * k;
    MoveTo(hdc, x, top);
    LineTo(hdc, x + 5, top + BAR_HEIGHT);
    MoveTo(hdc, x + 5, top);
    LineTo(hdc, x, top + BAR_HEIGHT);
}

void ShowSubtract(HDC hdc) {
    const int minuend = n1, taken = n2;
    char format[STRING_BUFFER_SIZE], text[STRING_BUFFER_SIZE];
    GetIndCString(format, TEXT_TAKE_AWAY, 0);
    wsprintf(text, format, taken);
    HGDIOBJ oldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    HPEN red = CreatePen(PS_SOLID, 2, cgaMap[4]);
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    SetBkMode(hdc, TRANSPARENT);

    RECT first = FirstCard();
    const int left = first.left + 48 - (minuend >= 10 ? 64 : BarWidth(minuend) / 2);
    const int top = first.bottom - 20;
    if (minuend >= 10) {
        PlaceBeads(hdc, 10, left, top);
        if (minuend != 10) PlaceBeads(hdc, minuend - 10, left, top + 15);
    } else {
        PlaceBeads(hdc, minuend, left, top);
    }

    SetFGColor(hdc, 14);
    SelectFont(hdc, mfont);
    RECT t;
    SetLineRect(hdc, &t, -4, 0, 2);
    PrintOverLeftHalf(hdc, text, t);

    SelectObject(hdc, red);
    for (int k = 0; k < taken; ++k) {
        CrossOut(hdc, left, top, k);
        SpeakNumbered("%d.WAV", SUBTRACT_COUNTS + k, 0);
        TimedDelay(220 * speedFactor);
    }

    SetFGColor(hdc, 14);
    SetLineRect(hdc, &t, -7, 0, 2);
    GetIndCString(text, TEXT_COUNT_REST, 0);
    // beside the first number card: a smaller font if it would touch it
    RECT beside = t;
    beside.right = squareArea.left - CARD_MARGIN;
    PrintToFit(hdc, text, &beside, 0, NULL);
    SetDigitRect(t, 128);

    RECT m = MarkerBox(left + BEAD_STEP * taken, first.bottom);
    const int rest = minuend - taken;
    for (int k = 0; k < rest; ++k) {
        CountOneBead(hdc, m, k + 1, SUBTRACT_COUNTS);
        if (taken + k == 9) {
            // from the tenth bead of the top bar to the first of the second
            EraseBackdrop(hdc, &m);
            OffsetRect(&m, -9 * BEAD_STEP, 15);
        } else {
            if (k + 1 < rest) EraseBackdrop(hdc, &m);
            OffsetRect(&m, BEAD_STEP, 0);
        }
    }

    SelectObject(hdc, oldPen);
    DeleteObject(red);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

// A title over the left half of the top line pair, then a stack of bars of
// size beads, one a row, each with its number printed beside it.
typedef struct tagBARSTACK {
    int barX, barY;
    int numberX, numberY;
} BARSTACK;

static BARSTACK StartBarStack(HDC hdc, int textId, int size) {
    RECT t;
    SetLineRect(hdc, &t, -2, 0, 4);
    SetFGColor(hdc, 14);
    SelectFont(hdc, mfont);
    char text[STRING_BUFFER_SIZE];
    GetIndCString(text, textId, 0);
    PrintOverLeftHalf(hdc, text, t);
    BARSTACK s = {t.left, t.bottom, t.left + BarWidth(size), t.bottom - 2};
    return s;
}

static void StackBar(HDC hdc, BARSTACK *s, int size, int number) {
    PlaceBeads(hdc, size, s->barX, s->barY);
    char text[8];
    const int n = wsprintf(text, "%2d", number);
    TextOut(hdc, s->numberX, s->numberY, text, n);
    s->barY += ROW_STEP;
    s->numberY += ROW_STEP;
}

void ShowMultiply(HDC hdc) {
    const int groups = n1, size = n2;
    const int oldFG = SwapFGColor(hdc, 14);
    const int oldBG = SwapBGColor(hdc, 15);
    BARSTACK s = StartBarStack(hdc, TEXT_COUNT_BEADS, size);
    LongPause();
    SelectFont(hdc, sfont);
    for (int r = 1; r <= groups; ++r) {
        StackBar(hdc, &s, size, r * size);
        SpeakNumbered("ma%02d.wav", r * size, 0);
        LongPause();
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}

void ShowDivide(HDC hdc) {
    const int dividend = n1, divisor = n2;
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    BARSTACK s = StartBarStack(hdc, TEXT_COUNT_BARS, divisor);
    SelectFont(hdc, sfont);
    LongPause();
    for (int r = 1; r <= dividend / divisor; ++r) {
        // shown, the bars are numbered; spoken, the multiples stand beside the count
        StackBar(hdc, &s, divisor, gVoice ? r * divisor : r);
        SpeakNumbered("250%d.wav", r, 0);
        LongPause();
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
}
