/*
 * Takes an exclusive flock on the lock file without waiting, and tells a lock held elsewhere apart
 * from other errors.
 */
#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "host/instance_lock.h"

namespace w16 {

InstanceLock takeInstanceLock(const std::string &windowsDir, std::string &error) {
    std::string path = instanceLockPath(windowsDir);
    int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC, 0666);
    // The descriptor stays open after success, because closing it would release the lock.
    if (fd >= 0 && ::flock(fd, LOCK_EX | LOCK_NB) == 0) return InstanceLock::Taken;
    if (fd >= 0 && errno == EWOULDBLOCK) return InstanceLock::HeldByAnother;
    error = "cannot take the lock '" + path + "' that keeps a second copy from running: " + std::strerror(errno);
    return InstanceLock::Failed;
}

} // namespace w16
