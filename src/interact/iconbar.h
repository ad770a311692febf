// The bar of picture buttons along the bottom of the activity and report
// screens, the button waits built on the focus list, and the title placard.
#pragma once

#include "win16.h"

// Where the six icons go, filled by the screens from their rectangle lists.
extern RECT hlpRect, lmtRect, shwRect, ansRect, nxtRect, mnuRect;
// The title placard of the report screens.
extern RECT headerRect;
// The focus-list index of the button that means leaving the screen.
extern int gExitButton;

// One 4-bit state per slot, slot 0 in bits 20-23 down to slot 5 in bits 0-3:
// 0 erase, 1 the icon's lower row, 2 its upper row, 3 to 15 leave it.
void SetupIcons(HDC hdc, DWORD inputFlags);
// Draws the bar, then makes the focus list from n rectangle numbers; one of
// them may be negated to mark the exit button. Always 0.
int IconsWithFocus(HDC hdc, DWORD inputFlags, int n, ...);
// Makes the focus list, waits with the page kept for repaints, and gives 0
// when the exit button was chosen, 1 otherwise. *hdc is released during the
// wait and replaced by a new context with the same font and colours.
int SetupContinue(HWND hWnd, HDC *hdc, int msgNum, int n, ...);
void ShowPlacard(HDC hdc, LPCSTR msg);
