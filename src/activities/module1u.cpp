// Numbers, signs and dots on the cards, from the two-colour digit strip whose
// glyphs are its 0 bits, and the frame that points out a card.
#include "activities/module1u.h"

#include "interact/miscutil.h"
#include "media/sound.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"

int result[8];

#define GLYPH_WIDTH 39
#define GLYPH_HEIGHT 55
#define OPERATOR_CELL 10
#define OPERATOR_DROP 36
#define DOT_LEFT 561
#define DOT_SIZE 16
#define WHITE 15
#define BLACK 0
#define BLUE 1
#define RED 4
#define COUNT_SOUND 2501

// Left edge of cell k of the strip.
static int CellLeft(int k) { return 40 * k + 1; }

// The strip in a memory context of its own; 0 without a picture.
static HDC OpenStrip(HDC hdc, LPPICDATA thePicData, HGDIOBJ *old) {
    if (!thePicData || !thePicData->hPicBitmap) return 0;
    HDC strip = CreateCompatibleDC(hdc);
    if (strip) *old = SelectObject(strip, thePicData->hPicBitmap);
    return strip;
}

static void CloseStrip(HDC strip, HGDIOBJ old) {
    SelectObject(strip, old);
    DeleteDC(strip);
}

// The glyph at sx of the strip drawn transparently at (dx, dy): its 0 bits are
// first cleared to black, then painted in the caller's foreground colour.
static void CopyGlyph(HDC hdc, HDC strip, int sx, int dx, int dy) {
    const int oldBG = SwapBGColor(hdc, BLACK);
    const int oldFG = SwapFGColor(hdc, WHITE);
    BitBlt(hdc, dx, dy, GLYPH_WIDTH, GLYPH_HEIGHT, strip, sx, 0, 0x00220326);
    SetFGColor(hdc, oldFG);
    BitBlt(hdc, dx, dy, GLYPH_WIDTH, GLYPH_HEIGHT, strip, sx, 0, SRCPAINT);
    SetBGColor(hdc, oldBG);
}

void DrawANumber(HDC hdc, int n, LPPICDATA thePicData, LPCRECT r) {
    HGDIOBJ old = 0;
    HDC strip = OpenStrip(hdc, thePicData, &old);
    if (!strip) return;
    const int tens = n / 10, units = n % 10;
    const int nDigits = tens == 0 ? 1 : 2;
    int dx = (r->left + r->right - GLYPH_WIDTH * nDigits) / 2;
    const int dy = (r->top + r->bottom - GLYPH_HEIGHT) / 2;
    if (tens > 0) {
        CopyGlyph(hdc, strip, CellLeft(tens), dx, dy);
        dx += GLYPH_WIDTH;
    }
    CopyGlyph(hdc, strip, CellLeft(units), dx, dy);
    CloseStrip(strip, old);
}

void DrawOperator(HDC hdc, int n, LPPICDATA thePicData, LPCRECT r) {
    HGDIOBJ old = 0;
    HDC strip = OpenStrip(hdc, thePicData, &old);
    if (!strip) return;
    CopyGlyph(hdc, strip, CellLeft(OPERATOR_CELL + n), (r->left + r->right - GLYPH_WIDTH) / 2, r->top + OPERATOR_DROP);
    CloseStrip(strip, old);
}

// The running count in numberRect: spoken in the mascot's voice, or drawn
// in the caller's colour over a freshly restored backdrop when the voice is off.
static void ShowCount(HDC hdc, int count, LPPICDATA thePicData, LPCRECT numberRect, int callerFG) {
    if (gVoice) {
        wsprintf(talk, "%d.WAV", COUNT_SOUND + count - 1 + 100 * gWhichAnimation);
        RexoTalk(talk);
        return;
    }
    const int dotFG = SwapFGColor(hdc, callerFG);
    EraseBackdrop(hdc, numberRect);
    DrawANumber(hdc, count, thePicData, numberRect);
    SetFGColor(hdc, dotFG);
    SetBGColor(hdc, WHITE);
}

void DrawDots(HDC hdc, int n, LPCRECT r, LPPICDATA thePicData, int highlight, LPCRECT numberRect) {
    HGDIOBJ old = 0;
    HDC strip = OpenStrip(hdc, thePicData, &old);
    if (!strip) return;
    const int oldFG = SwapFGColor(hdc, highlight ? RED : BLUE);
    const int oldBG = SwapBGColor(hdc, WHITE);
    const int vSpacing = (r->bottom - r->top - 80) / 6;
    const int hSpacing = (r->right - r->left - 48) / 4;
    int y = r->top + (3 - (n + 1) / 4) * vSpacing + (3 - (n + 3) / 4) * DOT_SIZE;
    for (int i = 0; i < n; ++i) {
        int x;
        if (i & 1) x = r->right - 2 * hSpacing - DOT_SIZE;
        else if (i == n - 1) x = r->left + 2 * hSpacing + DOT_SIZE; // a last dot alone in its row
        else x = r->left + 2 * hSpacing;
        BitBlt(hdc, x, y, DOT_SIZE, DOT_SIZE, strip, DOT_LEFT, 0, SRCCOPY);
        if (i & 1) y += vSpacing + DOT_SIZE;
        if (numberRect) {
            // the count draws from the strip in a context of its own
            SelectObject(strip, old);
            ShowCount(hdc, i + 1, thePicData, numberRect, oldFG);
            SelectObject(strip, thePicData->hPicBitmap);
        }
        if (highlight) Delay60ths(20 * speedFactor);
    }
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
    CloseStrip(strip, old);
}

void HighLightCard(HDC hdc, RECT Card, int HiColor) {
    HPEN pen = CreatePen(PS_SOLID, 4, cgaMap[HiColor & (NCOLORS - 1)]);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    InflateRect(&Card, 2, 2);
    Rectangle(hdc, Card.left, Card.top, Card.right + 1, Card.bottom);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
}
