// Making a folder, with the program's path spelled as the file calls take it.
#include <sys/stat.h>

#include <string>

#include "core/trace.h"
#include "kernel/paths.h"
#include "win16.h"

extern "C" {

int _mkdir(LPCSTR lpszPath) {
    if (!lpszPath || !*lpszPath) return -1;
    std::string path = w16::kernel::hostPath(lpszPath);
    int r = ::mkdir(path.c_str(), 0755);
    w16::trace::line(std::string(r == 0 ? "mkdir " : "mkdir-failed ") + lpszPath);
    return r == 0 ? 0 : -1;
}

} // extern "C"
