// Pens and lines: CreatePen, styled and wide lines, MoveTo/LineTo, Polyline.
#include <algorithm>
#include <cstdlib>
#include <map>

#include "gdi/gdi_internal.h"
#include "gdi/printer.h"

namespace w16::gdi {
namespace {

// Dash patterns as alternating on and off runs, in pixels.
struct Dashes {
    // Even entries are drawn and odd ones are gaps; period is their sum, as in 9 + 6 + 3 + 6 = 24.
    int runs[6];
    int count;
    int period;
};
const Dashes kDash{{18, 6}, 2, 24};
const Dashes kDot{{3, 3}, 2, 6};
const Dashes kDashDot{{9, 6, 3, 6}, 4, 24};
const Dashes kDashDotDot{{9, 3, 3, 3, 3, 3}, 6, 24};

// Null means the style has no gaps, which penStyleOn takes as drawn at every step.
const Dashes *dashesOf(UINT style) {
    switch (style) {
    case PS_DASH: return &kDash;
    case PS_DOT: return &kDot;
    case PS_DASHDOT: return &kDashDot;
    case PS_DASHDOTDOT: return &kDashDotDot;
    default: return nullptr;
    }
}

int penWidth(const LOGPEN &pen) { return std::clamp(pen.lopnWidth.x, 1, 64); }

// The points of the line from a to b, b left out.
template <class F> void walkLine(POINT a, POINT b, F &&f) {
    // Bresenham's method: err weighs the two axes, and one pass may step in x, y or both. From (0,
    // 0) to (3, 1) err starts at 2 and the points are (0, 0), (1, 0) and (2, 1). Equal ends give
    // no points.
    int dx = std::abs(b.x - a.x), dy = std::abs(b.y - a.y);
    int sx = a.x < b.x ? 1 : -1, sy = a.y < b.y ? 1 : -1;
    int err = dx - dy;
    int x = a.x, y = a.y;
    while (x != b.x || y != b.y) {
        f(x, y);
        int e2 = 2 * err;
        if (e2 > -dy) {
            err -= dy;
            x += sx;
        }
        if (e2 < dx) {
            err += dx;
            y += sy;
        }
    }
}

} // namespace

// The colour is resolved in a copy, so the pen object keeps its palette reference for later use
// under another palette.
LOGPEN resolvedPen(const DC &dc) {
    LOGPEN pen = currentPen(dc)->pen;
    pen.lopnColor = resolveColor(dc, pen.lopnColor);
    return pen;
}

// False means the context has no printer page, and the caller then draws on a canvas instead.
bool printPolyline(const DC &dc, const POINT *pts, int n) {
    PrinterPage *page = printerPageOf(dc);
    if (!page) return false;
    POINT o = logicalOffset(dc.state);
    std::vector<POINT> device(pts, pts + n);
    for (POINT &p : device) p = POINT{limited(p.x) + o.x, limited(p.y) + o.y};
    page->polyline(device.data(), n, resolvedPen(dc));
    return true;
}

bool penStyleOn(UINT style, int step) {
    const Dashes *d = dashesOf(style);
    if (!d) return true;
    // For PS_DASHDOT at step 40, t is 16; taking off 9 and 6 leaves 1, inside the third run, so
    // the pixel is drawn.
    int t = step % d->period;
    for (int i = 0; i < d->count; ++i) {
        if (t < d->runs[i]) return (i & 1) == 0;
        t -= d->runs[i];
    }
    return true;
}

Ink penInk(const Canvas &cv, const LOGPEN &pen) {
    Ink ink;
    if (pen.lopnStyle == PS_NULL) ink.none = true;
    else ink.pixel = cv.pixelFor(pen.lopnColor);
    return ink;
}

void penDot(Canvas &cv, const Ink &ink, const LOGPEN &pen, int x, int y, int &styleStep) {
    // The step advances for gaps too, even when they are left transparent, so the pattern keeps
    // its place.
    bool on = penStyleOn(pen.lopnStyle, styleStep++);
    int code = cv.dc->state.rop2;
    if (on) cv.plot(x, y, ink.pixel, code);
    else if (cv.dc->state.bkMode == OPAQUE) cv.plot(x, y, cv.bkPixel(), code); // gaps in the background colour
}

void penLine(Canvas &cv, const Ink &ink, const LOGPEN &pen, POINT a, POINT b, int &styleStep) {
    if (ink.none) return;
    int w = penWidth(pen);
    if (w == 1) {
        walkLine(a, b, [&](int x, int y) { penDot(cv, ink, pen, x, y, styleStep); });
        return;
    }
    // A wide line is a square nib swept along the line, always solid; each
    // pixel is drawn once so that XOR modes stay exact.
    std::map<int, std::pair<int, int>> rows;
    // With width 3, lo is 1 and a point at x = 10 covers 9 up to but not including 12.
    // Neighbouring points overlap or touch, so one span a row holds the whole sweep.
    int lo = w / 2;
    walkLine(a, b, [&](int x, int y) {
        for (int yy = y - lo; yy < y - lo + w; ++yy) {
            auto it = rows.find(yy);
            if (it == rows.end()) rows.emplace(yy, std::make_pair(x - lo, x - lo + w));
            else {
                it->second.first = std::min(it->second.first, x - lo);
                it->second.second = std::max(it->second.second, x - lo + w);
            }
        }
    });
    for (const auto &[y, span] : rows) cv.fillSpan(y, span.first, span.second, ink, cv.dc->state.rop2);
}

} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

HPEN CreatePen(int style, int width, COLORREF c) {
    if (style < PS_SOLID || style > PS_INSIDEFRAME) return nullptr;
    return guarded<HPEN>(nullptr, [&] {
        auto p = std::make_unique<PenObject>();
        // A width of zero or less is stored as 1.
        p->pen = LOGPEN{UINT(style), POINT{std::max(width, 1), 0}, c};
        return static_cast<HPEN>(addObject(std::move(p)));
    });
}

HPEN CreatePenIndirect(const LOGPEN *lp) {
    return lp ? CreatePen(int(lp->lopnStyle), lp->lopnWidth.x, lp->lopnColor) : nullptr;
}

DWORD MoveTo(HDC hdc, int x, int y) {
    DC *dc = findDC(hdc);
    if (!dc) return 0;
    POINT old = dc->state.pos;
    dc->state.pos = POINT{x, y};
    // A new starting point begins the pattern afresh, while successive LineTo calls carry it on.
    dc->styleStep = 0;
    return DWORD(MAKELONG(old.x, old.y));
}

DWORD GetCurrentPosition(HDC hdc) {
    DC *dc = findDC(hdc);
    return dc ? DWORD(MAKELONG(dc->state.pos.x, dc->state.pos.y)) : 0;
}

BOOL LineTo(HDC hdc, int x, int y) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        DC *dc = findDC(hdc);
        if (!dc) return FALSE;
        POINT from = dc->state.pos;
        // The position moves before anything is drawn, so it advances even when no canvas can be
        // opened.
        dc->state.pos = POINT{x, y};
        POINT ends[2] = {from, POINT{x, y}};
        if (printPolyline(*dc, ends, 2)) return TRUE;
        Canvas cv;
        if (!openCanvas(hdc, cv)) return TRUE;
        const LOGPEN &pen = currentPen(*dc)->pen;
        Ink ink = penInk(cv, pen);
        POINT a{limited(from.x) + cv.offset.x, limited(from.y) + cv.offset.y};
        POINT b{limited(x) + cv.offset.x, limited(y) + cv.offset.y};
        penLine(cv, ink, pen, a, b, dc->styleStep);
        cv.finish();
        return TRUE;
    });
}

BOOL Polyline(HDC hdc, const POINT *pts, int n) {
    if (!pts || n < 2) return FALSE;
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (DC *dc = findDC(hdc); dc && printPolyline(*dc, pts, n)) return TRUE;
        Canvas cv;
        // A valid context with nowhere to draw still succeeds; only a stale handle gives FALSE.
        if (!openCanvas(hdc, cv)) return findDC(hdc) != nullptr;
        const LOGPEN &pen = currentPen(*cv.dc)->pen;
        Ink ink = penInk(cv, pen);
        // A local step starts each polyline at the head of the pattern and leaves LineTo's place
        // in the context untouched.
        int step = 0;
        for (int i = 1; i < n; ++i) {
            POINT a{limited(pts[i - 1].x) + cv.offset.x, limited(pts[i - 1].y) + cv.offset.y};
            POINT b{limited(pts[i].x) + cv.offset.x, limited(pts[i].y) + cv.offset.y};
            // Each segment omits its end, which the next one draws as its start, so one-pixel
            // joints are not plotted twice under XOR; the last point stays undrawn.
            penLine(cv, ink, pen, a, b, step);
        }
        cv.finish();
        return TRUE;
    });
}

} // extern "C"
