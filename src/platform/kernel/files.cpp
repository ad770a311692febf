// File calls over POSIX descriptors; the handle is the descriptor.
//
// A file opened for writing is changed as a whole or not at all: the handle
// is a copy beside it ("NAME.new"), which the close puts in the file's place
// after it reached the disk. A kill or a failed write leaves the old file.
#include <fcntl.h>
#include <limits.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <map>
#include <string>

#include "core/bridge.h"
#include "core/trace.h"
#include "kernel/new_file.h"
#include "kernel/paths.h"
#include "kernel/storage.h"
#include "win16.h"

namespace {

int accessFlags(int mode) {
    switch (mode & 3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
    }
}

// A change under way: the copy that the handle writes, and the file it replaces.
struct Change {
    std::string target, copy;
    bool written = false, failed = false;
};
std::map<int, Change> gChanges;

bool copyAll(int from, int to) {
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(from, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return false;
        if (n == 0) return true;
        for (ssize_t done = 0; done < n;) {
            ssize_t m = ::write(to, buf + done, static_cast<size_t>(n - done));
            if (m < 0 && errno == EINTR) continue;
            if (m <= 0) return false;
            done += m;
        }
    }
}

// Opens a copy of the file to change. The file itself is opened for writing
// first, so that one the user may not write fails as it would in place.
int openChange(const std::string &path, int flags) {
    int original = ::open(path.c_str(), flags | O_CLOEXEC);
    if (original < 0) return -1;
    struct stat st;
    char resolved[PATH_MAX];
    if (::fstat(original, &st) != 0 || !S_ISREG(st.st_mode)) return original; // no file to replace
    Change change;
    change.target = ::realpath(path.c_str(), resolved) ? resolved : path; // a link keeps pointing at it
    change.copy = change.target + ".new";
    // what the file holds is read for the copy, also through a handle opened for writing only
    int reader = (flags & O_ACCMODE) == O_RDWR ? original : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int fd = reader < 0 ? -1 : ::open(change.copy.c_str(), O_RDWR | O_CREAT | O_TRUNC | O_CLOEXEC, st.st_mode & 0777);
    bool ok = fd >= 0 && copyAll(reader, fd) && ::fchmod(fd, st.st_mode & 07777) == 0 && ::lseek(fd, 0, SEEK_SET) == 0;
    int err = errno;
    if (reader >= 0 && reader != original) ::close(reader);
    ::close(original);
    if (!ok) {
        if (fd >= 0) {
            ::close(fd);
            ::unlink(change.copy.c_str());
        }
        errno = err;
        return -1;
    }
    if (::fchown(fd, st.st_uid, st.st_gid) != 0) {
        // kept by whoever runs the program
    }
    gChanges[fd] = change;
    return fd;
}

void syncFolderOf(const std::string &path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    int fd = ::open(folder.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Ends a change: the copy replaces the file once it is on the disk; after a
// failed write, or none, the copy goes and the file stays as it was.
bool finishChange(int fd, const Change &change) {
    bool ok = !change.failed && (!change.written || ::fsync(fd) == 0);
    ok = ::close(fd) == 0 && ok;
    if (ok && change.written && ::rename(change.copy.c_str(), change.target.c_str()) == 0) {
        syncFolderOf(change.target);
        return true;
    }
    ::unlink(change.copy.c_str());
    return ok && !change.written;
}

HFILE openTraced(const char *name, int flags) {
    if (!name) return HFILE_ERROR;
    std::string path = w16::kernel::hostPath(name);
    int fd = (flags & O_ACCMODE) != O_RDONLY && !(flags & O_CREAT) ? openChange(path, flags)
                                                                   : ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    w16::trace::line(std::string(fd >= 0 ? "open " : "open-failed ") + name);
    return fd >= 0 ? static_cast<HFILE>(fd) : HFILE_ERROR;
}

void noteWrite(int fd, bool ok) {
    auto it = gChanges.find(fd);
    if (it == gChanges.end()) return;
    it->second.written = true;
    if (!ok) it->second.failed = true;
}

} // namespace

extern "C" {

HFILE _lopen(LPCSTR lpszFilename, int fnOpenMode) { return openTraced(lpszFilename, accessFlags(fnOpenMode)); }

HFILE _lcreat(LPCSTR lpszFilename, int) { return openTraced(lpszFilename, O_RDWR | O_CREAT | O_TRUNC); }

UINT _lread(HFILE hf, void *buf, UINT cb) {
    if (hf == HFILE_ERROR || (!buf && cb)) return static_cast<UINT>(-1);
    size_t done = 0;
    while (done < cb) {
        ssize_t n = ::read(static_cast<int>(hf), static_cast<char *>(buf) + done, cb - done);
        if (n < 0 && errno == EINTR) continue;
        if (n < 0) return done ? static_cast<UINT>(done) : static_cast<UINT>(-1);
        if (n == 0) break;
        done += static_cast<size_t>(n);
    }
    return static_cast<UINT>(done);
}

// A write of zero bytes sets the file's length to the current position.
UINT _lwrite(HFILE hf, const void *buf, UINT cb) {
    if (hf == HFILE_ERROR) return static_cast<UINT>(-1);
    int fd = static_cast<int>(hf);
    if (cb == 0) {
        off_t pos = ::lseek(fd, 0, SEEK_CUR);
        bool cut = pos >= 0 && ::ftruncate(fd, pos) == 0;
        noteWrite(fd, cut);
        return cut ? 0 : static_cast<UINT>(-1);
    }
    if (!buf) {
        noteWrite(fd, false);
        return static_cast<UINT>(-1);
    }
    size_t done = 0;
    while (done < cb) {
        ssize_t n = ::write(fd, static_cast<const char *>(buf) + done, cb - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) {
            noteWrite(fd, false);
            return static_cast<UINT>(-1);
        }
        done += static_cast<size_t>(n);
    }
    noteWrite(fd, true);
    return static_cast<UINT>(done);
}

LONG _llseek(HFILE hf, LONG lOffset, int nOrigin) {
    if (hf == HFILE_ERROR) return -1;
    int whence = nOrigin == 1 ? SEEK_CUR : nOrigin == 2 ? SEEK_END : SEEK_SET;
    off_t r = ::lseek(static_cast<int>(hf), lOffset, whence);
    return r < 0 || r > INT32_MAX ? -1 : static_cast<LONG>(r);
}

HFILE _lclose(HFILE hf) {
    if (hf == HFILE_ERROR) return HFILE_ERROR;
    int fd = static_cast<int>(hf);
    auto it = gChanges.find(fd);
    if (it != gChanges.end()) {
        Change change = std::move(it->second);
        gChanges.erase(it);
        return finishChange(fd, change) && w16::kernel::persistChanges() ? 0 : HFILE_ERROR;
    }
    bool written = (::fcntl(fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
    if (::close(fd) != 0) return HFILE_ERROR;
    return !written || w16::kernel::persistChanges() ? 0 : HFILE_ERROR;
}

HFILE OpenFile(LPCSTR lpszFileName, LPOFSTRUCT ofs, UINT fuMode) {
    if (!lpszFileName) return HFILE_ERROR;
    std::string path = w16::kernel::hostPath(lpszFileName);
    if (ofs) {
        std::memset(ofs, 0, sizeof *ofs);
        ofs->cBytes = sizeof *ofs;
        ofs->fFixedDisk = 1;
        std::strncpy(ofs->szPathName, lpszFileName, OFS_MAXPATHNAME - 1);
    }
    auto fail = [&](int err) {
        if (ofs) ofs->nErrCode = static_cast<WORD>(err == ENOENT ? 2 : err == EACCES ? 5 : 3);
        return HFILE_ERROR;
    };
    if (fuMode & OF_PARSE) return 0;
    if (fuMode & OF_DELETE) return ::unlink(path.c_str()) == 0 ? 1 : fail(errno);
    if (fuMode & OF_EXIST) {
        struct stat st;
        if (::stat(path.c_str(), &st) != 0) return fail(errno);
        return 1;
    }
    int flags = accessFlags(static_cast<int>(fuMode));
    if (fuMode & OF_CREATE) flags = O_RDWR | O_CREAT | O_TRUNC;
    HFILE h = openTraced(lpszFileName, flags);
    if (h == HFILE_ERROR) return fail(errno);
    return h;
}

UINT GetWindowsDirectory(LPSTR lpszSysPath, UINT cbSysPath) {
    const std::string &dir = w16::options().windowsDir;
    if (lpszSysPath && cbSysPath > 0) {
        size_t n = std::min<size_t>(dir.size(), cbSysPath - 1);
        std::memcpy(lpszSysPath, dir.data(), n);
        lpszSysPath[n] = '\0';
    }
    return static_cast<UINT>(dir.size());
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !lpNewFileName) return FALSE;
    std::string from = w16::kernel::hostPath(lpExistingFileName), to = w16::kernel::hostPath(lpNewFileName);
    bool moved = (dwFlags & MOVEFILE_REPLACE_EXISTING) ? ::rename(from.c_str(), to.c_str()) == 0
                                                       : w16::kernel::renameKeepingTaken(from, to);
    w16::trace::line(std::string(moved ? "move " : "move-failed ") + lpExistingFileName + " to " + lpNewFileName);
    return moved;
}

} // extern "C"
