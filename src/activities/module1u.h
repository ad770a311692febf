// The drawing every flash-card activity shares: big numbers and operator
// signs from the digit strip, groups of dots with the counting
// demonstration, and the frame around a card.
#pragma once

#include "shell/globals.h"
#include "win16.h"

// Scratch of the activities: result[1] is the card-back design (1 to 4).
extern int result[8];

// n (0 to 99) in big digits centred in r, in the current foreground colour.
void DrawANumber(HDC hdc, int n, LPPICDATA thePicData, LPCRECT r);
// Sign n (0 + .. 3 /) centred across r, 36 pixels below its top.
void DrawOperator(HDC hdc, int n, LPPICDATA thePicData, LPCRECT r);
// n dots on the card r; highlight draws them red one at a time with the
// count shown or spoken in numberRect (may be null).
void DrawDots(HDC hdc, int n, LPCRECT r, LPPICDATA thePicData, int highlight, LPCRECT numberRect);
// A 4-pixel frame of colour HiColor around Card.
void HighLightCard(HDC hdc, RECT Card, int HiColor);
