// Numbers, signs and dots on the cards. Not drawn yet.
#include "activities/module1u.h"

int result[8];

void DrawANumber(HDC, int, LPPICDATA, LPCRECT) {}
void DrawOperator(HDC, int, LPPICDATA, LPCRECT) {}
void DrawDots(HDC, int, LPCRECT, LPPICDATA, int, LPCRECT) {}
void HighLightCard(HDC, RECT, int) {}
