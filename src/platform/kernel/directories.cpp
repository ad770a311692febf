// Making a folder, with the program's path spelled as the file calls take it.
#include <sys/stat.h>

#include <cerrno>

#include <string>

#include "core/trace.h"
#include "host/startup.h"
#include "kernel/paths.h"
#include "win16.h"

namespace w16 {

bool makeFolders(const std::string &path) {
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        if (::mkdir(path.substr(0, i).c_str(), 0755) != 0 && errno != EEXIST) return false;
    }
    return true;
}

} // namespace w16

extern "C" {

int _mkdir(LPCSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return -1;
    std::string path = w16::kernel::hostPath(lpszPath);
    int r = ::mkdir(path.c_str(), 0755);
    w16::trace::line(std::string(r == 0 ? "mkdir " : "mkdir-failed ") + lpszPath);
    return r == 0 ? 0 : -1;
}

} // extern "C"
