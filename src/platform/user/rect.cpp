// Rectangle helpers (right and bottom exclusive).
#include <algorithm>

#include "win16.h"

extern "C" {

// All four edges are assigned in one step, and a null target is ignored, which SetRectEmpty relies
// on too.
void SetRect(LPRECT r, int left, int top, int right, int bottom) {
    if (r) *r = RECT{left, top, right, bottom};
}
void SetRectEmpty(LPRECT r) { SetRect(r, 0, 0, 0, 0); }
void CopyRect(LPRECT dst, LPCRECT src) {
    if (dst && src) *dst = *src;
}
// Negative amounts shrink the rectangle. Shrinking past its middle leaves right below left, which
// IsRectEmpty reports as empty.
void InflateRect(LPRECT r, int dx, int dy) {
    if (!r) return;
    r->left -= dx;
    r->right += dx;
    r->top -= dy;
    r->bottom += dy;
}
void OffsetRect(LPRECT r, int dx, int dy) {
    if (!r) return;
    r->left += dx;
    r->right += dx;
    r->top += dy;
    r->bottom += dy;
}
BOOL IsRectEmpty(LPCRECT r) { return !r || r->right <= r->left || r->bottom <= r->top; }
BOOL IntersectRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    RECT r{std::max(a->left, b->left), std::max(a->top, b->top), std::min(a->right, b->right),
           std::min(a->bottom, b->bottom)};
    // Rectangles that do not overlap give crossed edges: spans 0 to 10 and 20 to 30 yield left 20
    // and right 10. Those become all zeros so callers never see an inside-out result.
    if (IsRectEmpty(&r)) r = RECT{0, 0, 0, 0};
    *dst = r;
    return !IsRectEmpty(&r);
}
BOOL UnionRect(LPRECT dst, LPCRECT a, LPCRECT b) {
    // An empty operand is left out, since taking the minimum with a rectangle of zeros would
    // stretch the union to the origin.
    if (IsRectEmpty(a)) *dst = IsRectEmpty(b) ? RECT{0, 0, 0, 0} : *b;
    else if (IsRectEmpty(b)) *dst = *a;
    else
        *dst = RECT{std::min(a->left, b->left), std::min(a->top, b->top), std::max(a->right, b->right),
                    std::max(a->bottom, b->bottom)};
    return !IsRectEmpty(dst);
}
BOOL EqualRect(LPCRECT a, LPCRECT b) {
    return a->left == b->left && a->top == b->top && a->right == b->right && a->bottom == b->bottom;
}
BOOL PtInRect(LPCRECT r, POINT pt) {
    return r && pt.x >= r->left && pt.x < r->right && pt.y >= r->top && pt.y < r->bottom;
}

} // extern "C"
