// Typed text arrives as UTF-8; the program keeps Windows-1252 bytes.
#pragma once

#include <string>
#include <vector>

namespace w16::user {

// The Windows-1252 codes of the characters that have one; others are left out.
std::vector<int> utf8ToAnsi(const std::string &utf8);

} // namespace w16::user
