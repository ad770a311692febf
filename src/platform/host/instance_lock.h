// The lock that keeps a second copy of the program from changing the
// students' file: a file lock in the data folder on the desktop, the
// browser's own lock in a page.
#pragma once

#include <string>

namespace w16 {

enum class InstanceLock { Taken, HeldByAnother, Failed };

// The lock's file on the desktop.
inline std::string instanceLockPath(const std::string &windowsDir) { return windowsDir + "/numbrook.lock"; }

// Held until the process ends; Failed with a reason when it cannot be asked.
InstanceLock takeInstanceLock(const std::string &windowsDir, std::string &error);

} // namespace w16
