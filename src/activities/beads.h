// The bead-bar demonstrations of Learn the Facts: a fact counted out with
// bars of beads beside the problem, a yellow arrow under the bead counted.
#pragma once

#include "activities/cardgame.h"
#include "win16.h"

// The numbers of the current problem: the two addends, the minuend and the
// number taken away, the groups and their size, the dividend and the divisor.
extern int n1, n2;
// The counting marker, loaded by the game for its whole run.
extern HBITMAP ArrowBitmap;
// The box of the running count of the addition and subtraction.
extern RECT digitRect;

// The bar of n beads (1 to 10) with its top-left corner at (left, top).
void PlaceBeads(HDC hdc, int n, int left, int top);
// The arrow, yellow, at the top-left corner of ArrowRect; the rest of its
// box is left as it was.
void CountBeads(HDC hdc, RECT ArrowRect);

// One demonstration of n1 and n2 on the board; the medium font is selected
// and the prompt cleared by the caller. Multiply and divide leave the small
// font selected.
void ShowAdd(HDC hdc);
void ShowSubtract(HDC hdc);
void ShowMultiply(HDC hdc);
void ShowDivide(HDC hdc);
