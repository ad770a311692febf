// The one screen surface every window is drawn into, 640 by 480, 0x00RRGGBB pixels.
#pragma once

#include <cstdint>

#include "core/region.h"

namespace w16::screen {

constexpr int kWidth = 640;
constexpr int kHeight = 480;

uint32_t *pixels();            // row-major, kWidth pixels a row
void markDirty(const RECT &r); // screen coordinates
bool takeDirty(RECT &bounds);  // the dirty bounds since the last call; false when clean

} // namespace w16::screen
