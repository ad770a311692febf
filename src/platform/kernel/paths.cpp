/*
 * Turns a program's path into one Linux can open. takePathAsGiven fills a process-wide list of the
 * user's paths, and hostPath leaves the longest of them that begins a path untouched, so a user's
 * path must be registered before paths below it are translated. The rest is tried as spelled
 * first, and only a miss leads to the search, folder by folder, for names that differ in case.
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

std::vector<std::string> &givenPaths() {
    static std::vector<std::string> paths;
    return paths;
}

// The length of the longest path the user gave that programPath starts with.
size_t givenPart(const std::string &programPath) {
    size_t longest = 0;
    for (const std::string &given : givenPaths()) {
        size_t n = given.size();
        // The match must end at a separator or at the end: "/home/a" covers "/home/a/x" but not
        // "/home/ab".
        if (n > longest && programPath.compare(0, n, given) == 0 &&
            (programPath.size() == n || programPath[n] == '\\' || programPath[n] == '/'))
            longest = n;
    }
    return longest;
}

} // namespace

void takePathAsGiven(const std::string &path) {
    // A path already listed is not added twice.
    if (path.empty() || givenPart(path) == path.size()) return;
    givenPaths().push_back(path);
}

std::string hostPath(const std::string &programPath) {
    std::string p = programPath;
    const size_t given = givenPart(p);
    for (size_t i = given; i < p.size(); ++i)
        if (p[i] == '\\') p[i] = '/';
    // Comes before the existence test, so that a file fetched just now is found as spelled.
    if (!p.empty()) fetchOnFirstUse(p);
    if (p.empty() || exists(p)) return p;
    if (given) { // the user's part as it stands; the program's below it found without regard to case
        std::string out = p.substr(0, given);
        for (size_t start = given + 1; start <= p.size();) {
            size_t slash = p.find('/', start);
            if (slash == std::string::npos) slash = p.size();
            std::string part = p.substr(start, slash - start), candidate = out + "/" + part;
            // An exact name wins over one that differs in case. Below a missing folder nothing can
            // be listed, so the remaining parts keep their spelling.
            if (!part.empty() && part != "." && part != ".." && !exists(candidate))
                candidate = out + "/" + matchInDir(out, part);
            out = candidate;
            start = slash + 1;
        }
        return out;
    }

    std::vector<std::string> parts;
    size_t start = 0;
    bool absolute = p[0] == '/';
    while (start <= p.size()) {
        size_t slash = p.find('/', start);
        if (slash == std::string::npos) slash = p.size();
        // Empty parts are dropped: "A//b/" gives "A" and "b".
        if (slash > start) parts.push_back(p.substr(start, slash - start));
        start = slash + 1;
    }
    std::string out = absolute ? "/" : "";
    for (size_t i = 0; i < parts.size(); ++i) {
        const std::string &part = parts[i];
        std::string candidate = out + part;
        if (part != "." && part != ".." && !exists(candidate))
            candidate = out + matchInDir(out.empty() ? "." : out, part);
        out = candidate;
        if (i + 1 < parts.size()) out += "/";
    }
    return out;
}

} // namespace w16::kernel
