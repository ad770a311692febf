// The end of the process.
#pragma once

namespace w16 {

// Writes the exit to the trace and ends the process with the code.
[[noreturn]] void exitProcess(int code);

} // namespace w16
