#include "activities/module2a.h"

// The game comes later; until then the range menu comes straight back.
void DoModule2a(void) {}
