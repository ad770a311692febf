#include "activities/module1d.h"

// The game comes later; until then the menu comes straight back.
void DoModule1d(void) {}
