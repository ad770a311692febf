// The program's paths ("NbkPak\nbkspl.PCX") on the Linux file system: slashes
// for backslashes, and each existing part found without regard to case.
#pragma once

#include <string>

namespace w16::kernel {

// The Linux path for a program path; parts that do not exist keep their spelling.
std::string hostPath(const std::string &programPath);

} // namespace w16::kernel
