/*
 * Builds a file under a temporary name in its target folder and gives it its real name once the
 * contents are complete, so a half-written file never stands under that name. A NewFile goes
 * through open, write, then keepNumbered or keepAs, which call finish themselves to flush, sync
 * and close. Until a rename succeeds, temp_ names the file on disk, and discard, also run by the
 * destructor, deletes it. Leftovers of runs that died midway are swept whenever a new temporary is
 * created.
 */
#include "kernel/new_file.h"

#include <dirent.h>
#include <fcntl.h>
#include <stdio.h>
#include <sys/random.h>
#include <sys/stat.h>
#include <time.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <cstring>
#include <memory>

namespace w16::kernel {
namespace {

constexpr char kTempPrefix[] = ".numbrook-";
constexpr size_t kTempLetters = 6;
constexpr char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789";
constexpr time_t kStaleSeconds = 60;

bool isTemporaryName(const std::string &name) {
    // sizeof counts the closing NUL, so the prefix is 10 characters and a matching name exactly
    // 16.
    const size_t prefix = sizeof kTempPrefix - 1;
    if (name.size() != prefix + kTempLetters || name.compare(0, prefix, kTempPrefix) != 0) return false;
    return name.find_first_not_of(kLetters, prefix) == std::string::npos;
}

uint64_t randomBits() {
    uint64_t bits = 0;
    if (::getentropy(&bits, sizeof bits) == 0) return bits;
    static uint64_t counter = 0; // no entropy: the clock, the process and a count
    timespec ts{};
    ::clock_gettime(CLOCK_REALTIME, &ts);
    return (uint64_t(ts.tv_nsec) << 20) ^ uint64_t(ts.tv_sec) ^ (uint64_t(::getpid()) << 40) ^
           ++counter * 0x9E3779B97F4A7C15ull;
}

} // namespace

void removeStaleTemporaries(const std::string &folder, bool copiesToo) {
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(folder.c_str()), ::closedir);
    if (!dir) return;
    const time_t now = ::time(nullptr);
    while (dirent *e = ::readdir(dir.get())) {
        std::string name = e->d_name, path = folder + "/" + name;
        struct stat st, stem;
        // With copiesToo, "a.txt.new" counts as a leftover only while "a.txt" exists beside it as
        // a regular file.
        bool ours = isTemporaryName(name) ||
                    (copiesToo && name.size() > 4 && name.compare(name.size() - 4, 4, ".new") == 0 &&
                     ::lstat(path.substr(0, path.size() - 4).c_str(), &stem) == 0 && S_ISREG(stem.st_mode));
        // The age test spares a temporary another process may still be writing; lstat keeps links
        // from being followed.
        if (ours && ::lstat(path.c_str(), &st) == 0 && S_ISREG(st.st_mode) && st.st_uid == ::geteuid() &&
            now - st.st_mtime >= kStaleSeconds)
            ::unlink(path.c_str());
    }
}

int createTemporary(const std::string &folder, std::string &path) {
    removeStaleTemporaries(folder, false);
    for (int attempt = 0; attempt < 100; ++attempt) {
        uint64_t bits = randomBits();
        std::string name = kTempPrefix;
        // Takes base-62 digits, lowest first: bits of 63 give 'B', 'B', then four 'A's.
        for (size_t i = 0; i < kTempLetters; ++i, bits /= sizeof kLetters - 1)
            name.push_back(kLetters[bits % (sizeof kLetters - 1)]);
        path = folder + "/" + name;
        // O_EXCL makes a taken name fail with EEXIST, the one error that earns another try.
        int fd = ::open(path.c_str(), O_RDWR | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0666);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1; // errno EEXIST
}

NewFile::~NewFile() { discard(); }

bool NewFile::open(const std::string &folder, std::string &error) {
    discard();
    std::string name;
    int fd = createTemporary(folder, name);
    if (fd < 0) {
        setLastError(errno);
        error = std::strerror(errno);
        return false;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        error = std::strerror(errno);
        ::close(fd);
        ::unlink(name.c_str());
        return false;
    }
    folder_ = folder;
    temp_ = name;
    writeErrno_ = 0;
    return true;
}

bool NewFile::write(const void *data, size_t size) {
    // The first failed write sticks: later writes are refused and finish reports its errno.
    if (!file_ || writeErrno_) return false;
    if (std::fwrite(data, 1, size, file_) == size) return true;
    writeErrno_ = errno ? errno : EIO;
    return false;
}

bool NewFile::finish(std::string &error) {
    if (!file_) {
        // Already finished but not yet renamed: a second finish succeeds, so callers may finish
        // before keeping.
        if (!temp_.empty()) return true;
        error = "the file is not open";
        return false;
    }
    int failed = writeErrno_;
    if (!failed && std::fflush(file_) != 0) failed = errno;
    // EINVAL means the descriptor cannot be synced, which is not counted as a lost write.
    if (!failed && ::fsync(::fileno(file_)) != 0 && errno != EINVAL) failed = errno;
    if (std::fclose(file_) != 0 && !failed) failed = errno;
    file_ = nullptr;
    if (!failed) return true;
    setLastError(failed);
    error = std::strerror(failed);
    discard();
    return false;
}

// Never replaces an existing target. A taken name gives false with errno EEXIST, which callers
// test to try the next one.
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
        // Stem "a" with ".txt" tries "a.txt", then "a (2).txt", "a (3).txt".
        path = folder_ + "/" + stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ext;
        if (renameKeepingTaken(temp_, path)) {
            temp_.clear();
            return true;
        }
        if (errno != EEXIST) break;
    }
    // errno is read before discard, whose close and unlink may change it.
    setLastError(errno);
    error = std::strerror(errno);
    path.clear();
    discard();
    return false;
}

bool NewFile::keepAs(const std::string &path, std::string &error) {
    if (!finish(error)) return false;
    // Unlike keepNumbered, this replaces a file already at path, in one step.
    if (::rename(temp_.c_str(), path.c_str()) != 0) {
        setLastError(errno);
        error = std::strerror(errno);
        discard();
        return false;
    }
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
