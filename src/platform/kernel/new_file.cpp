/*
 * Writes a new file under a temporary name and gives it its final name only once the data is
 * complete. The order is open, any number of writes, then one of the keep calls, which finish the
 * file themselves before renaming it. A failure while finishing or keeping removes the temporary
 * file, as does destroying the object before the file is kept.
 */
#include "kernel/new_file.h"

#include <fcntl.h>
#include <stdio.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <vector>

namespace w16::kernel {

NewFile::~NewFile() { discard(); }

bool NewFile::open(const std::string &folder, std::string &error) {
    discard();
    // The temporary file lies in the destination folder because a rename cannot cross file
    // systems.
    std::string pattern = folder + "/.numbrook-XXXXXX";
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back(0);
    int fd = ::mkostemp(name.data(), O_CLOEXEC);
    if (fd < 0) {
        error = std::strerror(errno);
        return false;
    }
    ::fchmod(fd, 0644);
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(name.data());
        return false;
    }
    folder_ = folder;
    temp_ = name.data();
    writeErrno_ = 0;
    return true;
}

bool NewFile::write(const void *data, size_t size) {
    if (!file_ || writeErrno_) return false;
    if (std::fwrite(data, 1, size, file_) == size) return true;
    // The first error sticks: later writes are refused and finish reports it.
    writeErrno_ = errno ? errno : EIO;
    return false;
}

bool NewFile::finish(std::string &error) {
    if (!file_) {
        // Already finished but not yet kept, so finish may be called before a keep call.
        if (!temp_.empty()) return true;
        error = "the file is not open";
        return false;
    }
    int failed = writeErrno_;
    if (!failed && std::fflush(file_) != 0) failed = errno;
    // EINVAL means the descriptor cannot be synced, which does not count as a failed write.
    if (!failed && ::fsync(::fileno(file_)) != 0 && errno != EINVAL) failed = errno;
    if (std::fclose(file_) != 0 && !failed) failed = errno;
    // The stream is gone even if fclose failed; clearing the pointer stops discard from closing it
    // again.
    file_ = nullptr;
    if (!failed) return true;
    error = std::strerror(failed);
    discard();
    return false;
}

// Fails with EEXIST when the new name is taken, which keepNumbered relies on to try the next
// number.
bool renameKeepingTaken(const std::string &from, const std::string &to) {
#ifdef RENAME_NOREPLACE
    if (::renameat2(AT_FDCWD, from.c_str(), AT_FDCWD, to.c_str(), RENAME_NOREPLACE) == 0) return true;
    if (errno != EINVAL && errno != ENOSYS) return false;
#endif
    // where the file system has no such rename, a hard link, which keeps a
    // name taken too
    if (::link(from.c_str(), to.c_str()) == 0) return ::unlink(from.c_str()) == 0;
    if (errno != ENOSYS && errno != EPERM && errno != EOPNOTSUPP && errno != EMLINK) return false;
    // no links either (the browser's file systems answer EMLINK; one program
    // alone writes there)
    struct stat taken;
    if (::lstat(to.c_str(), &taken) == 0) {
        errno = EEXIST;
        return false;
    }
    return ::rename(from.c_str(), to.c_str()) == 0;
}

bool NewFile::keepNumbered(const std::string &stem, const std::string &ext, std::string &path, std::string &error) {
    if (!finish(error)) return false;
    for (unsigned long n = 1;; ++n) {
        // With stem "a" and extension ".txt" the names tried are "a.txt", "a (2).txt", "a
        // (3).txt".
        path = folder_ + "/" + stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext;
        if (renameKeepingTaken(temp_, path)) {
            temp_.clear();
            return true;
        }
        if (errno != EEXIST) break;
    }
    error = std::strerror(errno);
    path.clear();
    discard();
    return false;
}

bool NewFile::keepAs(const std::string &path, std::string &error) {
    if (!finish(error)) return false;
    // Unlike keepNumbered, this replaces an existing file of that name.
    if (::rename(temp_.c_str(), path.c_str()) != 0) {
        error = std::strerror(errno);
        discard();
        return false;
    }
    // With the name cleared, the destructor has nothing to unlink.
    temp_.clear();
    return true;
}

void NewFile::discard() {
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!temp_.empty()) ::unlink(temp_.c_str());
    temp_.clear();
}

} // namespace w16::kernel
