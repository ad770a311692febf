// The program's paths ("NbkPak\nbkspl.PCX") on the Linux file system: slashes
// for backslashes, and each existing part found without regard to case.
#pragma once

#include <string>

namespace w16::kernel {

// The Linux path for a program path; parts that do not exist keep their
// spelling. A path that starts with one the user gave keeps that part as it
// stands, backslashes and case included.
std::string hostPath(const std::string &programPath);
// A folder or file the user named (the Windows directory, the print folder,
// an export's target): a Linux path, taken as it is.
void takePathAsGiven(const std::string &path);

} // namespace w16::kernel
