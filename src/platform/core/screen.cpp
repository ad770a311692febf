/*
 * Holds the pixel surface and two records of change: one bounding rectangle still to be presented,
 * and a grid of times at which cells reached the screen. Writing through pixels() records nothing,
 * so markDirty must follow it and feeds both. takeDirty then empties the first and markShown
 * stamps the second.
 */
#include "core/screen.h"

#include <algorithm>
#include <vector>

namespace w16::screen {
namespace {
std::vector<uint32_t> gPixels(kWidth *kHeight, 0x00C0C0C0);
RECT gDirty{0, 0, kWidth, kHeight};

// When each cell of 8 by 8 pixels last changed on the screen; kPending
// while a change waits to be shown.
constexpr int kCell = 8, kColumns = kWidth / kCell, kRows = kHeight / kCell;
constexpr uint64_t kPending = UINT64_MAX;
std::vector<uint64_t> gShown(kColumns *kRows, kPending);
bool gAnyPending = true;

// c must be non-empty and within the screen; its right is exclusive, so 16 ends in column 15 / 8 =
// 1.
template <class F> void forCells(const RECT &c, F f) {
    for (int y = c.top / kCell; y <= (c.bottom - 1) / kCell; ++y)
        for (int x = c.left / kCell; x <= (c.right - 1) / kCell; ++x) f(gShown[size_t(y * kColumns + x)]);
}
} // namespace

uint32_t *pixels() { return gPixels.data(); }

void markDirty(const RECT &r) {
    RECT c = rectIntersect(r, RECT{0, 0, kWidth, kHeight});
    if (rectEmpty(c)) return;
    forCells(c, [](uint64_t &cell) { cell = kPending; });
    gAnyPending = true;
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

void markShown(uint64_t now) {
    if (!gAnyPending) return;
    // This also stamps cells marked after takeDirty, so drawing between the two calls would count
    // as shown.
    for (uint64_t &cell : gShown)
        if (cell == kPending) cell = now;
    gAnyPending = false;
}

uint64_t shownSince(const RECT &r, uint64_t now) {
    RECT c = rectIntersect(r, RECT{0, 0, kWidth, kHeight});
    uint64_t since = 0;
    // The latest cell decides, and a change beside r in a shared cell counts too.
    if (!rectEmpty(c)) forCells(c, [&](uint64_t &cell) { since = std::max(since, cell == kPending ? now + 1 : cell); });
    return since;
}

} // namespace w16::screen
