// File calls over POSIX descriptors; the handle is the descriptor.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdint>
#include <cstring>
#include <string>

#include "core/bridge.h"
#include "core/trace.h"
#include "kernel/paths.h"
#include "win16.h"

namespace {

int accessFlags(int mode) {
    switch (mode & 3) {
    case OF_WRITE: return O_WRONLY;
    case OF_READWRITE: return O_RDWR;
    default: return O_RDONLY;
    }
}

HFILE openTraced(const char *name, int flags) {
    if (!name) return HFILE_ERROR;
    std::string path = w16::kernel::hostPath(name);
    int fd = ::open(path.c_str(), flags | O_CLOEXEC, 0644);
    w16::trace::line(std::string(fd >= 0 ? "open " : "open-failed ") + name);
    return fd >= 0 ? static_cast<HFILE>(fd) : HFILE_ERROR;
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
        return pos >= 0 && ::ftruncate(fd, pos) == 0 ? 0 : static_cast<UINT>(-1);
    }
    if (!buf) return static_cast<UINT>(-1);
    size_t done = 0;
    while (done < cb) {
        ssize_t n = ::write(fd, static_cast<const char *>(buf) + done, cb - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return static_cast<UINT>(-1);
        done += static_cast<size_t>(n);
    }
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
    return ::close(static_cast<int>(hf)) == 0 ? 0 : HFILE_ERROR;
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

} // extern "C"
