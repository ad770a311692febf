// Fractions.
#pragma once

#include "win16.h"

// A fraction's code: 16 times the numerator plus the denominator.
#define FRACTION_CODE(n, d) (16 * (n) + (d))
#define N_FRACTIONS 22
// The fractions of the game, by index: every proper fraction with a
// denominator of 2, 3, 4, 5, 6 or 8, not reduced.
extern const int numers[N_FRACTIONS];
extern const int denoms[N_FRACTIONS];

void DoModule1d(void);
// The picture of numerator / denominator in the card rectangle r, the
// numerator's parts blue: style 0 wedges of a circle, 1 bars, 2 squares.
void DepictFraction(HDC hdc, LPCRECT r, int numerator, int denominator, int style);
