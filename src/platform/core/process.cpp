#include "core/process.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/bridge.h"
#include "core/trace.h"
#include "win16.h"

namespace w16 {

[[noreturn]] void exitProcess(int code) {
    // what the program still holds as it ends: a program that released
    // everything leaves no device context and no graphics object
    if (trace::enabled())
        trace::line("live dcs " + std::to_string(gdi::liveDCCount()) + " objects " +
                    std::to_string(gdi::liveObjectCount()));
    trace::line("exit " + std::to_string(code));
    trace::close();
    std::fflush(stdout);
    std::exit(code);
}

} // namespace w16

extern "C" void ExitProcess(UINT uExitCode) { w16::exitProcess(static_cast<int>(uExitCode)); }
