#include "core/process.h"

#include <signal.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/bridge.h"
#include "core/host.h"
#include "core/trace.h"
#include "win16.h"

namespace w16 {

namespace {

// Where the process is on its way out.
enum ExitState { kRunning, kLeaving, kLeft };
volatile sig_atomic_t gState = kRunning;
volatile sig_atomic_t gCode = 0;
bool gGuarded = false;

// Runs at any end of the process. The program's own end has taken the host
// down already; an end from inside a library (Xlib's, when the X server has
// gone) must not run the host's teardown, which would wait on the lost
// display, and an end during the teardown keeps the program's code.
void atAnyExit() {
    if (gState == kLeft) return;
    if (gState == kRunning) {
        trace::line("exit 1 (the display was lost)");
        trace::close();
    }
    _exit(gState == kLeaving ? gCode : 1);
}

// A teardown that still waits ends all the same, with the program's code.
void onTeardownTimeout(int) { _exit(gCode); }

} // namespace

void guardExit() {
    if (gGuarded) return;
    gGuarded = true;
    std::atexit(atAnyExit);
}

[[noreturn]] void exitProcess(int code) {
    // what the program still holds as it ends: a program that released
    // everything leaves no device context and no graphics object
    if (trace::enabled())
        trace::line("live dcs " + std::to_string(gdi::liveDCCount()) + " objects " +
                    std::to_string(gdi::liveObjectCount()));
    trace::line("exit " + std::to_string(code));
    trace::close();
    std::fflush(stdout);
    gCode = code;
    gState = kLeaving;
    ::signal(SIGALRM, onTeardownTimeout);
    ::alarm(2);
    host::shutdown(); // the window and the sound device closed in order, before the end
    ::alarm(0);
    gState = kLeft;
    std::exit(code);
}

} // namespace w16

extern "C" void ExitProcess(UINT uExitCode) { w16::exitProcess(static_cast<int>(uExitCode)); }
