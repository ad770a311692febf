// A set of pixels made of non-overlapping rectangles (right and bottom exclusive).
#pragma once

#include <vector>

#include "win16.h"

namespace w16 {

struct Region {
    std::vector<RECT> rects;

    static Region of(const RECT &r);
    bool empty() const { return rects.empty(); }
    RECT bounds() const;
    bool contains(int x, int y) const;
    void unite(const RECT &r);
    void unite(const Region &other);
    void subtract(const RECT &r);
    void subtract(const Region &other);
    void intersect(const RECT &r);
    void intersect(const Region &other);
    void offset(int dx, int dy);
};

bool rectEmpty(const RECT &r);
RECT rectIntersect(const RECT &a, const RECT &b);

} // namespace w16
