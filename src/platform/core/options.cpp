/*
 * Holds the single options object, created on the first call.
 */
#include "core/bridge.h"

namespace w16 {

PlatformOptions &options() {
    static PlatformOptions o;
    return o;
}

} // namespace w16
