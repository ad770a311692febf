// Raster operations: the generic ternary and binary evaluators and the block
// combiner, with direct loops for the operations drawing relies on.
#include <algorithm>
#include <cstring>
#include <vector>

#include "gdi/gdi_internal.h"

namespace w16::gdi {

// Bit i of a ternary code is the result for pattern, source and destination
// bits p s d with i = p*4 + s*2 + d; the same code applies to every bit.
uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d) {
    auto pick = [](unsigned two, uint32_t dst) { // a 2-entry table over dst
        return ((two & 2) ? dst : 0) | ((two & 1) ? ~dst : 0);
    };
    auto over = [&](unsigned four, uint32_t src, uint32_t dst) { // a 4-entry table over src, dst
        return (src & pick(four >> 2, dst)) | (~src & pick(four & 3, dst));
    };
    return (p & over(code >> 4, s, d)) | (~p & over(code & 15, s, d));
}

// Binary codes R2_BLACK (1) .. R2_WHITE (16): bit i of code - 1 is the result
// for pen and destination bits with i = p*2 + d.
uint32_t rop2(int code, uint32_t p, uint32_t d) {
    switch (code) {
    case R2_COPYPEN: return p;
    case R2_XORPEN: return p ^ d;
    case R2_NOP: return d;
    default: break;
    }
    unsigned t = unsigned(code - 1) & 15;
    uint32_t r = 0;
    if (t & 8) r |= p & d;
    if (t & 4) r |= p & ~d;
    if (t & 2) r |= ~p & d;
    if (t & 1) r |= ~p & ~d;
    return r;
}

namespace {

constexpr uint32_t kColorBits = 0x00FFFFFF;

inline bool bitAt(const uint8_t *row, int x) { return (row[x >> 3] >> (7 - (x & 7))) & 1; }

// Four pixels at a time (GCC and Clang vector extension); loads and stores
// go through memcpy so rows need no alignment.
typedef uint32_t Vec4 __attribute__((vector_size(16)));
inline Vec4 load4(const uint32_t *p) {
    Vec4 v;
    std::memcpy(&v, p, sizeof v);
    return v;
}
inline void store4(uint32_t *p, Vec4 v) { std::memcpy(p, &v, sizeof v); }
inline Vec4 splat(uint32_t x) { return Vec4{x, x, x, x}; }

// d[i] = f(d[i], s[i]) over a row; f takes four pixels or one.
template <class F> void combineRow(uint32_t *d, const uint32_t *s, int w, F f) {
    int i = 0;
    for (; i + 4 <= w; i += 4) store4(d + i, f(load4(d + i), load4(s + i)));
    for (; i < w; ++i) d[i] = f(d[i], s[i]);
}

bool combineByCode(uint32_t *d, const uint32_t *s, int w, uint8_t code) {
    switch (code) {
    case 0xEE: combineRow(d, s, w, [](auto a, auto b) { return a | b; }); return true;
    case 0x88: combineRow(d, s, w, [](auto a, auto b) { return a & b; }); return true;
    case 0x66: combineRow(d, s, w, [](auto a, auto b) { return a ^ b; }); return true;
    case 0x22: combineRow(d, s, w, [](auto a, auto b) { return a & ~b; }); return true;
    case 0x33: combineRow(d, s, w, [](auto, auto b) { return ~b & kColorBits; }); return true;
    default: return false;
    }
}

// Colour destination, colour source.
bool colorFromColor(const Surface &dst, const RECT &r, const SourceView &src, uint8_t code) {
    if (code != 0xCC && code != 0xEE && code != 0x88 && code != 0x66 && code != 0x22 && code != 0x33) return false;
    int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t *d = dst.row32(y) + r.left;
        const uint32_t *s = src.surface->row32(y + src.dy) + r.left + src.dx;
        if (code == 0xCC) std::memmove(d, s, size_t(w) * 4);
        else combineByCode(d, s, w, code);
    }
    return true;
}

// For each byte, its eight bits as all-ones or all-zero masks, first bit first.
struct BitMasks {
    uint32_t m[256][8];
    BitMasks() {
        for (int b = 0; b < 256; ++b)
            for (int t = 0; t < 8; ++t) m[b][t] = (b >> (7 - t)) & 1 ? 0xFFFFFFFFu : 0u;
    }
};
const BitMasks kBitMasks;

// The bits [sx, sx + w) of a monochrome row as pixels: zero for 0, one for 1.
void expandBits(const uint8_t *row, int sx, int w, uint32_t zero, uint32_t one, uint32_t *out) {
    int i = 0;
    for (; i < w && ((sx + i) & 7); ++i) out[i] = bitAt(row, sx + i) ? one : zero;
    Vec4 z = splat(zero), diff = splat(zero ^ one);
    for (const uint8_t *p = row + ((sx + i) >> 3); i + 8 <= w; i += 8, ++p) {
        const uint32_t *m = kBitMasks.m[*p];
        store4(out + i, z ^ (diff & load4(m)));
        store4(out + i + 4, z ^ (diff & load4(m + 4)));
    }
    for (; i < w; ++i) out[i] = bitAt(row, sx + i) ? one : zero;
}

// Colour destination, monochrome source: a 0 bit reads as zeroPixel, a 1 bit as onePixel.
bool colorFromMono(const Surface &dst, const RECT &r, const SourceView &src, uint8_t code) {
    if (code != 0xCC && code != 0x22 && code != 0xEE && code != 0x88) return false;
    int w = r.right - r.left;
    static std::vector<uint32_t> row;
    if (row.size() < size_t(w)) row.resize(size_t(w));
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t *d = dst.row32(y) + r.left;
        const uint8_t *bits = src.surface->row8(y + src.dy);
        int sx = r.left + src.dx;
        if (code == 0xCC) {
            expandBits(bits, sx, w, src.zeroPixel, src.onePixel, d);
        } else {
            expandBits(bits, sx, w, src.zeroPixel, src.onePixel, row.data());
            combineByCode(d, row.data(), w, code);
        }
    }
    return true;
}

// Colour destination without a source, solid pattern.
bool colorFromPattern(const Surface &dst, const RECT &r, const Ink &pat, uint8_t code) {
    uint32_t p = pat.pixel;
    switch (code) {
    case 0xF0: break;
    case 0x00: p = 0; break;
    case 0xFF: p = kColorBits; break;
    case 0x0F: p = ~p & kColorBits; break;
    case 0x55:
    case 0x5A: break;
    default: return false;
    }
    int w = r.right - r.left;
    for (int y = r.top; y < r.bottom; ++y) {
        uint32_t *d = dst.row32(y) + r.left;
        if (code == 0x55)
            for (int i = 0; i < w; ++i) d[i] ^= kColorBits;
        else if (code == 0x5A)
            for (int i = 0; i < w; ++i) d[i] ^= p;
        else std::fill(d, d + w, p);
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

bool fastPath(const Surface &dst, const RECT &r, const SourceView *src, const Ink &pat, uint8_t code) {
    if (!ropUsesSource(code)) {
        bool patternFree = !ropUsesPattern(code);
        if (dst.mono() || (!patternFree && !pat.solid)) return false;
        return colorFromPattern(dst, r, pat, code);
    }
    if (!src) return false;
    if (!dst.mono()) {
        if (!src->surface->mono()) return colorFromColor(dst, r, *src, code);
        return colorFromMono(dst, r, *src, code);
    }
    if (src->surface->mono() && code == 0xCC) return monoCopy(dst, r, *src);
    return false;
}

} // namespace

void bltRect(const Surface &dst, const RECT &r, const SourceView *src, const Ink &pat, uint8_t code) {
    if (rectEmpty(r)) return;
    if (fastPath(dst, r, src, pat, code)) return;
    bool useSrc = ropUsesSource(code) && src;
    bool usePat = ropUsesPattern(code);
    for (int y = r.top; y < r.bottom; ++y) {
        for (int x = r.left; x < r.right; ++x) {
            uint32_t s = 0, p = 0;
            if (useSrc) {
                const Surface &ss = *src->surface;
                uint32_t v = ss.get(x + src->dx, y + src->dy);
                if (ss.mono() && !dst.mono()) s = v ? src->onePixel : src->zeroPixel;
                else if (!ss.mono() && dst.mono()) s = v == src->whitePixel ? kWhitePixel : 0;
                else s = v;
            }
            if (usePat && !pat.none && !pat.at(x, y, p)) continue;
            dst.set(x, y, rop3(code, p, s, dst.get(x, y)));
        }
    }
}

} // namespace w16::gdi
