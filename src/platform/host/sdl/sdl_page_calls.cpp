// What only a web page does: a desktop window is closed through the
// program's own quit path, which asks nothing.
#include "win16.h"

extern "C" void AskBeforeLeaving(BOOL) {}
