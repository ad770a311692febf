// The modules' globals, file-local ones too, as the linker gathered them
// (group_globals.sh): two runs of bytes whose bounds are the linker's.
#include <cstddef>
#include <vector>

#include "module_globals.h"

extern "C" unsigned char __start_numbrook_data[], __stop_numbrook_data[];
extern "C" unsigned char __start_numbrook_bss[], __stop_numbrook_bss[];

namespace {

struct Block {
    unsigned char *from, *to;
    std::vector<unsigned char> kept;
};
Block gBlocks[] = {{__start_numbrook_data, __stop_numbrook_data, {}}, {__start_numbrook_bss, __stop_numbrook_bss, {}}};

// Byte by byte, unseen by AddressSanitizer: between the globals lie the
// poisoned zones it keeps around each of them.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
void CopyBytes(volatile unsigned char *to, const volatile unsigned char *from, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
}

} // namespace

void KeepModuleGlobals() {
    for (Block &b : gBlocks) {
        b.kept.resize(static_cast<size_t>(b.to - b.from));
        CopyBytes(b.kept.data(), b.from, b.kept.size());
    }
}

void RestoreModuleGlobals() {
    for (Block &b : gBlocks) CopyBytes(b.from, b.kept.data(), b.kept.size());
}
