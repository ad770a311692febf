// Ways to make the headless host beyond a script file.
#pragma once

#include <functional>
#include <string>

#include "core/host.h"
#include "host/startup.h"

namespace w16::host {

// Gives the next script line; false at the end.
using LineSource = std::function<bool(std::string &)>;

// answerLines: say "ok" or the error for each line on standard output.
// dryMeansWait: when the source has no line, the clock jumps to the next
// deadline instead of ending the process (in-process tests).
std::unique_ptr<Host> makeHeadlessHost(LineSource source, bool answerLines, bool dryMeansWait);

// Called when a wait of an in-process test finds no line and nothing due, so
// that the test alone fails (the handler does not come back); without one,
// or when it comes back, the process ends with code 3.
void setScriptRanOutHandler(std::function<void()> handler);

} // namespace w16::host

namespace w16 {

// Starts the headless host with lines from a source, for tests in the process.
bool startPlatformWithScript(host::LineSource source, const StartOptions &options, std::string &error);

} // namespace w16
