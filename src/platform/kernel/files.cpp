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
#include <cctype>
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

// The platform's last failure, for GetLastError.
DWORD gLastError = 0;

int failWith(int err) {
    gLastError = static_cast<DWORD>(err);
    errno = err;
    return -1;
}

std::string folderOf(const std::string &path) {
    size_t slash = path.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
}

// Opens a file that exists, without waiting on a pipe or a device: anything
// but a regular file is refused (a folder EISDIR, anything else ENXIO).
int openRegular(const std::string &path, int flags) {
    struct stat st;
    // asked first where O_NONBLOCK may not reach the system (node's file calls)
    if (::stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) return failWith(S_ISDIR(st.st_mode) ? EISDIR : ENXIO);
    int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
    if (fd < 0) return failWith(errno);
    bool stated = ::fstat(fd, &st) == 0;
    if (!stated || !S_ISREG(st.st_mode)) {
        int err = !stated ? errno : S_ISDIR(st.st_mode) ? EISDIR : ENXIO;
        ::close(fd);
        return failWith(err);
    }
    ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
    return fd;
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
    int original = openRegular(path, flags);
    if (original < 0) return -1;
    struct stat st;
    char resolved[PATH_MAX];
    if (::fstat(original, &st) != 0) {
        ::close(original);
        return -1;
    }
    Change change;
    change.target = ::realpath(path.c_str(), resolved) ? resolved : path; // a link keeps pointing at it
    // what the file holds is read for the copy, also through a handle opened for writing only
    int reader = (flags & O_ACCMODE) == O_RDWR ? original : ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    int fd = reader < 0 ? -1 : w16::kernel::createTemporary(folderOf(change.target), change.copy);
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
    int fd = ::open(folderOf(path).c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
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
    int fd = (flags & O_ACCMODE) != O_RDONLY && !(flags & O_CREAT) ? openChange(path, flags) : openRegular(path, flags);
    if (fd < 0) gLastError = static_cast<DWORD>(errno);
    int err = errno;
    w16::trace::line(std::string(fd >= 0 ? "open " : "open-failed ") + name);
    errno = err;
    return fd >= 0 ? static_cast<HFILE>(fd) : HFILE_ERROR;
}

// Files of CreateNewFile: their temporary names, until kept or closed.
std::map<int, std::string> gNewFiles;

void noteWrite(int fd, bool ok) {
    if (!ok) gLastError = static_cast<DWORD>(errno ? errno : EIO);
    auto it = gChanges.find(fd);
    if (it == gChanges.end()) return;
    it->second.written = true;
    if (!ok) it->second.failed = true;
}

} // namespace

void w16::kernel::setLastError(int err) { gLastError = static_cast<DWORD>(err); }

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
    auto made = gNewFiles.find(fd);
    if (made != gNewFiles.end()) { // never kept: it goes
        ::unlink(made->second.c_str());
        gNewFiles.erase(made);
        return ::close(fd) == 0 ? 0 : HFILE_ERROR;
    }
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
    w16::kernel::takePathAsGiven(dir);
    if (lpszSysPath && cbSysPath > 0) {
        size_t n = std::min<size_t>(dir.size(), cbSysPath - 1);
        std::memcpy(lpszSysPath, dir.data(), n);
        lpszSysPath[n] = '\0';
    }
    return static_cast<UINT>(dir.size());
}

HFILE CreateNewFile(LPCSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return static_cast<HFILE>(failWith(ENOENT));
    std::string temp;
    int fd = w16::kernel::createTemporary(folderOf(w16::kernel::hostPath(lpszPath)), temp);
    if (fd < 0) return static_cast<HFILE>(failWith(errno));
    gNewFiles[fd] = temp;
    return static_cast<HFILE>(fd);
}

BOOL KeepNewFile(HFILE hf, LPCSTR lpszPath, DWORD dwFlags) {
    auto it = gNewFiles.find(static_cast<int>(hf));
    if (it == gNewFiles.end() || !lpszPath) return failWith(EBADF), FALSE;
    const int fd = it->first;
    const std::string to = w16::kernel::hostPath(lpszPath);
    bool kept = ::fsync(fd) == 0 || errno == EINVAL;
    if (kept)
        kept = (dwFlags & MOVEFILE_REPLACE_EXISTING) ? ::rename(it->second.c_str(), to.c_str()) == 0
                                                     : w16::kernel::renameKeepingTaken(it->second, to);
    int err = errno;
    w16::trace::line(std::string(kept ? "keep " : "keep-failed ") + lpszPath);
    if (kept) {
        gNewFiles.erase(it);
        bool closed = ::close(fd) == 0;
        syncFolderOf(to);
        return closed && w16::kernel::persistChanges();
    }
    failWith(err);
    if (err != EEXIST) _lclose(hf); // another name may be tried only when this one is taken
    errno = err;
    return FALSE;
}

DWORD GetLastError(void) { return gLastError; }

DWORD FormatMessage(DWORD dwFlags, const void *, DWORD dwMessageId, DWORD, LPSTR lpBuffer, DWORD nSize, void *) {
    if (!(dwFlags & FORMAT_MESSAGE_FROM_SYSTEM) || !lpBuffer || nSize == 0) return 0;
    // the same words from every C library for the reasons a file call meets most
    static const std::map<DWORD, const char *> kReasons = {
        {ENXIO, "it is not a regular file"}, {ENAMETOOLONG, "file name too long"}, {ENOSPC, "no space left on device"}};
    auto known = kReasons.find(dwMessageId);
    std::string text = known != kReasons.end() ? known->second : std::strerror(static_cast<int>(dwMessageId));
    if (!text.empty()) text[0] = static_cast<char>(std::tolower(text[0]));
    size_t n = std::min<size_t>(text.size(), nSize - 1);
    std::memcpy(lpBuffer, text.data(), n);
    lpBuffer[n] = '\0';
    return static_cast<DWORD>(n);
}

BOOL MoveFileEx(LPCSTR lpExistingFileName, LPCSTR lpNewFileName, DWORD dwFlags) {
    if (!lpExistingFileName || !lpNewFileName) return FALSE;
    std::string from = w16::kernel::hostPath(lpExistingFileName), to = w16::kernel::hostPath(lpNewFileName);
    bool moved = (dwFlags & MOVEFILE_REPLACE_EXISTING) ? ::rename(from.c_str(), to.c_str()) == 0
                                                       : w16::kernel::renameKeepingTaken(from, to);
    if (!moved) gLastError = static_cast<DWORD>(errno);
    w16::trace::line(std::string(moved ? "move " : "move-failed ") + lpExistingFileName + " to " + lpNewFileName);
    return moved;
}

} // extern "C"
