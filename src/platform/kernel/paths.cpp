/*
 * Turns a path as the program spells it into one the Linux file system can open. A path that
 * exists once its slashes are turned is returned at once. Otherwise it is rebuilt part by part,
 * each missing part looked up in the folder resolved so far.
 */
#include "kernel/paths.h"

#include <dirent.h>
#include <strings.h>
#include <sys/stat.h>

#include <memory>
#include <vector>

#include "kernel/storage.h"

namespace w16::kernel {
namespace {

bool exists(const std::string &p) {
    struct stat st;
    return ::stat(p.c_str(), &st) == 0;
}

// The entry of dir whose name equals name without regard to case, or name.
std::string matchInDir(const std::string &dir, const std::string &name) {
    std::unique_ptr<DIR, int (*)(DIR *)> d(::opendir(dir.empty() ? "." : dir.c_str()), ::closedir);
    if (!d) return name;
    while (dirent *e = ::readdir(d.get()))
        if (::strcasecmp(e->d_name, name.c_str()) == 0) return e->d_name;
    return name;
}

} // namespace

std::string hostPath(const std::string &programPath) {
    std::string p = programPath;
    for (char &c : p)
        if (c == '\\') c = '/';
    // Comes before the test for existence, so that a file fetched now is found by it.
    if (!p.empty()) fetchOnFirstUse(p);
    if (p.empty() || exists(p)) return p;

    std::vector<std::string> parts;
    size_t start = 0;
    bool absolute = p[0] == '/';
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        // Empty parts are dropped: "a//b/" gives "a" and "b", and the result has no slash at its
        // end.
        if (slash > start) parts.push_back(p.substr(start, slash - start));
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string &part = parts[i];
        std::string candidate = out + part;
        // After a part that matches nothing, the folder cannot be opened either, so later parts
        // keep their spelling.
        if (part != "." && part != ".." && !exists(candidate))
            candidate = out + matchInDir(out.empty() ? "." : out, part);
        out = candidate;
        if (i + 1 < parts.size()) out += "/";
    }
    return out;
}

} // namespace w16::kernel
