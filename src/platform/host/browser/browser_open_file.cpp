// The file-open dialog in the browser: the page's own file picker chooses a
// file of the machine, whose copy the program then opens in its file system.
#include <emscripten.h>

#include <algorithm>
#include <cstring>
#include <string>

#include "commdlg/open_file.h"

// clang-format off
// -1 without a page (node), 0 when the choice was cancelled, 1 with the copy's path.
EM_ASYNC_JS(int, nbPickFile, (const char *accept, char *path, int capacity), {
    if (typeof document === "undefined" || !Module.nbPickFile) return -1;
    var name = await Module.nbPickFile(UTF8ToString(accept));
    if (!name || lengthBytesUTF8(name) + 1 > capacity) return 0;
    stringToUTF8(name, path, capacity);
    return 1;
});
// clang-format on

namespace w16::commdlg {
namespace {

// The chosen type's patterns as the picker's accept list: "*.csv;*.txt" is
// ".csv,.txt"; a pattern of every file leaves the list empty.
std::string acceptOf(LPOPENFILENAME ofn) {
    const char *p = ofn->lpstrFilter;
    for (DWORD k = 1; p && *p; ++k) {
        p += std::strlen(p) + 1; // the label
        std::string patterns = p, accept;
        p += patterns.size() + 1;
        if (k != std::max<DWORD>(ofn->nFilterIndex, 1)) continue;
        size_t from = 0;
        while (from < patterns.size()) {
            size_t to = std::min(patterns.find(';', from), patterns.size());
            std::string one = patterns.substr(from, to - from);
            if (one == "*.*" || one == "*") return "";
            if (one.rfind("*.", 0) == 0) accept += (accept.empty() ? "" : ",") + one.substr(1);
            from = to + 1;
        }
        return accept;
    }
    return "";
}

} // namespace

int pageChoosesFile(LPOPENFILENAME ofn, std::string &path) {
    char chosen[512] = {};
    int result = nbPickFile(acceptOf(ofn).c_str(), chosen, sizeof chosen);
    if (result == kPageChose) path = chosen;
    return result < 0 ? kNoPage : result;
}

} // namespace w16::commdlg
