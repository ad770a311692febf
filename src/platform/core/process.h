// The end of the process.
#pragma once

namespace w16 {

// Writes the exit to the trace, takes the host down in order and ends the
// process with the code; nothing that runs after it can change the code.
[[noreturn]] void exitProcess(int code);
// For a host whose libraries may end the process behind the program's back
// (Xlib when the X server goes away): such an end is then made at once, with
// a code that says so, instead of running a teardown that would wait.
void guardExit();

} // namespace w16
