// Where a context draws: its surface, origin and clip, and span filling.
#include <algorithm>

#include "core/screen.h"
#include "gdi/gdi_internal.h"

namespace w16::gdi {
namespace {

// The window's place on the screen, asked again only when the layout changed.
bool windowTarget(DC &dc) {
    // The answer is kept in the context together with the layout generation it belongs to. A
    // failed lookup leaves haveTarget false, so the next call asks again even if the layout stayed
    // the same.
    uint64_t gen = user::layoutGeneration();
    if (!dc.haveTarget || dc.targetGeneration != gen) {
        dc.haveTarget = user::windowDrawTarget(dc.hwnd, dc.wholeWindow, dc.target);
        dc.targetGeneration = gen;
    }
    return dc.haveTarget;
}

// Fills in the surface, the context's origin on it and the drawable region, the last two in
// surface coordinates. On false the outputs must not be used.
bool surfaceOf(DC &dc, Surface &s, POINT &origin, Region &clip) {
    if (dc.type == DC::Type::Window) {
        if (!windowTarget(dc)) return false;
        s = screenSurface();
        origin = dc.target.origin;
        clip = dc.target.visible;
        // A window may hang over the screen's edge; cutting to the bounds keeps later writes
        // inside the pixel memory.
        clip.intersect(s.bounds());
        if (dc.hasPaintRegion) clip.intersect(dc.paintRegion);
        return true;
    }
    BitmapObject *bm = findAs<BitmapObject>(dc.state.bitmap, Kind::Bitmap);
    if (!bm) return false;
    s = bm->surface;
    origin = POINT{0, 0};
    clip = Region::of(s.bounds());
    return true;
}

} // namespace

Surface screenSurface() {
    Surface s;
    s.bits = reinterpret_cast<uint8_t *>(screen::pixels());
    s.width = screen::kWidth;
    s.height = screen::kHeight;
    s.stride = screen::kWidth * 4;
    s.bpp = 32;
    return s;
}

// Monochrome rows are padded to 16-bit words: 16 pixels take 2 bytes, 17 take 4.
int monoStride(int width) { return ((width + 15) / 16) * 2; }

bool openCanvas(HDC hdc, Canvas &cv) {
    DC *dc = findDC(hdc);
    if (!dc) return false;
    cv.dc = dc;
    POINT origin;
    if (!surfaceOf(*dc, cv.surface, origin, cv.clip)) return false;
    if (dc->state.hasClip) {
        // The stored clip is relative to the context's origin. A copy is shifted, so the stored
        // one still fits after the window moves.
        Region extra = dc->state.clip;
        extra.offset(origin.x, origin.y);
        cv.clip.intersect(extra);
    }
    POINT lo = logicalOffset(dc->state);
    // Adding cv.offset turns logical coordinates into surface coordinates; drawing calls do this
    // once and then work on the surface alone.
    cv.offset = POINT{origin.x + lo.x, origin.y + lo.y};
    cv.onScreen = dc->type == DC::Type::Window;
    return true;
}

bool openSource(HDC hdc, Canvas &cv) {
    DC *dc = findDC(hdc);
    if (!dc) return false;
    cv.dc = dc;
    POINT origin;
    if (!surfaceOf(*dc, cv.surface, origin, cv.clip)) return false;
    // Reading the screen gives whatever is shown there, covered or not.
    cv.clip = Region::of(cv.surface.bounds());
    POINT lo = logicalOffset(dc->state);
    cv.offset = POINT{origin.x + lo.x, origin.y + lo.y};
    return true;
}

COLORREF resolveColor(const DC &dc, COLORREF c) {
    // A high byte of 1 marks a palette index in the low 16 bits: 0x01000003 means entry 3. An
    // index past the end, or a missing palette, gives black.
    if ((c >> 24) == 0x01) {
        const PaletteObject *pal = findAs<PaletteObject>(dc.state.palette, Kind::Palette);
        size_t i = c & 0xFFFF;
        if (!pal || i >= pal->entries.size()) return RGB(0, 0, 0);
        const PALETTEENTRY &e = pal->entries[i];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return c & 0x00FFFFFF;
}

uint32_t Canvas::pixelFor(COLORREF c) const {
    uint32_t p = pixelOf(resolveColor(*dc, c));
    return surface.mono() ? monoOf(p) : p;
}

void Canvas::touch(const RECT &r) {
    // An empty rectangle must not be joined, neither as the new one nor as the old: its zeros
    // would stretch the box to the top left corner.
    if (rectEmpty(r)) return;
    touched = rectEmpty(touched) ? r
                                 : RECT{std::min(touched.left, r.left), std::min(touched.top, r.top),
                                        std::max(touched.right, r.right), std::max(touched.bottom, r.bottom)};
}

// To be called after the last drawing step, since the screen learns of the change here. Clearing
// the box lets the canvas be used again.
void Canvas::finish() {
    if (onScreen && !rectEmpty(touched)) screen::markDirty(touched);
    touched = RECT{0, 0, 0, 0};
}

// Paints x0 up to but not including x1. The clip's rectangles must not overlap, or an operation
// such as R2_NOT would hit a shared pixel twice and undo itself.
void Canvas::fillSpan(int y, int x0, int x1, const Ink &ink, int code) {
    if (ink.none || x0 >= x1 || code == R2_NOP) return;
    for (const RECT &c : clip.rects) {
        if (y < c.top || y >= c.bottom) continue;
        int a = std::max(x0, c.left), b = std::min(x1, c.right);
        if (a >= b) continue;
        touch(RECT{a, y, b, y + 1});
        // A plain copy of one colour needs no look at the old pixels, so the run is filled in one
        // go.
        if (!surface.mono() && ink.solid && code == R2_COPYPEN) {
            std::fill(surface.row32(y) + a, surface.row32(y) + b, ink.pixel);
            continue;
        }
        for (int x = a; x < b; ++x) {
            uint32_t p;
            // Where the ink has a hole, the pixel keeps its old value.
            if (ink.at(x, y, p)) surface.set(x, y, rop2(code, p, surface.get(x, y)));
        }
    }
}

void Canvas::fillRect(const RECT &r, const Ink &ink, int code) {
    RECT b = clip.bounds();
    // Rows are cut to the clip's bounds first, so a huge rectangle costs no more than the visible
    // rows; fillSpan cuts the columns.
    int top = std::max(r.top, b.top), bottom = std::min(r.bottom, b.bottom);
    for (int y = top; y < bottom; ++y) fillSpan(y, r.left, r.right, ink, code);
}

void Canvas::plot(int x, int y, uint32_t pixel, int code) {
    if (!visible(x, y)) return;
    touch(RECT{x, y, x + 1, y + 1});
    surface.set(x, y, rop2(code, pixel, surface.get(x, y)));
}

} // namespace w16::gdi
