// The browser's side of the storage: data files the site lists are fetched
// when first opened (the browser's cache keeps them), and the students'
// folder, kept in IndexedDB, is synced when a written file is closed.
#include <emscripten.h>

#include "kernel/storage.h"

// clang-format off
EM_JS(int, nbNeedsFetch, (const char *path), {
    return Module.nbStore ? Module.nbStore.needsFetch(UTF8ToString(path)) : 0;
});
EM_ASYNC_JS(void, nbFetch, (const char *path), {
    await Module.nbStore.fetch(UTF8ToString(path));
});
EM_ASYNC_JS(int, nbPersist, (), {
    return Module.nbStore ? await Module.nbStore.persist() : 1;
});
// clang-format on

namespace w16::kernel {

void fetchOnFirstUse(const std::string &path) {
    if (nbNeedsFetch(path.c_str())) nbFetch(path.c_str());
}

bool persistChanges() { return nbPersist() != 0; }

} // namespace w16::kernel

// emscripten's fsync fails on node's real files (NODERAWFS), and the page's
// files have nothing to flush: what lasts is made so by persistChanges.
extern "C" int fsync(int) { return 0; }
