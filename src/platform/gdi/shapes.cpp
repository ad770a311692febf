// Filled shapes and arcs: Rectangle, RoundRect, Ellipse, Arc, Pie, Polygon.
//
// Every shape is a rectangle with elliptic corners (none for Rectangle, all
// of it for Ellipse), sampled at pixel centres, right and bottom exclusive.
// The outline is the band between the pen's outer shape and the same shape
// shrunk by the pen width; the brush fills what lies inside the band.
#include <algorithm>
#include <cmath>
#include <vector>

#include "gdi/gdi_internal.h"
#include "gdi/printer.h"

namespace w16::gdi {
namespace {

constexpr double kPi = 3.14159265358979323846;

struct RoundShape {
    int l = 0, t = 0, r = 0, b = 0;
    double rx = 0, ry = 0; // corner radii

    bool empty() const { return r <= l || b <= t; }
    RoundShape shrunk(int w) const {
        RoundShape s{l + w, t + w, r - w, b - w, std::max(0.0, rx - w), std::max(0.0, ry - w)};
        return s;
    }
    // The pixels [x0, x1) of row y; false when the row is empty. Both halves
    // are mirrored so the shape is exactly symmetric.
    bool span(int y, int &x0, int &x1) const {
        if (empty() || y < t || y >= b) return false;
        int ym = std::min(y, t + b - 1 - y);
        double py = ym + 0.5;
        x0 = l;
        if (rx > 0 && ry > 0 && py < t + ry) {
            double dy = (t + ry - py) / ry;
            if (dy >= 1) return false;
            double hx = rx * std::sqrt(1 - dy * dy);
            x0 = int(std::ceil(l + rx - hx - 0.5 - 1e-9));
        }
        x1 = l + r - x0;
        return x0 < x1;
    }
};

RoundShape roundShape(int l, int t, int r, int b, int ew, int eh) {
    l = limited(l), t = limited(t), r = limited(r), b = limited(b);
    if (r < l) std::swap(l, r);
    if (b < t) std::swap(t, b);
    ew = std::min(std::abs(limited(ew)), r - l);
    eh = std::min(std::abs(limited(eh)), b - t);
    return RoundShape{l, t, r, b, ew / 2.0, eh / 2.0};
}

// An ellipse: corners as large as the box.
RoundShape ellipseShape(int l, int t, int r, int b) {
    RoundShape s = roundShape(l, t, r, b, 0, 0);
    s.rx = (s.r - s.l) / 2.0;
    s.ry = (s.b - s.t) / 2.0;
    return s;
}

// The pen's outer shape for a figure: inside the box for PS_INSIDEFRAME and
// thin pens, otherwise centred on the box's edge pixels.
RoundShape penOuter(const RoundShape &box, int w, bool insideFrame) {
    if (insideFrame || w == 1) return box;
    int lo = w / 2, hi = w - w / 2 - 1;
    RoundShape s{box.l - lo, box.t - lo, box.r + hi, box.b + hi, 0, 0};
    if (box.rx > 0) s.rx = box.rx + (lo + hi) / 2.0;
    if (box.ry > 0) s.ry = box.ry + (lo + hi) / 2.0;
    return s;
}

// Angle of a pixel centre about (cx, cy), counter-clockwise as seen on screen.
double angleOf(double cx, double cy, double x, double y) { return std::atan2(cy - y, x - cx); }

double ccwFrom(double from, double a) {
    double d = std::fmod(a - from, 2 * kPi);
    return d < 0 ? d + 2 * kPi : d;
}

// Which part of a figure is drawn: all, or the counter-clockwise sweep from
// the direction of one point to that of another.
struct Sweep {
    bool all = true;
    double cx = 0, cy = 0, from = 0, extent = 0;
    bool has(int x, int y) const {
        if (all) return true;
        return ccwFrom(from, angleOf(cx, cy, x + 0.5, y + 0.5)) <= extent + 1e-9;
    }
};

Sweep sweepOf(const RoundShape &s, int xs, int ys, int xe, int ye) {
    Sweep w;
    w.cx = (s.l + s.r) / 2.0;
    w.cy = (s.t + s.b) / 2.0;
    double a0 = angleOf(w.cx, w.cy, xs, ys), a1 = angleOf(w.cx, w.cy, xe, ye);
    w.from = a0;
    w.extent = ccwFrom(a0, a1);
    w.all = w.extent < 1e-9; // the same direction twice: the whole figure
    return w;
}

// The rows [top, bottom) of a shape that can show in the canvas.
void visibleRows(const Canvas &cv, int t, int b, int &top, int &bottom) {
    RECT c = cv.clip.bounds();
    top = std::max(t, c.top);
    bottom = std::min(b, c.bottom);
}

struct Figure {
    Canvas *cv;
    const LOGPEN *pen;
    Ink penInk, brushInk;
    int width = 1;
    bool insideFrame = false;
};

// The outline pixels of one row between outer and inner, in order.
template <class F> void ringRow(const RoundShape &outer, const RoundShape &inner, int y, F &&f) {
    int a, b, c, d;
    if (!outer.span(y, a, b)) return;
    if (!inner.span(y, c, d)) {
        f(a, b);
        return;
    }
    if (a < c) f(a, c);
    if (d < b) f(d, b);
}

// A one-pixel styled outline, walked round the figure so that the pattern runs
// along it: sorted by angle from the top-left corner, clockwise.
void styledRing(Figure &fg, const RoundShape &outer, const RoundShape &inner, const Sweep &sweep) {
    struct Dot {
        double key;
        int x, y;
    };
    std::vector<Dot> dots;
    double cx = (outer.l + outer.r) / 2.0, cy = (outer.t + outer.b) / 2.0;
    double start = angleOf(cx, cy, outer.l + 0.5, outer.t + 0.5);
    // The whole outline keeps the pattern's phase; a huge one is cut to the clip.
    int top = outer.t, bottom = outer.b;
    if (bottom - top > 8192) visibleRows(*fg.cv, outer.t, outer.b, top, bottom);
    for (int y = top; y < bottom; ++y)
        ringRow(outer, inner, y, [&](int x0, int x1) {
            for (int x = x0; x < x1; ++x)
                if (sweep.has(x, y)) dots.push_back({ccwFrom(angleOf(cx, cy, x + 0.5, y + 0.5), start), x, y});
        });
    // ccwFrom(a, start) grows clockwise from the corner.
    std::stable_sort(dots.begin(), dots.end(), [](const Dot &p, const Dot &q) { return p.key < q.key; });
    int step = 0;
    for (const Dot &d : dots) penDot(*fg.cv, fg.penInk, *fg.pen, d.x, d.y, step);
}

// Pixels [x0, x1) of row y that lie in the sweep.
void sweepSpan(Figure &fg, const Sweep &sweep, int y, int x0, int x1, const Ink &ink, int code) {
    if (sweep.all) {
        fg.cv->fillSpan(y, x0, x1, ink, code);
        return;
    }
    RECT c = fg.cv->clip.bounds();
    for (int x = std::max(x0, c.left); x < std::min(x1, c.right); ++x)
        if (sweep.has(x, y)) fg.cv->fillSpan(y, x, x + 1, ink, code);
}

void strokeRing(Figure &fg, const RoundShape &outer, const RoundShape &inner, const Sweep &sweep) {
    if (fg.penInk.none) return;
    bool styled = fg.width == 1 && fg.pen->lopnStyle >= PS_DASH && fg.pen->lopnStyle <= PS_DASHDOTDOT;
    if (styled) {
        styledRing(fg, outer, inner, sweep);
        return;
    }
    int code = fg.cv->dc->state.rop2, top, bottom;
    visibleRows(*fg.cv, outer.t, outer.b, top, bottom);
    for (int y = top; y < bottom; ++y)
        ringRow(outer, inner, y, [&](int x0, int x1) { sweepSpan(fg, sweep, y, x0, x1, fg.penInk, code); });
}

void fillInside(Figure &fg, const RoundShape &inside, const Sweep &sweep) {
    if (fg.brushInk.none) return;
    int code = fg.cv->dc->state.rop2, top, bottom;
    visibleRows(*fg.cv, inside.t, inside.b, top, bottom);
    for (int y = top; y < bottom; ++y) {
        int x0, x1;
        if (inside.span(y, x0, x1)) sweepSpan(fg, sweep, y, x0, x1, fg.brushInk, code);
    }
}

bool beginFigure(HDC hdc, Canvas &cv, Figure &fg, bool withBrush) {
    if (!openCanvas(hdc, cv)) return false;
    fg.cv = &cv;
    fg.pen = &currentPen(*cv.dc)->pen;
    fg.penInk = penInk(cv, *fg.pen);
    fg.width = fg.pen->lopnStyle == PS_NULL ? 0 : std::clamp(fg.pen->lopnWidth.x, 1, 64);
    fg.insideFrame = fg.pen->lopnStyle == PS_INSIDEFRAME;
    if (withBrush) fg.brushInk = brushInk(cv, cv.dc->state.brush);
    else fg.brushInk.none = true;
    return true;
}

RoundShape toSurface(const Canvas &cv, RoundShape s) {
    s.l += cv.offset.x;
    s.r += cv.offset.x;
    s.t += cv.offset.y;
    s.b += cv.offset.y;
    return s;
}

// A rectangle or an ellipse on a printer context; false for any other context.
bool printFigure(HDC hdc, const RoundShape &s, bool ellipse) {
    DC *dc = findDC(hdc);
    PrinterPage *page = dc ? printerPageOf(*dc) : nullptr;
    if (!page) return false;
    POINT o = logicalOffset(dc->state);
    const BrushObject *b = findAs<BrushObject>(dc->state.brush, Kind::Brush);
    COLORREF fill = b ? resolveColor(*dc, b->brush.lbColor) : RGB(255, 255, 255);
    bool filled = b && b->brush.lbStyle != BS_NULL;
    page->figure(RECT{s.l + o.x, s.t + o.y, s.r + o.x, s.b + o.y}, ellipse, resolvedPen(*dc), filled ? &fill : nullptr);
    return true;
}

// Rectangle, RoundRect and Ellipse (and Pie, with a sweep).
BOOL drawFigure(HDC hdc, RoundShape box, const Sweep *sweepIn, int xs, int ys, int xe, int ye) {
    Canvas cv;
    Figure fg;
    if (!beginFigure(hdc, cv, fg, true)) return findDC(hdc) != nullptr;
    box = toSurface(cv, box);
    Sweep sweep;
    if (sweepIn)
        sweep = sweepOf(box, limited(xs) + cv.offset.x, limited(ys) + cv.offset.y, limited(xe) + cv.offset.x,
                        limited(ye) + cv.offset.y);
    if (fg.width == 0) {
        // Without an outline the filled figure is one pixel smaller each way.
        RoundShape inside = box;
        inside.r -= 1;
        inside.b -= 1;
        fillInside(fg, inside, sweep);
    } else {
        RoundShape outer = penOuter(box, fg.width, fg.insideFrame);
        RoundShape inner = outer.shrunk(fg.width);
        fillInside(fg, inner, sweep);
        strokeRing(fg, outer, inner, sweep);
        if (sweepIn && !sweep.all) {
            // The two radii of a pie, from the centre to where the sweep meets the outline.
            POINT c{int(std::floor(sweep.cx)), int(std::floor(sweep.cy))};
            double rx = (outer.r - outer.l - 1) / 2.0, ry = (outer.b - outer.t - 1) / 2.0;
            for (double a : {sweep.from, sweep.from + sweep.extent}) {
                double dx = std::cos(a), dy = -std::sin(a);
                double k = 1 / std::sqrt((dx * dx) / (rx * rx) + (dy * dy) / (ry * ry));
                POINT e{int(std::lround(sweep.cx - 0.5 + dx * k)), int(std::lround(sweep.cy - 0.5 + dy * k))};
                int step = 0;
                penLine(cv, fg.penInk, *fg.pen, c, e, step);
            }
        }
    }
    cv.finish();
    return TRUE;
}

} // namespace
} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

BOOL Rectangle(HDC hdc, int l, int t, int r, int b) {
    return guarded<BOOL>(FALSE, [&] {
        RoundShape box = roundShape(l, t, r, b, 0, 0);
        return printFigure(hdc, box, false) || drawFigure(hdc, box, nullptr, 0, 0, 0, 0);
    });
}

BOOL RoundRect(HDC hdc, int l, int t, int r, int b, int ew, int eh) {
    return guarded<BOOL>(FALSE, [&] { return drawFigure(hdc, roundShape(l, t, r, b, ew, eh), nullptr, 0, 0, 0, 0); });
}

BOOL Ellipse(HDC hdc, int l, int t, int r, int b) {
    return guarded<BOOL>(FALSE, [&] {
        RoundShape box = ellipseShape(l, t, r, b);
        return printFigure(hdc, box, true) || drawFigure(hdc, box, nullptr, 0, 0, 0, 0);
    });
}

BOOL Pie(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return guarded<BOOL>(FALSE, [&] {
        Sweep marker;
        return drawFigure(hdc, ellipseShape(l, t, r, b), &marker, xs, ys, xe, ye);
    });
}

BOOL Arc(HDC hdc, int l, int t, int r, int b, int xs, int ys, int xe, int ye) {
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        DC *dc = findDC(hdc);
        if (PrinterPage *page = dc ? printerPageOf(*dc) : nullptr) {
            POINT o = logicalOffset(dc->state);
            RoundShape box = ellipseShape(l + o.x, t + o.y, r + o.x, b + o.y);
            Sweep sweep = sweepOf(box, limited(xs) + o.x, limited(ys) + o.y, limited(xe) + o.x, limited(ye) + o.y);
            page->arc(RECT{box.l, box.t, box.r, box.b}, sweep.from, sweep.all ? 2 * kPi : sweep.extent,
                      resolvedPen(*dc));
            return TRUE;
        }
        Canvas cv;
        Figure fg;
        if (!beginFigure(hdc, cv, fg, false)) return findDC(hdc) != nullptr;
        if (fg.width == 0) return TRUE;
        RoundShape box = toSurface(cv, ellipseShape(l, t, r, b));
        Sweep sweep = sweepOf(box, limited(xs) + cv.offset.x, limited(ys) + cv.offset.y, limited(xe) + cv.offset.x,
                              limited(ye) + cv.offset.y);
        RoundShape outer = penOuter(box, fg.width, fg.insideFrame);
        strokeRing(fg, outer, outer.shrunk(fg.width), sweep);
        cv.finish();
        return TRUE;
    });
}

BOOL Polygon(HDC hdc, const POINT *pts, int n) {
    if (!pts || n < 2) return FALSE;
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        Canvas cv;
        Figure fg;
        if (!beginFigure(hdc, cv, fg, true)) return findDC(hdc) != nullptr;
        std::vector<POINT> p(pts, pts + n);
        for (POINT &q : p) q = POINT{limited(q.x) + cv.offset.x, limited(q.y) + cv.offset.y};
        int top = p[0].y, bottom = p[0].y;
        for (const POINT &q : p) {
            top = std::min(top, q.y);
            bottom = std::max(bottom, q.y);
        }
        visibleRows(cv, top, bottom, top, bottom);
        // Interior by the alternate rule, sampled at pixel centres.
        if (!fg.brushInk.none) {
            int code = cv.dc->state.rop2;
            std::vector<double> xs;
            for (int y = top; y < bottom; ++y) {
                double sy = y + 0.5;
                xs.clear();
                for (int i = 0; i < n; ++i) {
                    POINT a = p[size_t(i)], b = p[size_t((i + 1) % n)];
                    if ((a.y <= sy) == (b.y <= sy)) continue;
                    xs.push_back(a.x + (sy - a.y) * (b.x - a.x) / double(b.y - a.y));
                }
                std::sort(xs.begin(), xs.end());
                for (size_t i = 0; i + 1 < xs.size(); i += 2) {
                    int x0 = int(std::ceil(xs[i] - 0.5)), x1 = int(std::ceil(xs[i + 1] - 0.5));
                    cv.fillSpan(y, x0, x1, fg.brushInk, code);
                }
            }
        }
        int step = 0;
        for (int i = 0; i < n; ++i) penLine(cv, fg.penInk, *fg.pen, p[size_t(i)], p[size_t((i + 1) % n)], step);
        cv.finish();
        return TRUE;
    });
}

} // extern "C"
