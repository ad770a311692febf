// The program's resources: tables of constant data it hands over at start.
#include <strings.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <string>
#include <unordered_map>
#include <vector>

#include "core/bridge.h"
#include "kernel/memory.h"
#include "win16.h"

namespace w16::kernel {
namespace {

std::vector<RESOURCEDEF> gResources;
std::unordered_map<UINT, LPCSTR> gStrings;

// "#123" names the same resource as MAKEINTRESOURCE(123).
bool sameName(LPCSTR a, LPCSTR b) {
    // Tells whether s stands for a number. The integer form is tested first, because such a value
    // is no address and reading s[0] from it would crash.
    auto number = [](LPCSTR s, unsigned &out) {
        if (IS_INTRESOURCE(s)) {
            out = static_cast<unsigned>(reinterpret_cast<uintptr_t>(s));
            return true;
        }
        if (s[0] == '#') {
            out = static_cast<unsigned>(std::strtoul(s + 1, nullptr, 10));
            return true;
        }
        return false;
    };
    unsigned na = 0, nb = 0;
    bool ia = number(a, na), ib = number(b, nb);
    // A number equals only the same number: "#12" matches MAKEINTRESOURCE(12), but the text "12"
    // does not.
    if (ia || ib) return ia && ib && na == nb;
    return ::strcasecmp(a, b) == 0;
}

int findIndex(LPCSTR type, LPCSTR name) {
    // Zero as an integer name is the null pointer too, so it finds nothing.
    if (!type || !name) return -1;
    // The first match in table order wins when a type and name occur twice.
    for (size_t i = 0; i < gResources.size(); ++i)
        if (sameName(gResources[i].type, type) && sameName(gResources[i].name, name)) return static_cast<int>(i);
    return -1;
}

} // namespace

bool findResourceData(LPCSTR type, LPCSTR name, const void **data, DWORD *size) {
    int i = findIndex(type, name);
    if (i < 0) return false;
    // Either result may be left out by passing null; the data pointer is the table's own, not a
    // copy.
    if (data) *data = gResources[i].data;
    if (size) *size = gResources[i].size;
    return true;
}

} // namespace w16::kernel

using namespace w16::kernel;

extern "C" {

void InstallResources(const RESOURCEDEF *resources, int nResources, const STRINGDEF *strings, int nStrings) {
    // A null table counts as empty whatever nResources says. The records are copied but the data
    // they point to is not, so it must outlive its use here. Handles are positions in this table,
    // so a new table changes what earlier ones mean.
    gResources.assign(resources, resources + (resources ? nResources : 0));
    gStrings.clear();
    // With a repeated id the later text replaces the earlier.
    for (int i = 0; strings && i < nStrings; ++i) gStrings[strings[i].id] = strings[i].text;
}

HRSRC FindResource(HINSTANCE, LPCSTR lpszName, LPCSTR lpszType) {
    int i = findIndex(lpszType, lpszName);
    // The handle is the index plus one, so that the first resource, index 0, does not look like
    // the null of a failed search.
    return i < 0 ? nullptr : reinterpret_cast<HRSRC>(static_cast<uintptr_t>(i + 1));
}

static const RESOURCEDEF *resourceOf(HRSRC h) {
    uintptr_t i = reinterpret_cast<uintptr_t>(h);
    // Null and values past the end of the table give no record, which the callers answer with 0.
    return i >= 1 && i <= gResources.size() ? &gResources[i - 1] : nullptr;
}

HGLOBAL LoadResource(HINSTANCE, HRSRC hrsrc) {
    const RESOURCEDEF *r = resourceOf(hrsrc);
    return r ? wrapConstant(r->data, r->size) : 0;
}

void *LockResource(HGLOBAL h) { return GlobalLock(h); }
BOOL UnlockResource(HGLOBAL h) { return GlobalUnlock(h); }
BOOL FreeResource(HGLOBAL h) { return GlobalFree(h) != 0; }

DWORD SizeofResource(HINSTANCE, HRSRC hrsrc) {
    const RESOURCEDEF *r = resourceOf(hrsrc);
    return r ? r->size : 0;
}

int LoadString(HINSTANCE, UINT idResource, LPSTR buf, int cbBuffer) {
    auto it = gStrings.find(idResource);
    if (!buf || cbBuffer <= 0) return 0;
    if (it == gStrings.end() || !it->second) {
        buf[0] = '\0';
        return 0;
    }
    // One byte is kept for the terminator: with cbBuffer 5, "Window" is cut to "Wind" and 4 is
    // returned.
    size_t n = std::min<size_t>(std::strlen(it->second), static_cast<size_t>(cbBuffer - 1));
    std::memcpy(buf, it->second, n);
    buf[n] = '\0';
    return static_cast<int>(n);
}

} // extern "C"
