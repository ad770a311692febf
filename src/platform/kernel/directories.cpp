// Making a folder, with the program's path spelled as the file calls take it;
// the user's home and data folders.
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <vector>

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

std::string homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && *home) return home;
    std::vector<char> buf(16384);
    struct passwd entry, *found = nullptr;
    if (::getpwuid_r(::getuid(), &entry, buf.data(), buf.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0])
        return found->pw_dir;
    return "";
}

std::string defaultWindowsFolder() {
    const char *xdg = std::getenv("XDG_DATA_HOME");
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/numbrook"; // a relative one counts as unset
    std::string home = homeFolder();
    return home.empty() ? "" : home + "/.local/share/numbrook";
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
