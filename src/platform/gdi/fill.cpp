// Rectangle fills, flood fill and single pixels.
#include <algorithm>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gdi/printer.h"

namespace w16::gdi {
namespace {

// The result is in surface coordinates but not yet cut to the clip; the canvas does that while
// painting.
RECT toSurface(const Canvas &cv, const RECT &given) {
    RECT r = limited(given);
    return RECT{r.left + cv.offset.x, r.top + cv.offset.y, r.right + cv.offset.x, r.bottom + cv.offset.y};
}

// The pixels connected to (x, y), four ways, that pass inside(): a set of spans.
template <class F> std::vector<RECT> floodSpans(const Canvas &cv, int x, int y, F &&inside) {
    // Only collects spans and paints nothing, so inside() sees the untouched surface throughout.
    // Painting along the way could change its answers.
    std::vector<RECT> spans;
    RECT area = cv.clip.bounds();
    int w = area.right - area.left, h = area.bottom - area.top;
    // One byte for each pixel of the clip's bounding box, set once the pixel belongs to a span.
    std::vector<uint8_t> seen(size_t(w) * size_t(h), 0);
    auto ok = [&](int px, int py) {
        // The bounds test has to come first, as it protects the index into `seen`. With an area
        // starting at (10, 20) and 100 wide, pixel (12, 21) has index 1 * 100 + 2 = 102.
        if (px < area.left || py < area.top || px >= area.right || py >= area.bottom) return false;
        size_t i = size_t(py - area.top) * w + (px - area.left);
        return !seen[i] && cv.visible(px, py) && inside(px, py);
    };
    std::vector<POINT> stack{{x, y}};
    while (!stack.empty()) {
        POINT p = stack.back();
        stack.pop_back();
        // Neighbours are pushed pixel by pixel, so a point may have been taken into a span since
        // it was pushed. Such points drop out here.
        if (!ok(p.x, p.y)) continue;
        int a = p.x, b = p.x;
        while (ok(a - 1, p.y)) --a;
        while (ok(b + 1, p.y)) ++b;
        // Marked before the rows above and below are searched, so no pixel lands in two spans.
        for (int i = a; i <= b; ++i) seen[size_t(p.y - area.top) * w + (i - area.left)] = 1;
        spans.push_back(RECT{a, p.y, b + 1, p.y + 1});
        for (int ny : {p.y - 1, p.y + 1})
            for (int i = a; i <= b; ++i)
                if (ok(i, ny)) stack.push_back(POINT{i, ny});
    }
    return spans;
}

// A fill on a printer context goes to its page as a rectangle of the brush's
// colour with no outline; false for any other context.
bool printFill(HDC hdc, const RECT &r, HBRUSH hbr) {
    // True means the fill is dealt with, even if nothing was printed, and the caller must not go
    // on to open a canvas.
    DC *dc = findDC(hdc);
    PrinterPage *page = dc ? printerPageOf(*dc) : nullptr;
    if (!page) return false;
    const BrushObject *b = findAs<BrushObject>(hbr, Kind::Brush);
    if (!b) b = findAs<BrushObject>(stockObject(WHITE_BRUSH), Kind::Brush);
    if (b->brush.lbStyle == BS_NULL || rectEmpty(r)) return true;
    POINT o = logicalOffset(dc->state);
    COLORREF fill = resolveColor(*dc, b->brush.lbColor);
    LOGPEN none{};
    none.lopnStyle = PS_NULL;
    // a figure without an outline is one pixel smaller each way than its box
    page->figure(RECT{r.left + o.x, r.top + o.y, r.right + o.x + 1, r.bottom + o.y + 1}, false, none, &fill);
    return true;
}

} // namespace
} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

int FillRect(HDC hdc, LPCRECT lprc, HBRUSH hbr) {
    if (!lprc) return 0;
    return guarded<int>(0, [&] {
        if (printFill(hdc, *lprc, hbr)) return 1;
        Canvas cv;
        // A context that exists but can't be drawn on, such as that of a window with no draw
        // target, still counts as success; just a bad handle returns 0.
        if (!openCanvas(hdc, cv)) return findDC(hdc) ? 1 : 0;
        cv.fillRect(toSurface(cv, *lprc), brushInk(cv, hbr), R2_COPYPEN);
        cv.finish();
        return 1;
    });
}

int FrameRect(HDC hdc, LPCRECT lprc, HBRUSH hbr) {
    if (!lprc) return 0;
    return guarded<int>(0, [&] {
        Canvas cv;
        if (!openCanvas(hdc, cv)) return findDC(hdc) ? 1 : 0;
        RECT r = toSurface(cv, *lprc);
        if (rectEmpty(r)) return 1;
        // One ink serves all four sides, so a pattern runs on around the corners.
        Ink ink = brushInk(cv, hbr);
        cv.fillRect(RECT{r.left, r.top, r.right, r.top + 1}, ink, R2_COPYPEN);
        // A frame one pixel high has its top and bottom in the same row, which is already painted.
        if (r.bottom - r.top > 1) cv.fillRect(RECT{r.left, r.bottom - 1, r.right, r.bottom}, ink, R2_COPYPEN);
        // The sides leave out the rows of the top and bottom edges, and come out empty for a
        // height of 2 or less.
        cv.fillRect(RECT{r.left, r.top + 1, r.left + 1, r.bottom - 1}, ink, R2_COPYPEN);
        if (r.right - r.left > 1) cv.fillRect(RECT{r.right - 1, r.top + 1, r.right, r.bottom - 1}, ink, R2_COPYPEN);
        cv.finish();
        return 1;
    });
}

void InvertRect(HDC hdc, LPCRECT lprc) {
    if (!lprc) return;
    guarded<int>(0, [&] {
        Canvas cv;
        if (!openCanvas(hdc, cv)) return 0;
        // R2_NOT depends on the old pixel alone, so a default ink will do.
        cv.fillRect(toSurface(cv, *lprc), Ink{}, R2_NOT);
        cv.finish();
        return 0;
    });
}

void DrawFocusRect(HDC hdc, LPCRECT lprc) {
    if (!lprc) return;
    guarded<int>(0, [&] {
        Canvas cv;
        if (!openCanvas(hdc, cv)) return 0;
        RECT r = toSurface(cv, *lprc);
        if (rectEmpty(r)) return 0;
        // Every other pixel of the frame inverted, so a second call takes it off.
        auto dot = [&](int x, int y) {
            // The dots follow surface coordinates, not the rectangle's corner. The second call has
            // to hit the same pixels, so the rectangle and the context's origin must be the same
            // as before.
            if (((x + y) & 1) == 0) cv.plot(x, y, kWhitePixel, R2_XORPEN);
        };
        for (int x = r.left; x < r.right; ++x) {
            dot(x, r.top);
            // Without this test a frame one pixel high would be inverted twice and vanish. The
            // loop below does the same for a width of one, and skips the corners already done
            // here.
            if (r.bottom - 1 > r.top) dot(x, r.bottom - 1);
        }
        for (int y = r.top + 1; y < r.bottom - 1; ++y) {
            dot(r.left, y);
            if (r.right - 1 > r.left) dot(r.right - 1, y);
        }
        cv.finish();
        return 0;
    });
}

BOOL ExtFloodFill(HDC hdc, int x, int y, COLORREF c, UINT type) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        Canvas cv;
        if (!openCanvas(hdc, cv)) return FALSE;
        int sx = limited(x) + cv.offset.x, sy = limited(y) + cv.offset.y;
        if (!cv.visible(sx, sy)) return FALSE;
        // Converted to the surface's own pixel form, so it can be compared directly with what is
        // stored there.
        uint32_t target = cv.pixelFor(c);
        const Surface &s = cv.surface;
        std::vector<RECT> spans;
        if (type == FLOODFILLSURFACE) {
            // Here `c` is the colour to replace, so the starting pixel must have it.
            if (s.get(sx, sy) != target) return FALSE;
            spans = floodSpans(cv, sx, sy, [&](int px, int py) { return s.get(px, py) == target; });
        } else {
            // Here `c` is the border, and a start on the border has nothing to fill. Types other
            // than FLOODFILLSURFACE are handled this way too.
            if (s.get(sx, sy) == target) return FALSE;
            spans = floodSpans(cv, sx, sy, [&](int px, int py) { return s.get(px, py) != target; });
        }
        Ink ink = brushInk(cv, cv.dc->state.brush);
        // The spans are complete by now, so painting them can't disturb the search, even if the
        // brush uses the colour being searched for.
        for (const RECT &r : spans) cv.fillSpan(r.top, r.left, r.right, ink, R2_COPYPEN);
        cv.finish();
        return TRUE;
    });
}

BOOL FloodFill(HDC hdc, int x, int y, COLORREF c) { return ExtFloodFill(hdc, x, y, c, FLOODFILLBORDER); }

COLORREF GetPixel(HDC hdc, int x, int y) {
    return guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
        Canvas cv;
        if (!openCanvas(hdc, cv)) return CLR_INVALID;
        int sx = limited(x) + cv.offset.x, sy = limited(y) + cv.offset.y;
        // A pixel that is covered or clipped can't be read, even if the surface holds a value
        // there.
        if (!cv.visible(sx, sy)) return CLR_INVALID;
        return colorOf(cv.surface.get(sx, sy));
    });
}

COLORREF SetPixel(HDC hdc, int x, int y, COLORREF c) {
    return guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
        Canvas cv;
        if (!openCanvas(hdc, cv)) return CLR_INVALID;
        int sx = limited(x) + cv.offset.x, sy = limited(y) + cv.offset.y;
        if (!cv.visible(sx, sy)) return CLR_INVALID;
        uint32_t p = cv.pixelFor(c);
        cv.plot(sx, sy, p, R2_COPYPEN);
        cv.finish();
        // Returns the colour as converted for the surface, which may differ from the one asked
        // for, as on a monochrome bitmap.
        return colorOf(p);
    });
}

COLORREF GetNearestColor(HDC hdc, COLORREF c) {
    return guarded<COLORREF>(CLR_INVALID, [&]() -> COLORREF {
        Canvas cv;
        if (!openCanvas(hdc, cv)) {
            DC *dc = findDC(hdc);
            // Without a surface to convert for, a palette index is still resolved; just a bad
            // handle gives CLR_INVALID.
            return dc ? resolveColor(*dc, c) : CLR_INVALID;
        }
        return colorOf(cv.pixelFor(c));
    });
}

} // extern "C"
