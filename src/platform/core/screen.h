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
// What was changed since the last call has reached the screen at time now.
void markShown(uint64_t now);
// The time since when r (screen coordinates) has been shown as it is: when
// its last change reached the screen, just after now when one has not yet.
uint64_t shownSince(const RECT &r, uint64_t now);

} // namespace w16::screen
