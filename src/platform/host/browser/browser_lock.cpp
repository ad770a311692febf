// In a page the lock is the browser's own (Web Locks), asked for by the
// page before the program starts; under node there is no second copy to fear.
#include <emscripten.h>

#include "host/instance_lock.h"

// clang-format off
EM_JS(int, nbLockHeldByAnother, (), {
    return Module.nbStore && Module.nbStore.lockHeldByAnother ? 1 : 0;
});
// clang-format on

namespace w16 {

InstanceLock takeInstanceLock(const std::string &, std::string &) {
    return nbLockHeldByAnother() ? InstanceLock::HeldByAnother : InstanceLock::Taken;
}

} // namespace w16
