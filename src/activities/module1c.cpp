#include "activities/module1c.h"

// The game comes later; until then the menu comes straight back.
void DoModule1c(void) {}
