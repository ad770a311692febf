// The copies the screens make most, next to memcpy of the same bytes and to
// pixman doing the same work: the whole page, a masked card, a digit glyph.
#include <benchmark/benchmark.h>
#include <pixman.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "win16.h"

namespace {

// A memory context with its own bitmap.
struct Surface {
    HDC dc;
    HBITMAP bitmap;
    HGDIOBJ old;
    Surface(int w, int h, bool mono) {
        dc = CreateCompatibleDC(nullptr);
        bitmap = CreateBitmap(w, h, 1, mono ? 1 : 32, nullptr);
        old = SelectObject(dc, bitmap);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                SetPixel(dc, x, y, mono ? (((x * 7 + y * 3) % 5) < 2 ? 0 : RGB(255, 255, 255)) : RGB(x, y, x ^ y));
    }
    ~Surface() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

// pixman images of the same sizes.
struct PixmanImage {
    std::vector<uint32_t> bits;
    pixman_image_t *image;
    PixmanImage(int w, int h, pixman_format_code_t format) {
        int stride = format == PIXMAN_a1 ? ((w + 31) / 32) * 4 : w * 4;
        bits.assign(size_t(stride / 4) * h + 1, 0x00A0B0C0);
        image = pixman_image_create_bits(format, w, h, bits.data(), stride);
    }
    ~PixmanImage() { pixman_image_unref(image); }
};

constexpr int kPageW = 512, kPageH = 384;
constexpr int kCardW = 96, kCardH = 128;
constexpr int kGlyphW = 39, kGlyphH = 55;

void setBytes(benchmark::State &state, size_t bytes) {
    state.SetBytesProcessed(int64_t(state.iterations()) * int64_t(bytes));
}

// memcpy of the bytes a copy of so many pixels writes. Source and destination
// lie half a page apart in address bits, so the copy does not suffer from the
// processor mistaking one for the other (which costs memcpy tenfold at some sizes).
void BM_Memcpy(benchmark::State &state, size_t pixels) {
    size_t gap = ((pixels + 1023) / 1024) * 1024 + 512; // in pixels: whole 4 KiB pages and a half
    std::vector<uint32_t> buffer(gap + pixels, 1);
    uint32_t *a = buffer.data(), *b = buffer.data() + gap;
    for (auto _ : state) {
        std::memcpy(b, a, pixels * 4);
        benchmark::ClobberMemory();
    }
    setBytes(state, pixels * 4);
}

void BM_Page_BitBltSrcCopy(benchmark::State &state) {
    Surface src(kPageW, kPageH, false), dst(kPageW, kPageH, false);
    for (auto _ : state) BitBlt(dst.dc, 0, 0, kPageW, kPageH, src.dc, 0, 0, SRCCOPY);
    setBytes(state, size_t(kPageW) * kPageH * 4);
}

void BM_Page_Pixman(benchmark::State &state) {
    PixmanImage src(kPageW, kPageH, PIXMAN_x8r8g8b8), dst(kPageW, kPageH, PIXMAN_x8r8g8b8);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_SRC, src.image, nullptr, dst.image, 0, 0, 0, 0, 0, 0, kPageW, kPageH);
    setBytes(state, size_t(kPageW) * kPageH * 4);
}

// The sprite: clear under the opaque part of the mask, then OR the image in.
void BM_Card_MaskedTwoPass(benchmark::State &state) {
    Surface image(kCardW, kCardH, false), mask(kCardW, kCardH, true), dst(kPageW, kPageH, false);
    SetTextColor(dst.dc, RGB(0, 0, 0));
    SetBkColor(dst.dc, RGB(255, 255, 255));
    for (auto _ : state) {
        BitBlt(dst.dc, 100, 100, kCardW, kCardH, mask.dc, 0, 0, 0x00220326);
        BitBlt(dst.dc, 100, 100, kCardW, kCardH, image.dc, 0, 0, SRCPAINT);
    }
    setBytes(state, size_t(kCardW) * kCardH * 4);
}

// The same result in one pass: the image over the destination through a 1-bit mask.
void BM_Card_PixmanMasked(benchmark::State &state) {
    PixmanImage image(kCardW, kCardH, PIXMAN_x8r8g8b8), mask(kCardW, kCardH, PIXMAN_a1),
        dst(kPageW, kPageH, PIXMAN_x8r8g8b8);
    for (auto _ : state)
        pixman_image_composite32(PIXMAN_OP_OVER, image.image, mask.image, dst.image, 0, 0, 0, 0, 100, 100, kCardW,
                                 kCardH);
    setBytes(state, size_t(kCardW) * kCardH * 4);
}

// A monochrome glyph copied into colour: 0 bits in the text colour, 1 bits in the background colour.
void BM_Glyph_MonoToColour(benchmark::State &state) {
    Surface glyph(kGlyphW, kGlyphH, true), dst(kPageW, kPageH, false);
    SetTextColor(dst.dc, RGB(255, 0, 0));
    SetBkColor(dst.dc, RGB(255, 255, 255));
    for (auto _ : state) BitBlt(dst.dc, 200, 150, kGlyphW, kGlyphH, glyph.dc, 0, 0, SRCCOPY);
    setBytes(state, size_t(kGlyphW) * kGlyphH * 4);
}

// pixman needs two steps for it: the background, then the text colour through the glyph as a mask.
void BM_Glyph_Pixman(benchmark::State &state) {
    PixmanImage mask(kGlyphW, kGlyphH, PIXMAN_a1), dst(kPageW, kPageH, PIXMAN_x8r8g8b8);
    pixman_color_t red{0xFFFF, 0, 0, 0xFFFF}, white{0xFFFF, 0xFFFF, 0xFFFF, 0xFFFF};
    pixman_image_t *fg = pixman_image_create_solid_fill(&red);
    pixman_rectangle16_t box{200, 150, kGlyphW, kGlyphH};
    for (auto _ : state) {
        pixman_image_fill_rectangles(PIXMAN_OP_SRC, dst.image, &white, 1, &box);
        pixman_image_composite32(PIXMAN_OP_OVER, fg, mask.image, dst.image, 0, 0, 0, 0, 200, 150, kGlyphW, kGlyphH);
    }
    pixman_image_unref(fg);
    setBytes(state, size_t(kGlyphW) * kGlyphH * 4);
}

} // namespace

BENCHMARK(BM_Page_BitBltSrcCopy);
BENCHMARK_CAPTURE(BM_Memcpy, Page, size_t(kPageW) * kPageH);
BENCHMARK(BM_Page_Pixman);
BENCHMARK(BM_Card_MaskedTwoPass);
BENCHMARK_CAPTURE(BM_Memcpy, Card, size_t(kCardW) * kCardH);
BENCHMARK(BM_Card_PixmanMasked);
BENCHMARK(BM_Glyph_MonoToColour);
BENCHMARK_CAPTURE(BM_Memcpy, Glyph, size_t(kGlyphW) * kGlyphH);
BENCHMARK(BM_Glyph_Pixman);

BENCHMARK_MAIN();
