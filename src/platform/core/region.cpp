/*
 * Does set arithmetic on pixel areas kept as lists of rectangles. Everything rests on
 * rectIntersect, which turns a miss into the zero rectangle, and on cutAway, which splits a
 * rectangle around a hole. Empty rectangles are dropped on the way in, so an empty list is the one
 * form of an empty region. Neighbouring pieces are not merged, so a list can grow with repeated
 * cuts.
 */
#include "core/region.h"

#include <algorithm>

namespace w16 {

bool rectEmpty(const RECT &r) { return r.right <= r.left || r.bottom <= r.top; }

RECT rectIntersect(const RECT &a, const RECT &b) {
    RECT r{std::max(a.left, b.left), std::max(a.top, b.top), std::min(a.right, b.right), std::min(a.bottom, b.bottom)};
    if (rectEmpty(r)) r = RECT{0, 0, 0, 0};
    return r;
}

Region Region::of(const RECT &r) {
    Region g;
    if (!rectEmpty(r)) g.rects.push_back(r);
    return g;
}

RECT Region::bounds() const {
    if (rects.empty()) return RECT{0, 0, 0, 0};
    RECT b = rects.front();
    for (const RECT &r : rects) {
        b.left = std::min(b.left, r.left);
        b.top = std::min(b.top, r.top);
        b.right = std::max(b.right, r.right);
        b.bottom = std::max(b.bottom, r.bottom);
    }
    return b;
}

bool Region::contains(int x, int y) const {
    for (const RECT &r : rects)
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return true;
    return false;
}

// Pieces of r that lie outside cut, appended to out.
static void cutAway(const RECT &r, const RECT &cut, std::vector<RECT> &out) {
    RECT i = rectIntersect(r, cut);
    if (rectEmpty(i)) {
        out.push_back(r);
        return;
    }
    // Full-width strips above and below the hole, then side pieces only as tall as the hole, so
    // none overlap. Cutting 4,4,6,6 from 0,0,10,10 leaves areas 40 + 40 + 8 + 8 = 96.
    if (r.top < i.top) out.push_back(RECT{r.left, r.top, r.right, i.top});
    if (i.bottom < r.bottom) out.push_back(RECT{r.left, i.bottom, r.right, r.bottom});
    if (r.left < i.left) out.push_back(RECT{r.left, i.top, i.left, i.bottom});
    if (i.right < r.right) out.push_back(RECT{i.right, i.top, r.right, i.bottom});
}

void Region::subtract(const RECT &cut) {
    if (rectEmpty(cut)) return;
    std::vector<RECT> out;
    out.reserve(rects.size() + 4);
    for (const RECT &r : rects) cutAway(r, cut, out);
    rects.swap(out);
}

void Region::subtract(const Region &other) {
    for (const RECT &r : other.rects) subtract(r);
}

void Region::unite(const RECT &r) {
    if (rectEmpty(r)) return;
    // Only the part of r not yet covered is added; appending r whole would break the rule that
    // rectangles do not overlap.
    Region piece = Region::of(r);
    for (const RECT &mine : rects) piece.subtract(mine);
    rects.insert(rects.end(), piece.rects.begin(), piece.rects.end());
}

void Region::unite(const Region &other) {
    for (const RECT &r : other.rects) unite(r);
}

void Region::intersect(const RECT &clip) {
    std::vector<RECT> out;
    for (const RECT &r : rects) {
        RECT i = rectIntersect(r, clip);
        if (!rectEmpty(i)) out.push_back(i);
    }
    rects.swap(out);
}

void Region::intersect(const Region &other) {
    std::vector<RECT> out;
    // Pairs cannot overlap each other, as neither list overlaps within itself.
    for (const RECT &a : rects)
        for (const RECT &b : other.rects) {
            RECT i = rectIntersect(a, b);
            if (!rectEmpty(i)) out.push_back(i);
        }
    rects.swap(out);
}

void Region::offset(int dx, int dy) {
    for (RECT &r : rects) {
        r.left += dx;
        r.right += dx;
        r.top += dy;
        r.bottom += dy;
    }
}

} // namespace w16
