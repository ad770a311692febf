// Memory blocks behind 16-bit handles, shared by the global and local calls
// and by loaded resources (which point at the program's constant data).
#pragma once

#include <cstddef>

#include "win16.h"

namespace w16::kernel {

HGLOBAL allocBlock(size_t size, bool zero);
HGLOBAL wrapConstant(const void *data, size_t size);
size_t liveBlockCount();

} // namespace w16::kernel
