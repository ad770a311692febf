// Raster operations: the generic ternary and binary evaluators and the block
// combiner, with direct loops for the operations drawing relies on.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_internal.h"

namespace w16::gdi {

// Bit i of a ternary code is the result for pattern, source and destination
// bits p s d with i = p*4 + s*2 + d; the same code applies to every bit.
uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    auto pick = [](unsigned two, uint32_t d) { // a 2-entry table over d
        return ((two & 2) ? d : 0) | ((two & 1) ? ~d : 0);
    };
    auto over = [&](unsigned four, uint32_t s, uint32_t d) { // a 4-entry table over s, d
        return (s & pick(four >> 2, d)) | (~s & pick(four & 3, d));
    };
    return (p & over(code >> 4, s, d)) | (~p & over(code & 15, s, d));
}

// Binary codes R2_BLACK (1) .. R2_WHITE (16): bit i of code - 1 is the result
// for pen and destination bits with i = p*2 + d.
uint32_t rop2(int code, uint32_t p, uint32_t d) {
    switch (code) {
    case R2_COPYPEN:
        return p;
    case R2_XORPEN:
        return p ^ d;
    case R2_NOP:
        return d;
    default:
        break;
    }
    unsigned t = unsigned(code - 1) & 15;
    uint32_t r = 0;
    if (t & 8)
        r |= p & d;
    if (t & 4)
        r |= p & ~d;
    if (t & 2)
        r |= ~p & d;
    if (t & 1)
        r |= ~p & ~d;
    return r;
}

namespace {

constexpr uint32_t kColorBits = 0x00FFFFFF;

inline bool bitAt(const uint8_t *row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// Colour destination, colour source.
bool colorFromColor(const Surface &dst, const RECT &r, const SourceView &src, uint8_t code) {
    int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t *d = dst.row32(y) + r.left;
        const uint32_t *s = src.surface->row32(y + src.dy) + r.left + src.dx;
        switch (code) {
        case 0xCC:
            std::memmove(d, s, size_t(w) * 4);
            break;
        case 0xEE:
            for (int i = 0; i < w; ++i)
                d[i] |= s[i];
            break;
        case 0x88:
            for (int i = 0; i < w; ++i)
                d[i] &= s[i];
            break;
        case 0x66:
            for (int i = 0; i < w; ++i)
                d[i] ^= s[i];
            break;
        case 0x22:
            for (int i = 0; i < w; ++i)
                d[i] &= ~s[i];
            break;
        case 0x33:
            for (int i = 0; i < w; ++i)
                d[i] = ~s[i] & kColorBits;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Colour destination, monochrome source: a 0 bit reads as zeroPixel, a 1 bit as onePixel.
bool colorFromMono(const Surface &dst, const RECT &r, const SourceView &src, uint8_t code) {
    int w = r.right - r.left;
    uint32_t zero = src.zeroPixel, one = src.onePixel;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t *d = dst.row32(y) + r.left;
        const uint8_t *s = src.surface->row8(y + src.dy);
        int sx = r.left + src.dx;
        switch (code) {
        case 0xCC:
            for (int i = 0; i < w; ++i)
                d[i] = bitAt(s, sx + i) ? one : zero;
            break;
        case 0x22: {
            uint32_t nz = ~zero, no = ~one;
            for (int i = 0; i < w; ++i)
                d[i] &= bitAt(s, sx + i) ? no : nz;
            break;
        }
        case 0xEE:
            for (int i = 0; i < w; ++i)
                d[i] |= bitAt(s, sx + i) ? one : zero;
            break;
        case 0x88:
            for (int i = 0; i < w; ++i)
                d[i] &= bitAt(s, sx + i) ? one : zero;
            break;
        default:
            return false;
        }
    }
    return true;
}

// Colour destination without a source, solid pattern.
bool colorFromPattern(const Surface &dst, const RECT &r, const Ink &pat, uint8_t code) {
    uint32_t p = pat.pixel;
    switch (code) {
    case 0xF0:
        break;
    case 0x00:
        p = 0;
        break;
    case 0xFF:
        p = kColorBits;
        break;
    case 0x0F:
        p = ~p & kColorBits;
        break;
    case 0x55:
    case 0x5A:
        break;
    default:
        return false;
    }
    int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t *d = dst.row32(y) + r.left;
        if (code == 0x55)
            for (int i = 0; i < w; ++i)
                d[i] ^= kColorBits;
        else if (code == 0x5A)
            for (int i = 0; i < w; ++i)
                d[i] ^= p;
        else
            std::fill(d, d + w, p);
    }
    return true;
}

// Monochrome destination, monochrome source, straight copy.
bool monoCopy(const Surface &dst, const RECT &r, const SourceView &src) {
    for (int y = r.top; y < r.bottom; ++y) {
        uint8_t *d = dst.row8(y);
        const uint8_t *s = src.surface->row8(y + src.dy);
        for (int x = r.left; x < r.right; ++x) {
            uint8_t m = uint8_t(0x80 >> (x & 7));
            d[x >> 3] = bitAt(s, x + src.dx) ? (d[x >> 3] | m) : (d[x >> 3] & ~m);
        }
    }
    return true;
}

bool fastPath(const Surface &dst, const RECT &r, const SourceView *src, const Ink &pat,
              uint8_t code) {
    if (!ropUsesSource(code)) {
        bool patternFree = !ropUsesPattern(code);
        if (dst.mono() || (!patternFree && !pat.solid))
            return false;
        return colorFromPattern(dst, r, pat, code);
    }
    if (!src)
        return false;
    if (!dst.mono()) {
        if (!src->surface->mono())
            return colorFromColor(dst, r, *src, code);
        return colorFromMono(dst, r, *src, code);
    }
    if (src->surface->mono() && code == 0xCC)
        return monoCopy(dst, r, *src);
    return false;
}

} // namespace

void bltRect(const Surface &dst, const RECT &r, const SourceView *src, const Ink &pat,
             uint8_t code) {
    if (rectEmpty(r))
        return;
    if (fastPath(dst, r, src, pat, code))
        return;
    bool useSrc = ropUsesSource(code) && src;
    bool usePat = ropUsesPattern(code);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint32_t s = 0, p = 0;
            if (useSrc) {
                const Surface &ss = *src->surface;
                uint32_t v = ss.get(x + src->dx, y + src->dy);
                if (ss.mono() && !dst.mono())
                    s = v ? src->onePixel : src->zeroPixel;
                else if (!ss.mono() && dst.mono())
                    s = v == src->whitePixel ? kWhitePixel : 0;
                else
                    s = v;
            }
            if (usePat && !pat.none && !pat.at(x, y, p))
                continue;
            dst.set(x, y, rop3(code, p, s, dst.get(x, y)));
        }
    }
}

} // namespace w16::gdi
