/*
 * Does nothing: files are already on disk, and changes count as kept.
 */
#include "kernel/storage.h"

namespace w16::kernel {

void fetchOnFirstUse(const std::string &) {}

bool persistChanges() { return true; }

} // namespace w16::kernel
