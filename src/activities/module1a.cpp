#include "activities/module1a.h"

// The game comes later; until then the menu comes straight back.
void DoModule1a(void) {}
