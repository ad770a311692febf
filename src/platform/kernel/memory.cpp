/*
 * Keeps memory blocks in one handle table, which the global and local calls share. A block either
 * owns its bytes or points at constant data, and callers reach both kinds through the same lock,
 * size and free calls. Handles are looked up on each call, so an unknown one gives a null, zero or
 * false result, except that freeing it returns the handle itself.
 */
#include "kernel/memory.h"

#include <cstring>
#include <new>
#include <vector>

#include "core/handles.h"

namespace w16::kernel {
namespace {

struct Block {
    std::vector<unsigned char> bytes;
    const void *constant = nullptr; // a resource: the program's own data, never freed here
    size_t constantSize = 0;
    int locks = 0;
    // The cast lets constant blocks share the lock path; their bytes must still not be written.
    void *data() { return constant ? const_cast<void *>(constant) : bytes.data(); }
    size_t size() const { return constant ? constantSize : bytes.size(); }
};

HandleTable<Block> &blocks() {
    static HandleTable<Block> table(handle_range::kOther, 0x10000, 2);
    return table;
}

Block *find(HGLOBAL h) { return h ? blocks().get(h) : nullptr; }

} // namespace

HGLOBAL allocBlock(size_t size, bool zero) {
    try {
        auto b = std::make_unique<Block>();
        // A request for zero bytes still gets one, so the block has an address to lock, and its
        // reported size is 1.
        b->bytes.resize(size ? size : 1);
        if (!zero) std::memset(b->bytes.data(), 0xCD, b->bytes.size()); // as undefined as allowed
        return static_cast<HGLOBAL>(blocks().add(std::move(b)));
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

HGLOBAL wrapConstant(const void *data, size_t size) {
    auto b = std::make_unique<Block>();
    b->constant = data;
    b->constantSize = size;
    return static_cast<HGLOBAL>(blocks().add(std::move(b)));
}

size_t liveBlockCount() { return blocks().size(); }

} // namespace w16::kernel

using w16::kernel::find;

extern "C" {

HGLOBAL GlobalAlloc(UINT fuAlloc, DWORD cbAlloc) {
    return w16::kernel::allocBlock(cbAlloc, (fuAlloc & GMEM_ZEROINIT) != 0);
}

HGLOBAL GlobalReAlloc(HGLOBAL h, DWORD cbNewSize, UINT fuAlloc) {
    w16::kernel::Block *b = find(h);
    if (!b || b->constant) return 0;
    try {
        size_t old = b->bytes.size();
        // The handle stays the same but the bytes may move, so a pointer from an earlier lock must
        // be fetched again. If memory runs out, the old contents remain.
        b->bytes.resize(cbNewSize ? cbNewSize : 1, 0);
        if (!(fuAlloc & GMEM_ZEROINIT) && b->bytes.size() > old)
            std::memset(b->bytes.data() + old, 0xCD, b->bytes.size() - old);
        return h;
    } catch (const std::bad_alloc &) {
        return 0;
    }
}

void *GlobalLock(HGLOBAL h) {
    w16::kernel::Block *b = find(h);
    if (!b) return nullptr;
    ++b->locks;
    return b->data();
}

BOOL GlobalUnlock(HGLOBAL h) {
    w16::kernel::Block *b = find(h);
    if (!b || b->locks == 0) return FALSE;
    // True means that locks remain: after two locks, the first unlock returns TRUE and the second
    // FALSE.
    return --b->locks > 0;
}

HGLOBAL GlobalFree(HGLOBAL h) {
    if (!find(h)) return h;
    // Removal does not look at the lock count, so pointers into an owned block end here.
    w16::kernel::blocks().remove(h);
    return 0;
}

DWORD GlobalSize(HGLOBAL h) {
    w16::kernel::Block *b = find(h);
    return b ? static_cast<DWORD>(b->size()) : 0;
}

HLOCAL LocalAlloc(UINT fuAlloc, UINT cbAlloc) { return GlobalAlloc(fuAlloc, cbAlloc); }
void *LocalLock(HLOCAL h) { return GlobalLock(h); }
BOOL LocalUnlock(HLOCAL h) { return GlobalUnlock(h); }
HLOCAL LocalFree(HLOCAL h) { return GlobalFree(h); }

} // extern "C"
