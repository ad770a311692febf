/*
 * Draws the strip of picture buttons, and runs the wait that lets a child choose among them.
 * Callers pass rectangle numbers, which become focusList entries; a negated number also sets
 * gExitButton, which SetupContinue compares with gChoice after the wait. The icon rectangles must
 * be filled before the bar is drawn. The title placard stands apart and uses only headerRect.
 */
#include "interact/iconbar.h"

#include <stdarg.h>

#include "interact/focus.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "shell/globals.h"

RECT hlpRect, lmtRect, shwRect, ansRect, nxtRect, mnuRect;
RECT headerRect;
int gExitButton;

// Each icon is a column of the strip: upper row y 0-30, lower row y 30-60.
static const int btnSourcePos[6] = {0, 51, 112, 275, 173, 233};
static const int btnWidth[6] = {51, 61, 61, 61, 41, 61};
static RECT *const btnDest[6] = {&hlpRect, &lmtRect, &shwRect, &ansRect, &nxtRect, &mnuRect};

#define ICON_HEIGHT 30
#define PLACARD_COLOR 14
#define PLACARD_TEXT_COLOR 4

void SetupIcons(HDC hdc, DWORD inputFlags) {
    for (int slot = 0; slot < 6; ++slot) {
        // With inputFlags 0x120333, slot 0 gets state 1, slot 1 state 2, slot 2 state 0 and is
        // erased, and slots 3 to 5 stay as they are.
        const int state = static_cast<int>((inputFlags >> (20 - 4 * slot)) & 15);
        RECT src;
        src.left = btnSourcePos[slot];
        src.top = state == 1 ? ICON_HEIGHT : 0;
        src.right = src.left + btnWidth[slot];
        src.bottom = src.top + ICON_HEIGHT;
        if (state == 0) EraseBackdrop(hdc, btnDest[slot]);
        else if (state == 1 || state == 2) DrawAnimMask(hdc, btnDest[slot], &IconPicData, &src);
    }
}

// Every entry is framed 2 pixels thick in its rectangle grown by 2.
static void MakeFocusList(int n, va_list numbers) {
    nFocus = n < MAX_FOCUS ? n : MAX_FOCUS;
    for (int i = 1; i <= n; ++i) {
        const int r = static_cast<short>(va_arg(numbers, int));
        if (i > MAX_FOCUS) continue;
        short entry = static_cast<short>(HiliteWidth(2) | r | HiliteInflate(2));
        // A negated number shows as a set bit 15. For -5 (0xFFFB) bits 8 to 14 are already ones,
        // so the OR leaves -5, and -entry gives back 5.
        if (entry < 0) {
            entry = static_cast<short>(HiliteWidth(2) | (-entry) | HiliteInflate(2));
            gExitButton = i;
        }
        focusList[i] = static_cast<WORD>(entry);
    }
}

int IconsWithFocus(HDC hdc, DWORD inputFlags, int n, ...) {
    SetupIcons(hdc, inputFlags);
    if (n) {
        va_list numbers;
        va_start(numbers, n);
        MakeFocusList(n, numbers);
        va_end(numbers);
    }
    return 0;
}

int SetupContinue(HWND hWnd, HDC *hdc, int, int n, ...) {
    va_list numbers;
    va_start(numbers, n);
    MakeFocusList(n, numbers);
    va_end(numbers);
    // The page is copied while *hdc is still valid, because the context is given up for the wait.
    DisplayToOffScreen(*hdc);
    StashDCData(hWnd, hdc);
    WaitForContinue();
    const int result = gChoice == gExitButton ? 0 : 1;
    GrabDCData(hWnd, hdc);
    return result;
}

void ShowPlacard(HDC hdc, LPCSTR msg) {
    const int oldFG = SwapFGColor(hdc, PLACARD_COLOR);
    const int oldBG = SwapBGColor(hdc, PLACARD_COLOR);
    HBRUSH brush = CreateSolidBrush(cgaMap[PLACARD_COLOR]);
    HGDIOBJ oldBrush = SelectObject(hdc, brush);
    SelectFont(hdc, mfont);
    RoundRect(hdc, headerRect.left, headerRect.top, headerRect.right, headerRect.bottom, 8, 8);
    SetFGColor(hdc, PLACARD_TEXT_COLOR);
    PrintToBox(hdc, msg, &headerRect, ALIGN_CENTER | ALIGN_VCENTER);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
    // The brush must be out of the context before it is deleted.
    SelectObject(hdc, oldBrush);
    DeleteObject(brush);
}
