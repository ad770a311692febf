#include "core/process.h"

#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/trace.h"
#include "win16.h"

namespace w16 {

[[noreturn]] void exitProcess(int code) {
    trace::line("exit " + std::to_string(code));
    trace::close();
    std::fflush(stdout);
    std::exit(code);
}

} // namespace w16

extern "C" void ExitProcess(UINT uExitCode) { w16::exitProcess(static_cast<int>(uExitCode)); }
