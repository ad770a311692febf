/*
 * Keeps the pixel buffer and one box around all changes, which markDirty grows and takeDirty
 * empties. It starts as the whole screen.
 */
#include "core/screen.h"

#include <algorithm>
#include <vector>

namespace w16::screen {
namespace {
std::vector<uint32_t> gPixels(kWidth *kHeight, 0x00C0C0C0);
RECT gDirty{0, 0, kWidth, kHeight};
} // namespace

uint32_t *pixels() { return gPixels.data(); }

void markDirty(const RECT &r) {
    RECT c = rectIntersect(r, RECT{0, 0, kWidth, kHeight});
    if (rectEmpty(c)) return;
    // An empty box is replaced, since its zero corner would stretch the union to the top left.
    if (rectEmpty(gDirty)) {
        gDirty = c;
        return;
    }
    gDirty.left = std::min(gDirty.left, c.left);
    gDirty.top = std::min(gDirty.top, c.top);
    gDirty.right = std::max(gDirty.right, c.right);
    gDirty.bottom = std::max(gDirty.bottom, c.bottom);
}

bool takeDirty(RECT &bounds) {
    if (rectEmpty(gDirty)) return false;
    bounds = gDirty;
    gDirty = RECT{0, 0, 0, 0};
    return true;
}

} // namespace w16::screen
