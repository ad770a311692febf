// Rectangle regions and the clip of a context (device coordinates), which is
// applied on top of the window's visible part or the bitmap's bounds.
#include "gdi/gdi_internal.h"

namespace w16::gdi {
namespace {

// Creates and combines rectangle regions and keeps a context's clip. Region objects live behind
// handles, and selecting one puts its region into the context's state, where later calls cut it
// down in place. The two queries at the end instead ask a freshly opened canvas, so they see the
// clip in surface coordinates and convert with its offset. Calls that change or measure a region
// answer with its type.
constexpr int kFar = 1 << 20; // beyond any surface: "no clip" as a rectangle

// Simple when the pieces fill their bounds (they never overlap), however
// many pieces the region is kept in.
int regionType(const Region &r) {
    if (r.empty()) return NULLREGION;
    // 64 bits are needed: the "no clip" rectangle is 2^21 on a side, so its area is 2^42.
    auto area = [](const RECT &a) { return int64_t{a.right - a.left} * (a.bottom - a.top); };
    int64_t filled = 0;
    for (const RECT &piece : r.rects) filled += area(piece);
    // Two 10 by 10 pieces side by side fill their 20 by 10 bounds (200 = 200), so they are simple;
    // three in an L fill 300 of 400 and are complex.
    return filled == area(r.bounds()) ? SIMPLEREGION : COMPLEXREGION;
}

RECT toDevice(const DC &dc, int l, int t, int r, int b) {
    // Limiting comes before the offset is added, so that extreme arguments cannot overflow the
    // sums.
    l = limited(l), t = limited(t), r = limited(r), b = limited(b);
    POINT o = logicalOffset(dc.state);
    return RECT{l + o.x, t + o.y, r + o.x, b + o.y};
}

// Without a clip the stored region means nothing, so cutting it needs a huge rectangle to start
// from.
Region &clipOf(DC &dc) {
    if (!dc.state.hasClip) {
        dc.state.clip = Region::of(RECT{-kFar, -kFar, kFar, kFar});
        dc.state.hasClip = true;
    }
    return dc.state.clip;
}

} // namespace
} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

HRGN CreateRectRgn(int l, int t, int r, int b) {
    return guarded<HRGN>(nullptr, [&] {
        auto rgn = std::make_unique<RegionObject>();
        l = limited(l), t = limited(t), r = limited(r), b = limited(b);
        // Corners may come in either order: 10 to 2 becomes 2 to 10.
        if (r < l) std::swap(l, r);
        if (b < t) std::swap(t, b);
        rgn->region = Region::of(RECT{l, t, r, b});
        return static_cast<HRGN>(addObject(std::move(rgn)));
    });
}

HRGN CreateRectRgnIndirect(LPCRECT lprc) {
    return lprc ? CreateRectRgn(lprc->left, lprc->top, lprc->right, lprc->bottom) : nullptr;
}

int CombineRgn(HRGN dest, HRGN src1, HRGN src2, int mode) {
    return guarded<int>(ERROR, [&]() -> int {
        RegionObject *to = findAs<RegionObject>(dest, Kind::Region);
        const RegionObject *a = findAs<RegionObject>(src1, Kind::Region);
        // A copy never looks up src2, so that handle may be null.
        const RegionObject *b = mode == RGN_COPY ? a : findAs<RegionObject>(src2, Kind::Region);
        if (!to || !a || !b) return ERROR;
        // Working on a copy lets dest be one of the sources, and leaves it untouched when the mode
        // is unknown.
        Region r = a->region;
        switch (mode) {
        case RGN_AND: r.intersect(b->region); break;
        case RGN_OR: r.unite(b->region); break;
        case RGN_XOR: {
            Region both = a->region;
            // The union less the overlap: 0 to 10 with 5 to 15 leaves 0 to 5 and 10 to 15.
            both.intersect(b->region);
            r.unite(b->region);
            r.subtract(both);
            break;
        }
        case RGN_DIFF: r.subtract(b->region); break;
        case RGN_COPY: break;
        default: return ERROR;
        }
        to->region = std::move(r);
        return regionType(to->region);
    });
}

int GetRgnBox(HRGN hrgn, LPRECT lprc) {
    const RegionObject *rgn = findAs<RegionObject>(hrgn, Kind::Region);
    if (!rgn || !lprc) return ERROR;
    *lprc = rgn->region.bounds();
    return regionType(rgn->region);
}

int SelectClipRgn(HDC hdc, HRGN hrgn) {
    DC *dc = findDC(hdc);
    if (!dc) return ERROR;
    return guarded<int>(ERROR, [&]() -> int {
        if (!hrgn) {
            dc->state.hasClip = false;
            dc->state.clip = Region{};
            return SIMPLEREGION;
        }
        const RegionObject *rgn = findAs<RegionObject>(hrgn, Kind::Region);
        if (!rgn) return ERROR;
        // Taken as device coordinates, with no logical offset; an empty region still counts as a
        // clip and shuts out all drawing.
        dc->state.clip = rgn->region;
        dc->state.hasClip = true;
        return regionType(dc->state.clip);
    });
}

int IntersectClipRect(HDC hdc, int l, int t, int r, int b) {
    DC *dc = findDC(hdc);
    if (!dc) return ERROR;
    return guarded<int>(ERROR, [&] {
        Region &clip = clipOf(*dc);
        clip.intersect(toDevice(*dc, l, t, r, b));
        return regionType(clip);
    });
}

int ExcludeClipRect(HDC hdc, int l, int t, int r, int b) {
    DC *dc = findDC(hdc);
    if (!dc) return ERROR;
    return guarded<int>(ERROR, [&] {
        Region &clip = clipOf(*dc);
        clip.subtract(toDevice(*dc, l, t, r, b));
        return regionType(clip);
    });
}

int GetClipBox(HDC hdc, LPRECT lprc) {
    if (!lprc) return ERROR;
    return guarded<int>(ERROR, [&]() -> int {
        Canvas cv;
        if (!openCanvas(hdc, cv)) {
            *lprc = RECT{0, 0, 0, 0};
            // A live context that draws nowhere has an empty box; only an unknown handle is an
            // error.
            return findDC(hdc) ? NULLREGION : ERROR;
        }
        RECT b = cv.clip.bounds();
        // Back to logical coordinates: with an offset of 100, surface 120 to 200 reads 20 to 100.
        if (!cv.clip.empty())
            b = RECT{b.left - cv.offset.x, b.top - cv.offset.y, b.right - cv.offset.x, b.bottom - cv.offset.y};
        *lprc = b;
        return regionType(cv.clip);
    });
}

BOOL PtVisible(HDC hdc, int x, int y) {
    return guarded<BOOL>(FALSE, [&] {
        Canvas cv;
        return openCanvas(hdc, cv) && cv.visible(limited(x) + cv.offset.x, limited(y) + cv.offset.y);
    });
}

} // extern "C"
