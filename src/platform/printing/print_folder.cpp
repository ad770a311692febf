// Where the PDF file and the program's other exports are written.
#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>

#include "core/bridge.h"
#include "host/startup.h"
#include "kernel/new_file.h"
#include "kernel/paths.h"
#include "printing/destinations.h"
#include "win16.h"

namespace w16::printing {
namespace {

// The user's documents folder as xdg-user-dirs records it, else ~/Documents.
std::string documentsFolder() {
    // The environment wins over user-dirs.dirs, and an empty variable counts as unset.
    const char *env = std::getenv("XDG_DOCUMENTS_DIR");
    if (env && *env) return env;
    const char *config = std::getenv("XDG_CONFIG_HOME");
    std::string file = (config && *config ? std::string(config) : homeFolder() + "/.config") + "/user-dirs.dirs";
    // A file that cannot be opened ends the loop at once and leaves ~/Documents.
    std::ifstream in(file);
    std::string line;
    const std::string key = "XDG_DOCUMENTS_DIR=\"";
    while (std::getline(in, line)) {
        // The key match comes first because back() needs a line that is not empty.
        if (line.compare(0, key.size(), key) != 0 || line.back() != '"') continue;
        std::string value = line.substr(key.size(), line.size() - key.size() - 1);
        // "$HOME/Papers" becomes the home folder plus "/Papers"; a value that is still relative or
        // empty is passed over and the search goes on.
        if (value.compare(0, 5, "$HOME") == 0) value = homeFolder() + value.substr(5);
        if (!value.empty() && value[0] == '/') return value;
    }
    return homeFolder() + "/Documents";
}

} // namespace

std::string printFolder() { return options().printDir.empty() ? documentsFolder() : options().printDir; }

} // namespace w16::printing

extern "C" UINT GetPrintDirectory(LPSTR lpszPath, UINT cbPath) {
    std::string dir = w16::printing::printFolder();
    w16::kernel::takePathAsGiven(dir);
    if (lpszPath && cbPath > 0) {
        // One byte is kept for the terminator: a path of 10 characters in a buffer of 8 gives 7
        // characters, yet the result is still 10, so a caller can tell that it was cut.
        size_t n = std::min<size_t>(dir.size(), cbPath - 1);
        std::memcpy(lpszPath, dir.data(), n);
        lpszPath[n] = '\0';
    }
    if (!w16::makeFolders(dir)) {
        w16::kernel::setLastError(errno);
        return 0;
    }
    return static_cast<UINT>(dir.size());
}
