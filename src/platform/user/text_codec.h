// Typed text arrives as UTF-8; the program keeps Windows-1252 bytes.
#pragma once

#include <string>
#include <vector>

namespace w16::user {

// A character that Windows-1252 cannot hold, or bytes that are no UTF-8.
constexpr int kNoAnsi = -1;

// The Windows-1252 code of each character, kNoAnsi for those without one.
std::vector<int> utf8ToAnsi(const std::string &utf8);

} // namespace w16::user
