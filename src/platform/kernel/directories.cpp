// Making a folder, with the program's path spelled as the file calls take it;
// the user's home and data folders.
#include <dirent.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <memory>
#include <vector>

#include <string>

#include "core/trace.h"
#include "host/startup.h"
#include "kernel/new_file.h"
#include "kernel/paths.h"
#include "win16.h"

namespace w16 {

bool makeFolders(const std::string &path) {
    // Each prefix that ends before a slash, or at the end, is made in turn: "/a/b" gives "/a",
    // then "/a/b". Starting at 1 skips the empty prefix before a leading slash; an empty path
    // makes nothing and succeeds.
    for (size_t i = 1; i <= path.size(); ++i) {
        if (i < path.size() && path[i] != '/') continue;
        if (::mkdir(path.substr(0, i).c_str(), 0777) != 0 && errno != EEXIST) return false;
    }
    return true;
}

void takePathAsGiven(const std::string &path) { kernel::takePathAsGiven(path); }

namespace {
// The absolute name of a path whose folder exists: the folder resolved, then the name.
std::string resolvedName(const std::string &path) {
    size_t slash = path.rfind('/');
    std::string folder = slash == std::string::npos ? "." : slash == 0 ? "/" : path.substr(0, slash);
    std::unique_ptr<char, void (*)(void *)> real(::realpath(folder.c_str(), nullptr), std::free);
    // Without a slash, npos + 1 wraps to 0 and the whole path is the name. A folder that cannot be
    // resolved is used as it was written.
    return (real ? std::string(real.get()) : folder) + "/" + path.substr(slash + 1);
}
} // namespace

bool sameFile(const std::string &path, const std::string &programPath) {
    if (programPath.empty()) return false;
    std::string other = kernel::hostPath(programPath);
    struct stat a, b;
    if (::stat(path.c_str(), &a) == 0 && ::stat(other.c_str(), &b) == 0)
        return a.st_dev == b.st_dev && a.st_ino == b.st_ino;
    // Device and inode settle it when both exist, through links too. Otherwise the names are
    // compared, so a file not made yet can still match.
    return resolvedName(path) == resolvedName(other);
}

void removeStaleFiles(const std::string &windowsDir) {
    kernel::removeStaleTemporaries(windowsDir, true);
    std::unique_ptr<DIR, int (*)(DIR *)> dir(::opendir(windowsDir.c_str()), ::closedir);
    // A folder that cannot be opened leaves dir null, which ends the loop at once. Subfolders are
    // searched one level down.
    while (dirent *e = dir ? ::readdir(dir.get()) : nullptr)
        if (e->d_type == DT_DIR && e->d_name[0] != '.')
            kernel::removeStaleTemporaries(windowsDir + "/" + e->d_name, true);
}

std::string homeFolder() {
    const char *home = std::getenv("HOME");
    if (home && *home) return home;
    std::vector<char> buf(16384);
    struct passwd entry, *found = nullptr;
    // The entry's strings lie in buf, so the folder is copied into the returned string before buf
    // goes.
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
    // Unlike makeFolders, this makes the last folder only, and one that already exists counts as a
    // failure.
    int r = ::mkdir(path.c_str(), 0777);
    w16::trace::line(std::string(r == 0 ? "mkdir " : "mkdir-failed ") + lpszPath);
    return r == 0 ? 0 : -1;
}

} // extern "C"
