// The trace: one line per observable event, prefixed by the virtual time.
// Off unless the entry opened it.
#pragma once

#include <string>

namespace w16::trace {

bool open(const std::string &path); // false when the file cannot be written
bool enabled();
void line(const std::string &text); // "<ms> <text>"
void close();

} // namespace w16::trace
