// The page asks before it is left while a game is under way (page/keep.js).
#include <emscripten.h>

#include "win16.h"

// clang-format off
EM_JS(void, nbAskBeforeLeaving, (int ask), {
    if (Module.nbKeep) Module.nbKeep.askBeforeLeaving(!!ask);
});
// clang-format on

extern "C" void AskBeforeLeaving(BOOL fAsk) { nbAskBeforeLeaving(fAsk ? 1 : 0); }
