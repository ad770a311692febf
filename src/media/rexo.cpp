// The mascot's sequences and their steps. Not drawn yet: the handlers
// return at once.
#include "media/rexo.h"

short *gAnimInfo;
RECT animRect;

LRESULT RexoAnimation(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT LeftRexoAnimation(HWND, UINT, WPARAM, LPARAM) { return 0; }
LRESULT RexoMouth(HWND, UINT, WPARAM, LPARAM) { return 0; }
void ChooseNewAnimation(void) {}
void SetMouthAnimation(void) {}
