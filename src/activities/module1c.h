// Odd 'n Even.
#pragma once

#include "shell/globals.h"
#include "win16.h"

// The game's own digit strip, loaded for the game and freed after it.
extern PICDATA oddEvenPicData;

void DoModule1c(void);
// The line down between the two columns of the n dots on the card r, drawn
// a step at a time with the current pen; for an odd n it stops at the row
// of the dot left over, which turns red.
void DrawDividingLine(HDC hdc, int n, LPCRECT r);
