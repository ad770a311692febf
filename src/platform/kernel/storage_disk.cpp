#include "kernel/storage.h"

#include <fcntl.h>
#include <stdio.h>
#include <unistd.h>

#include <cerrno>

namespace w16::kernel {

void fetchOnFirstUse(const std::string &) {}

bool persistChanges() { return true; }

// Where the file system cannot rename so, a link, which fails on a taken
// name too.
bool renameToNewName(const std::string &from, const std::string &to) {
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
    return ::link(from.c_str(), to.c_str()) == 0 && ::unlink(from.c_str()) == 0;
}

} // namespace w16::kernel
