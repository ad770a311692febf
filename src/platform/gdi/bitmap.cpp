// Bitmaps: colour (32-bit) and monochrome (1 bit, rows padded to 2 bytes),
// made blank, from bits, from device-independent bitmaps and from resources.
#include <algorithm>
#include <cstdint>
#include <cstring>

#include "gdi/gdi_internal.h"

namespace w16::gdi {
namespace {

// Longest side in pixels: at 4 bytes a pixel, the largest bitmap takes 2^30 bytes.
constexpr int kMaxSide = 16384;

// A null bitmap from a failed build passes straight through as a null handle, so callers need no
// check of their own.
HBITMAP addBitmap(std::unique_ptr<BitmapObject> bm) {
    return bm ? static_cast<HBITMAP>(addObject(std::move(bm))) : nullptr;
}

// Whether bitmaps made for this context are monochrome: a memory context
// makes bitmaps like the one selected into it.
bool contextIsMono(HDC hdc) {
    DC *dc = findDC(hdc);
    if (!dc || dc->type != DC::Type::Memory) return false;
    BitmapObject *bm = findAs<BitmapObject>(dc->state.bitmap, Kind::Bitmap);
    return bm && bm->surface.mono();
}

// A device-independent bitmap read out as colour pixels, top row first.
struct DibPixels {
    int width = 0, height = 0;
    // Kept because the decoded pixels no longer show the source depth, which LoadBitmap needs to
    // choose a monochrome bitmap.
    int bitCount = 0;
    std::vector<uint32_t> pixels;
};

// Checks the header, builds a colour table for depths up to 8, then turns each row into 0x00RRGGBB
// pixels. Every refusal comes before out is touched. The context matters only for DIB_PAL_COLORS.
bool readDib(const BITMAPINFO *bmi, const void *bits, size_t bitsSize, UINT colorUse, const DC *dc, DibPixels &out) {
    const BITMAPINFOHEADER &h = bmi->bmiHeader;
    if (h.biSize < 12 || h.biCompression != BI_RGB || h.biWidth <= 0 || h.biHeight == 0) return false;
    int bpp = h.biBitCount;
    if (bpp != 1 && bpp != 4 && bpp != 8 && bpp != 24 && bpp != 32) return false;
    int w = h.biWidth;
    bool topDown = h.biHeight < 0;
    int ht = topDown ? -h.biHeight : h.biHeight;
    if (w > kMaxSide || ht > kMaxSide) return false;
    // Rows are padded to 4 bytes: 5 pixels at 24 bits are 120 bits, (120 + 31) / 32 = 4, so 16
    // bytes for 15 used.
    size_t stride = ((size_t(w) * bpp + 31) / 32) * 4;
    if (bits && stride * ht > bitsSize) return false; // bitsSize is SIZE_MAX when unknown

    std::vector<uint32_t> table;
    if (bpp <= 8) {
        // Zero biClrUsed means a full table, 16 entries at 4 bits; a count beyond what the depth
        // can index is cut to that.
        size_t n = h.biClrUsed ? h.biClrUsed : (size_t(1) << bpp);
        n = std::min<size_t>(n, size_t(1) << bpp);
        const uint8_t *t = reinterpret_cast<const uint8_t *>(bmi) + h.biSize;
        const PaletteObject *pal = dc ? findAs<PaletteObject>(dc->state.palette, Kind::Palette) : nullptr;
        for (size_t i = 0; i < n; ++i) {
            // Here the table holds 2-byte indices into the context's palette, not colours; with no
            // palette, or an index past its end, the entry is black.
            if (colorUse == DIB_PAL_COLORS) {
                WORD index;
                std::memcpy(&index, t + 2 * i, 2);
                PALETTEENTRY e{0, 0, 0, 0};
                if (pal && index < pal->entries.size()) e = pal->entries[index];
                table.push_back(pixelOf(RGB(e.peRed, e.peGreen, e.peBlue)));
            } else {
                const uint8_t *q = t + 4 * i; // blue, green, red, reserved
                table.push_back((uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0]);
            }
        }
        // Pads a short table with black, so every index the depth allows finds an entry: at 8 bits
        // with 20 colours, value 200 reads black.
        table.resize(size_t(1) << bpp, 0);
    }
    out.width = w;
    out.height = ht;
    out.bitCount = bpp;
    out.pixels.assign(size_t(w) * ht, 0);
    if (!bits) return true;
    const uint8_t *base = static_cast<const uint8_t *>(bits);
    for (int y = 0; y < ht; ++y) {
        // Rows are stored bottom first unless the height was negative: with ht 3, y 0 reads stored
        // row 2.
        const uint8_t *row = base + stride * size_t(topDown ? y : ht - 1 - y);
        uint32_t *o = &out.pixels[size_t(y) * w];
        for (int x = 0; x < w; ++x) {
            switch (bpp) {
            // The leftmost pixel sits in the highest bits: x 10 is in byte 1, shifted right by 5.
            case 1: o[x] = table[(row[x >> 3] >> (7 - (x & 7))) & 1]; break;
            case 4: o[x] = table[(row[x >> 1] >> ((x & 1) ? 0 : 4)) & 15]; break;
            case 8: o[x] = table[row[x]]; break;
            case 24: {
                const uint8_t *q = row + 3 * size_t(x);
                o[x] = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                break;
            }
            default: {
                const uint8_t *q = row + 4 * size_t(x);
                o[x] = (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0];
                break;
            }
            }
        }
    }
    return true;
}

// For a monochrome result monoOf judges the decoded colour, so the colour table decides each bit,
// not the stored index.
std::unique_ptr<BitmapObject> bitmapFromDib(const DibPixels &dib, bool mono) {
    auto bm = newBitmap(dib.width, dib.height, mono);
    if (!bm) return nullptr;
    for (int y = 0; y < dib.height; ++y)
        for (int x = 0; x < dib.width; ++x) {
            uint32_t p = dib.pixels[size_t(y) * dib.width + x];
            bm->surface.set(x, y, mono ? monoOf(p) : p);
        }
    return bm;
}

size_t bitmapBytes(const Surface &s) { return size_t(s.stride) * size_t(s.height); }

} // namespace

// Makes a zero-filled bitmap, or returns null for a side outside 1 to kMaxSide. The surface points
// into data, so data must not be reallocated afterwards; moving the owning pointer leaves the
// buffer in place.
std::unique_ptr<BitmapObject> newBitmap(int width, int height, bool mono) {
    if (width <= 0 || height <= 0 || width > kMaxSide || height > kMaxSide) return nullptr;
    auto bm = std::make_unique<BitmapObject>();
    Surface &s = bm->surface;
    s.width = width;
    s.height = height;
    s.bpp = mono ? 1 : 32;
    s.stride = mono ? monoStride(width) : width * 4;
    bm->data.assign(bitmapBytes(s), 0);
    s.bits = bm->data.data();
    return bm;
}

} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

HBITMAP CreateCompatibleBitmap(HDC hdc, int w, int h) {
    return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        if (!findDC(hdc)) return nullptr;
        // A zero on either side gives a 1 by 1 monochrome bitmap rather than a failure.
        if (w == 0 || h == 0) return addBitmap(newBitmap(1, 1, true));
        return addBitmap(newBitmap(w, h, contextIsMono(hdc)));
    });
}

// Input of 24 bits is widened to the 32-bit surface. Depths 1 and 32 are copied whole, so the
// caller's rows must have the surface's stride.
HBITMAP CreateBitmap(int w, int h, UINT planes, UINT bitsPerPixel, const void *lpvBits) {
    UINT depth = planes * bitsPerPixel;
    if (depth != 1 && depth != 24 && depth != 32) return nullptr;
    return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        auto bm = newBitmap(w, h, depth == 1);
        if (!bm) return nullptr;
        if (lpvBits) {
            const uint8_t *src = static_cast<const uint8_t *>(lpvBits);
            Surface &s = bm->surface;
            if (depth == 24) {
                // Rows of blue, green, red triples, padded to 2 bytes.
                size_t stride = ((size_t(w) * 24 + 15) / 16) * 2;
                for (int y = 0; y < h; ++y)
                    for (int x = 0; x < w; ++x) {
                        const uint8_t *q = src + stride * y + 3 * size_t(x);
                        s.set(x, y, (uint32_t(q[2]) << 16) | (uint32_t(q[1]) << 8) | q[0]);
                    }
            } else {
                std::memcpy(s.bits, src, bitmapBytes(s));
                // Surface pixels keep a zero top byte, while the caller's fourth byte may hold
                // anything.
                if (depth == 32)
                    for (int y = 0; y < h; ++y)
                        for (int x = 0; x < w; ++x) s.row32(y)[x] &= 0x00FFFFFF;
            }
        }
        return addBitmap(std::move(bm));
    });
}

HBITMAP CreateBitmapIndirect(const BITMAP *bm) {
    if (!bm) return nullptr;
    return CreateBitmap(bm->bmWidth, bm->bmHeight, bm->bmPlanes, bm->bmBitsPixel, bm->bmBits);
}

// Bytes come out in surface layout, so a bitmap made from 24-bit data returns 4 bytes a pixel.
LONG GetBitmapBits(HBITMAP hbm, LONG cb, void *bits) {
    const BitmapObject *bm = findAs<BitmapObject>(hbm, Kind::Bitmap);
    if (!bm || cb <= 0 || !bits) return 0;
    size_t n = std::min(size_t(cb), bm->data.size());
    std::memcpy(bits, bm->data.data(), n);
    return LONG(n);
}

// A short cb changes only the leading bytes and leaves the rest as they were; stock bitmaps are
// refused.
LONG SetBitmapBits(HBITMAP hbm, DWORD cb, const void *bits) {
    BitmapObject *bm = findAs<BitmapObject>(hbm, Kind::Bitmap);
    if (!bm || !bits || bm->stock) return 0;
    size_t n = std::min(size_t(cb), bm->data.size());
    std::memcpy(bm->data.data(), bits, n);
    // Clears the top byte of each colour pixel, at offsets 3, 7, 11 and so on, to keep the
    // 0x00RRGGBB form.
    if (!bm->surface.mono())
        for (size_t i = 3; i < n; i += 4) bm->data[i] = 0;
    return LONG(n);
}

// Without CBM_INIT, bits or lpbmi the result is blank, sized by lpbmih; otherwise size and pixels
// both come from lpbmi.
HBITMAP CreateDIBitmap(HDC hdc, const BITMAPINFOHEADER *lpbmih, DWORD dwInit, const void *lpvBits,
                       const BITMAPINFO *lpbmi, UINT fnColorUse) {
    if (!lpbmih) return nullptr;
    return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        bool mono = contextIsMono(hdc);
        int w = lpbmih->biWidth, h = lpbmih->biHeight < 0 ? -lpbmih->biHeight : lpbmih->biHeight;
        if (!(dwInit & CBM_INIT) || !lpvBits || !lpbmi) return addBitmap(newBitmap(w, h, mono));
        const BITMAPINFOHEADER &bh = lpbmi->bmiHeader;
        // Bottom-up 8-bit RGB pictures for a colour target are decoded straight into the bitmap,
        // sparing the DibPixels buffer. A change to readDib's colours or row order must be made
        // here too.
        if (!mono && bh.biBitCount == 8 && bh.biCompression == BI_RGB && fnColorUse == DIB_RGB_COLORS &&
            bh.biHeight > 0 && bh.biWidth > 0 && bh.biWidth <= kMaxSide && bh.biHeight <= kMaxSide) {
            uint32_t table[256];
            const uint8_t *t = reinterpret_cast<const uint8_t *>(lpbmi) + bh.biSize;
            size_t n = bh.biClrUsed ? std::min<size_t>(bh.biClrUsed, 256) : 256;
            for (size_t i = 0; i < 256; ++i)
                table[i] = i < n ? (uint32_t(t[4 * i + 2]) << 16) | (uint32_t(t[4 * i + 1]) << 8) | t[4 * i] : 0;
            auto bm = newBitmap(bh.biWidth, bh.biHeight, false);
            if (!bm) return nullptr;
            size_t stride = ((size_t(bh.biWidth) * 8 + 31) / 32) * 4;
            const uint8_t *base = static_cast<const uint8_t *>(lpvBits);
            for (int y = 0; y < bh.biHeight; ++y) {
                const uint8_t *row = base + stride * size_t(bh.biHeight - 1 - y);
                uint32_t *o = bm->surface.row32(y);
                for (int x = 0; x < bh.biWidth; ++x) o[x] = table[row[x]];
            }
            return addBitmap(std::move(bm));
        }
        DibPixels dib;
        if (!readDib(lpbmi, lpvBits, SIZE_MAX, fnColorUse, findDC(hdc), dib)) return nullptr;
        return addBitmap(bitmapFromDib(dib, mono));
    });
}

HBITMAP LoadBitmap(HINSTANCE, LPCSTR name) {
    return guarded<HBITMAP>(nullptr, [&]() -> HBITMAP {
        const void *data = nullptr;
        DWORD size = 0;
        if (!kernel::findResourceData(RT_BITMAP, name, &data, &size) || !data) return nullptr;
        if (size < sizeof(BITMAPINFOHEADER)) return nullptr;
        const BITMAPINFO *bmi = static_cast<const BITMAPINFO *>(data);
        const BITMAPINFOHEADER &h = bmi->bmiHeader;
        if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > size || h.biBitCount > 32) return nullptr;
        size_t colors = h.biBitCount <= 8 ? (h.biClrUsed ? h.biClrUsed : (size_t(1) << h.biBitCount)) : 0;
        // Pixels follow the header and table: a 40-byte header at 4 bits with biClrUsed 0 gives 40
        // + 4 * 16 = 104. What remains of size becomes readDib's limit.
        size_t offset = h.biSize + 4 * colors;
        if (offset > size) return nullptr;
        DibPixels dib;
        const uint8_t *bits = static_cast<const uint8_t *>(data) + offset;
        if (!readDib(bmi, bits, size - offset, DIB_RGB_COLORS, nullptr, dib)) return nullptr;
        // Two-colour pictures stay monochrome, as the display driver kept them.
        return addBitmap(bitmapFromDib(dib, dib.bitCount == 1));
    });
}

} // extern "C"
