// Brushes: solid, hatched, pattern and hollow, and their ink on a canvas.
#include <algorithm>

#include "gdi/gdi_internal.h"

namespace w16::gdi {
namespace {

// Whether pixel (x, y) of an 8 by 8 hatch cell lies on the hatch.
bool onHatch(int style, int x, int y) {
    // Rows count downward, so x == y runs from top left to bottom right. A diagonal that leaves
    // the cell at (7, 7) goes on at (0, 0) of the next one, which keeps the lines unbroken across
    // tiles. An unknown style gives a cell with no line at all.
    switch (style) {
    case HS_HORIZONTAL: return y == 4;
    case HS_VERTICAL: return x == 4;
    case HS_FDIAGONAL: return x == y;
    case HS_BDIAGONAL: return x + y == 7;
    case HS_CROSS: return x == 4 || y == 4;
    case HS_DIAGCROSS: return x == y || x + y == 7;
    default: return false;
    }
}

// The new brush leaves its tile as constructed, so a pattern brush, which needs one, is built
// separately in CreatePatternBrush. The object table takes ownership.
HBRUSH addBrush(const LOGBRUSH &lb) {
    auto b = std::make_unique<BrushObject>();
    b->brush = lb;
    return static_cast<HBRUSH>(addObject(std::move(b)));
}

} // namespace

// Colours are turned into pixels of this canvas's surface under its context's present colours, so
// an Ink has to be made anew for each canvas and after a colour change.
Ink brushInk(const Canvas &cv, HBRUSH h) {
    Ink ink;
    const BrushObject *b = findAs<BrushObject>(h, Kind::Brush);
    // A handle that names no brush paints white instead of failing.
    if (!b) b = findAs<BrushObject>(stockObject(WHITE_BRUSH), Kind::Brush);
    const LOGBRUSH &lb = b->brush;
    if (lb.lbStyle == BS_NULL) {
        ink.none = true;
        return ink;
    }
    if (lb.lbStyle == BS_SOLID) {
        ink.pixel = cv.pixelFor(lb.lbColor);
        return ink;
    }
    ink.solid = false;
    // The tile is anchored to the context's logical origin, not to the shape being filled, so
    // neighbouring fills with the same brush join without a seam.
    ink.originX = cv.offset.x;
    ink.originY = cv.offset.y;
    if (lb.lbStyle == BS_HATCHED) {
        ink.tileW = ink.tileH = 8;
        ink.tile.resize(64);
        bool opaque = cv.dc->state.bkMode == OPAQUE;
        // Holes are recorded just for a transparent background. In OPAQUE mode the gaps are
        // painted in the background colour instead.
        if (!opaque) ink.holes.assign(64, 0);
        uint32_t line = cv.pixelFor(lb.lbColor), gap = cv.bkPixel();
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) {
                bool on = onHatch(lb.lbHatch, x, y);
                ink.tile[size_t(y) * 8 + x] = on ? line : gap;
                if (!opaque && !on) ink.holes[size_t(y) * 8 + x] = 1;
            }
        return ink;
    }
    // BS_PATTERN: monochrome tiles take the text (0) and background (1) colours.
    const Tile &t = b->tile;
    // A tile without pixels has nothing to repeat, so it paints like a hollow brush.
    if (t.width <= 0 || t.height <= 0) {
        ink.none = true;
        return ink;
    }
    ink.tileW = t.width;
    ink.tileH = t.height;
    ink.tile.resize(t.pixels.size());
    uint32_t zero = cv.textPixel(), one = cv.bkPixel();
    for (size_t i = 0; i < t.pixels.size(); ++i) {
        uint32_t p = t.pixels[i];
        // A monochrome tile gets its colours here and not at creation, so one brush follows later
        // changes of text and background colour. A coloured tile is reduced when the surface
        // itself is monochrome.
        if (t.mono) p = p ? one : zero;
        else if (cv.surface.mono()) p = monoOf(p);
        ink.tile[i] = p;
    }
    return ink;
}

} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

HBRUSH CreateSolidBrush(COLORREF c) {
    return guarded<HBRUSH>(nullptr, [&] { return addBrush(LOGBRUSH{BS_SOLID, c, 0}); });
}

HBRUSH CreateHatchBrush(int style, COLORREF c) {
    if (style < HS_HORIZONTAL || style > HS_DIAGCROSS) return nullptr;
    return guarded<HBRUSH>(nullptr, [&] { return addBrush(LOGBRUSH{BS_HATCHED, c, style}); });
}

HBRUSH CreatePatternBrush(HBITMAP hbmp) {
    const BitmapObject *bm = findAs<BitmapObject>(hbmp, Kind::Bitmap);
    if (!bm) return nullptr;
    return guarded<HBRUSH>(nullptr, [&] {
        // The brush keeps a copy: the bitmap may be deleted afterwards. Only
        // the top-left 8 by 8 pixels make the pattern.
        const Surface &s = bm->surface;
        auto b = std::make_unique<BrushObject>();
        b->brush = LOGBRUSH{BS_PATTERN, 0, 0};
        Tile &t = b->tile;
        // A smaller bitmap keeps its own size as the repeat: 16 by 4 pixels give a tile of 8 by 4.
        t.width = std::min(s.width, 8);
        t.height = std::min(s.height, 8);
        t.mono = s.mono();
        // Pixels are stored row by row, (x, y) at y * width + x, and brushInk copies them in that
        // same order.
        for (int y = 0; y < t.height; ++y)
            for (int x = 0; x < t.width; ++x) t.pixels.push_back(s.get(x, y));
        return static_cast<HBRUSH>(addObject(std::move(b)));
    });
}

HBRUSH CreateBrushIndirect(const LOGBRUSH *lplb) {
    if (!lplb) return nullptr;
    switch (lplb->lbStyle) {
    case BS_SOLID: return CreateSolidBrush(lplb->lbColor);
    // This hands out the shared stock object; no new brush is made.
    case BS_NULL: return static_cast<HBRUSH>(stockObject(NULL_BRUSH));
    case BS_HATCHED: return CreateHatchBrush(lplb->lbHatch, lplb->lbColor);
    // For a pattern, lbHatch carries the bitmap's handle. Going through unsigned stops a value
    // with the top bit set from being sign-extended when it is widened.
    case BS_PATTERN: return CreatePatternBrush(handleOf<HBITMAP>(uintptr_t(unsigned(lplb->lbHatch))));
    default: return nullptr;
    }
}

} // extern "C"
