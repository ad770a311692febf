// BitBlt, PatBlt and StretchBlt: clipping, format conversion and stretching
// around the block combiner.
#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "gdi/gdi_internal.h"
#include "gdi/printer.h"

namespace w16::gdi {
namespace {

uint8_t ropCode(DWORD rop) { return uint8_t((rop >> 16) & 0xFF); }

// A surface owning its pixels, for copies made on the way.
struct OwnedSurface {
    std::vector<uint8_t> data;
    Surface surface;
    OwnedSurface(int w, int h, int bpp) {
        surface.width = w;
        surface.height = h;
        surface.bpp = bpp;
        surface.stride = bpp == 1 ? monoStride(w) : w * 4;
        data.assign(size_t(surface.stride) * size_t(std::max(h, 0)), 0);
        surface.bits = data.data();
    }
};

// Combines the block dest (surface coordinates of cv) with the source view,
// inside the canvas clip.
void combine(Canvas &cv, RECT dest, const SourceView *src, const Ink &pat, uint8_t code) {
    if (src) {
        const Surface &ss = *src->surface;
        RECT inSrc{-src->dx, -src->dy, ss.width - src->dx, ss.height - src->dy};
        dest = rectIntersect(dest, inSrc);
    }
    if (rectEmpty(dest)) return;
    SourceView local;
    std::unique_ptr<OwnedSurface> copy;
    if (src && src->surface->bits == cv.surface.bits) {
        // Copying within one surface: read from a snapshot, so overlap is harmless.
        const Surface &ss = *src->surface;
        int w = dest.right - dest.left, h = dest.bottom - dest.top;
        copy = std::make_unique<OwnedSurface>(w, h, ss.bpp);
        for (int y = 0; y < h; ++y) {
            int sx = dest.left + src->dx, sy = dest.top + y + src->dy;
            if (ss.mono())
                for (int x = 0; x < w; ++x) copy->surface.set(x, y, ss.get(sx + x, sy));
            else std::memcpy(copy->surface.row32(y), ss.row32(sy) + sx, size_t(w) * 4);
        }
        local = *src;
        local.surface = &copy->surface;
        local.dx = -dest.left;
        local.dy = -dest.top;
        src = &local;
    }
    for (const RECT &c : cv.clip.rects) {
        RECT part = rectIntersect(dest, c);
        if (rectEmpty(part)) continue;
        bltRect(cv.surface, part, src, pat, code);
        cv.touch(part);
    }
}

SourceView sourceView(const Canvas &dst, const Canvas &src, int dx, int dy) {
    SourceView v;
    v.surface = &src.surface;
    v.dx = dx;
    v.dy = dy;
    v.zeroPixel = pixelOf(resolveColor(*dst.dc, dst.dc->state.textColor));
    v.onePixel = pixelOf(resolveColor(*dst.dc, dst.dc->state.bkColor));
    v.whitePixel = pixelOf(resolveColor(*src.dc, src.dc->state.bkColor));
    return v;
}

// Which destination indices of a stretch read inside the source, and where
// each reads: dest index i covers source [from(i), from(i + 1)).
struct Axis {
    int dstLen, srcLen; // both positive
    bool mirror;
    long long from(int i) const { return (long long)i * srcLen / dstLen; }
    int sourceOf(int i) const { // first source index read by i, mirror applied
        long long s = from(i);
        return int(mirror ? srcLen - 1 - s : s);
    }
};

// The source block shrunk or grown to the destination's size: dropped pixels
// are ANDed (BLACKONWHITE), ORed (WHITEONBLACK) or left out (COLORONCOLOR).
void stretchInto(const Surface &src, int sx, int sy, const Axis &ax, const Axis &ay, int mode, Surface &out) {
    for (int j = 0; j < ay.dstLen; ++j) {
        long long y0 = ay.from(j), y1 = std::max(ay.from(j + 1), y0 + 1);
        if (mode == COLORONCOLOR || ay.srcLen <= ay.dstLen) y1 = y0 + 1;
        for (int i = 0; i < ax.dstLen; ++i) {
            long long x0 = ax.from(i), x1 = std::max(ax.from(i + 1), x0 + 1);
            if (mode == COLORONCOLOR || ax.srcLen <= ax.dstLen) x1 = x0 + 1;
            uint32_t acc = mode == WHITEONBLACK ? 0 : 0xFFFFFFFF;
            bool first = true;
            for (long long y = y0; y < y1; ++y)
                for (long long x = x0; x < x1; ++x) {
                    int px = int(ax.mirror ? ax.srcLen - 1 - x : x);
                    int py = int(ay.mirror ? ay.srcLen - 1 - y : y);
                    px += sx;
                    py += sy;
                    uint32_t v = (px >= 0 && py >= 0 && px < src.width && py < src.height) ? src.get(px, py) : 0;
                    if (first || mode == COLORONCOLOR) acc = v;
                    else acc = mode == WHITEONBLACK ? (acc | v) : (acc & v);
                    first = false;
                }
            out.set(i, j, acc);
        }
    }
}

// The destination indices [lo, hi) whose first source pixel lies in [0, size) after
// adding start.
void readableRange(const Axis &a, int start, int size, int &lo, int &hi) {
    lo = a.dstLen;
    hi = 0;
    for (int i = 0; i < a.dstLen; ++i) {
        int s = a.sourceOf(i) + start;
        if (s >= 0 && s < size) {
            lo = std::min(lo, i);
            hi = i + 1;
        }
    }
}

// A block without a source on a printer: the brush, white or black over it.
bool printPattern(HDC hdc, int x, int y, int w, int h, uint8_t code) {
    DC *dc = findDC(hdc);
    PrinterPage *page = dc ? printerPageOf(*dc) : nullptr;
    if (!page) return false;
    COLORREF fill;
    if (code == 0xFF) {
        fill = RGB(255, 255, 255);
    } else if (code == 0x00) {
        fill = RGB(0, 0, 0);
    } else if (code == 0xF0) {
        const BrushObject *b = findAs<BrushObject>(dc->state.brush, Kind::Brush);
        if (!b || b->brush.lbStyle == BS_NULL) return true;
        fill = resolveColor(*dc, b->brush.lbColor);
    } else {
        return true; // operations that read the page cannot be recorded
    }
    POINT o = logicalOffset(dc->state);
    LOGPEN none{PS_NULL, POINT{0, 0}, 0};
    page->figure(RECT{x + o.x, y + o.y, x + o.x + w, y + o.y + h}, false, none, &fill);
    return true;
}

// A copy of a bitmap onto a printer: the source block in colour (a
// monochrome source takes the printer context's text and background colours),
// reduced first where it shrinks so that the stretch mode decides which
// pixels survive, then enlarged by the page as sharp blocks.
bool printCopy(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, uint8_t code) {
    DC *dc = findDC(hdcDest);
    PrinterPage *page = dc ? printerPageOf(*dc) : nullptr;
    if (!page) return false;
    if (code != 0xCC) return true; // only plain copies can be recorded
    Canvas sc;
    if (!openSource(hdcSrc, sc) || w == 0 || h == 0 || sw == 0 || sh == 0) return true;
    if (sw < 0) {
        sx += sw;
        sw = -sw;
        w = -w;
    }
    if (sh < 0) {
        sy += sh;
        sh = -sh;
        h = -h;
    }
    int left = sx + sc.offset.x, top = sy + sc.offset.y;
    RECT inside = rectIntersect(RECT{left, top, left + sw, top + sh}, sc.surface.bounds());
    if (rectEmpty(inside)) return true;
    // Only the part of the source that exists is copied, to the matching part of dest.
    int dx0 = int((long long)(inside.left - left) * w / sw), dx1 = int((long long)(inside.right - left) * w / sw);
    int dy0 = int((long long)(inside.top - top) * h / sh), dy1 = int((long long)(inside.bottom - top) * h / sh);
    sw = inside.right - inside.left;
    sh = inside.bottom - inside.top;
    int outW = std::min(sw, std::abs(dx1 - dx0)), outH = std::min(sh, std::abs(dy1 - dy0));
    if (outW <= 0 || outH <= 0) return true;
    OwnedSurface reduced(outW, outH, sc.surface.bpp);
    Axis ax{outW, sw, false}, ay{outH, sh, false};
    stretchInto(sc.surface, inside.left, inside.top, ax, ay, dc->state.stretchMode, reduced.surface);
    uint32_t zero = pixelOf(resolveColor(*dc, dc->state.textColor));
    uint32_t one = pixelOf(resolveColor(*dc, dc->state.bkColor));
    PixelBlock block;
    block.width = outW;
    block.height = outH;
    block.pixels.resize(size_t(outW) * outH);
    for (int j = 0; j < outH; ++j)
        for (int i = 0; i < outW; ++i) {
            uint32_t v = reduced.surface.get(i, j);
            if (reduced.surface.mono()) v = v ? one : zero;
            block.pixels[size_t(j) * outW + i] = v;
        }
    POINT o = logicalOffset(dc->state);
    page->image(block, x + o.x + dx0, y + o.y + dy0, dx1 - dx0, dy1 - dy0);
    return true;
}

} // namespace
} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

BOOL BitBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, DWORD rop) {
    x = limited(x), y = limited(y), w = limited(w), h = limited(h), sx = limited(sx), sy = limited(sy);
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        uint8_t code = ropCode(rop);
        if (printerPageOf(hdcDest)) {
            if (w <= 0 || h <= 0) return TRUE;
            return ropUsesSource(code) ? printCopy(hdcDest, x, y, w, h, hdcSrc, sx, sy, w, h, code)
                                       : printPattern(hdcDest, x, y, w, h, code);
        }
        Canvas cv;
        if (!openCanvas(hdcDest, cv)) return FALSE;
        if (w <= 0 || h <= 0) return TRUE;
        Ink pat;
        if (ropUsesPattern(code)) {
            pat = brushInk(cv, cv.dc->state.brush);
            if (pat.none) return TRUE;
        }
        RECT dest{x + cv.offset.x, y + cv.offset.y, x + cv.offset.x + w, y + cv.offset.y + h};
        if (!ropUsesSource(code)) {
            combine(cv, dest, nullptr, pat, code);
        } else {
            Canvas sc;
            if (!openSource(hdcSrc, sc)) return FALSE;
            SourceView view = sourceView(cv, sc, sx + sc.offset.x - dest.left, sy + sc.offset.y - dest.top);
            combine(cv, dest, &view, pat, code);
        }
        cv.finish();
        return TRUE;
    });
}

BOOL PatBlt(HDC hdc, int x, int y, int w, int h, DWORD rop) {
    uint8_t code = ropCode(rop);
    if (ropUsesSource(code)) return FALSE;
    if (w < 0) {
        x += w;
        w = -w;
    }
    if (h < 0) {
        y += h;
        h = -h;
    }
    return BitBlt(hdc, x, y, w, h, nullptr, 0, 0, rop);
}

BOOL StretchBlt(HDC hdcDest, int x, int y, int w, int h, HDC hdcSrc, int sx, int sy, int sw, int sh, DWORD rop) {
    x = limited(x), y = limited(y), w = limited(w), h = limited(h);
    sx = limited(sx), sy = limited(sy), sw = limited(sw), sh = limited(sh);
    uint8_t code = ropCode(rop);
    if (!ropUsesSource(code) || (w == sw && h == sh && w > 0 && h > 0))
        return BitBlt(hdcDest, x, y, w, h, hdcSrc, sx, sy, rop);
    return guarded<BOOL>(FALSE, [&]() -> BOOL {
        if (printCopy(hdcDest, x, y, w, h, hdcSrc, sx, sy, sw, sh, code)) return TRUE;
        Canvas cv, sc;
        if (!openCanvas(hdcDest, cv) || !openSource(hdcSrc, sc)) return FALSE;
        if (w == 0 || h == 0 || sw == 0 || sh == 0) return TRUE;
        // A negative extent on one side only mirrors the picture.
        Axis ax{std::abs(w), std::abs(sw), (w < 0) != (sw < 0)};
        Axis ay{std::abs(h), std::abs(sh), (h < 0) != (sh < 0)};
        int dl = (w < 0 ? x + w : x) + cv.offset.x, dt = (h < 0 ? y + h : y) + cv.offset.y;
        int sl = (sw < 0 ? sx + sw : sx) + sc.offset.x, st = (sh < 0 ? sy + sh : sy) + sc.offset.y;
        Ink pat;
        if (ropUsesPattern(code)) {
            pat = brushInk(cv, cv.dc->state.brush);
            if (pat.none) return TRUE;
        }
        int x0, x1, y0, y1;
        readableRange(ax, sl, sc.surface.width, x0, x1);
        readableRange(ay, st, sc.surface.height, y0, y1);
        if (x0 >= x1 || y0 >= y1) return TRUE;
        OwnedSurface tmp(ax.dstLen, ay.dstLen, sc.surface.bpp);
        stretchInto(sc.surface, sl, st, ax, ay, cv.dc->state.stretchMode, tmp.surface);
        Canvas tc = sc;
        tc.surface = tmp.surface;
        SourceView view = sourceView(cv, tc, -dl, -dt);
        combine(cv, RECT{dl + x0, dt + y0, dl + x1, dt + y1}, &view, pat, code);
        cv.finish();
        return TRUE;
    });
}

} // extern "C"
