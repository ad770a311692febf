// Ways to make the headless host beyond a script file.
#pragma once

#include <functional>
#include <string>

#include "host/host.h"

namespace w16::host {

// Gives the next script line; false at the end.
using LineSource = std::function<bool(std::string &)>;

// With an empty source the clock jumps straight to each deadline.
std::unique_ptr<Host> makeHeadlessHost(LineSource source, bool answerLines);

} // namespace w16::host
