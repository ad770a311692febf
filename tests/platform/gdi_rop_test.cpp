// Raster operations: every ternary code over every source and destination
// format, and every binary code for pens and brushes.
#include <gtest/gtest.h>

#include "gdi_test_support.h"
#include "win16.h"

using gdi_test::Canvas;
using gdi_test::Selected;

namespace {

DWORD ropOf(int code) { return DWORD(code) << 16; }
COLORREF grey(int v) { return RGB(v, v, v); }

// The result bit of a ternary code for pattern, source and destination bits.
int truth(int code, int p, int s, int d) { return (code >> (p * 4 + s * 2 + d)) & 1; }

// The same, bit by bit over three bytes.
int truthByte(int code, int p, int s, int d) {
    int out = 0;
    for (int j = 0; j < 8; ++j) out |= truth(code, (p >> j) & 1, (s >> j) & 1, (d >> j) & 1) << j;
    return out;
}

} // namespace

// With pattern 0xF0, source 0xCC and destination 0xAA in every channel, each
// bit position meets one of the eight combinations, so the result is the code.
TEST(GdiRop, EveryCodeColourFromColour) {
    Canvas dst(1, 1), src(1, 1);
    src.fill(grey(0xCC));
    Selected brush(dst.dc(), CreateSolidBrush(grey(0xF0)));
    for (int code = 0; code < 256; ++code) {
        dst.fill(grey(0xAA));
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 1, 1, src.dc(), 0, 0, ropOf(code)));
        ASSERT_EQ(dst.at(0, 0), grey(code)) << "code " << code;
    }
}

// A monochrome source reads as the destination's text colour (0 bits) and
// background colour (1 bits) before the operation.
TEST(GdiRop, EveryCodeColourFromMonochrome) {
    Canvas dst(2, 1), src(2, 1, true);
    SetPixel(src.dc(), 0, 0, RGB(0, 0, 0));
    SetPixel(src.dc(), 1, 0, RGB(255, 255, 255));
    SetTextColor(dst.dc(), grey(0x33));
    SetBkColor(dst.dc(), grey(0xCC));
    Selected brush(dst.dc(), CreateSolidBrush(grey(0xF0)));
    for (int code = 0; code < 256; ++code) {
        dst.fill(grey(0xAA));
        ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, ropOf(code)));
        ASSERT_EQ(dst.at(0, 0), grey(truthByte(code, 0xF0, 0x33, 0xAA))) << "0 bit, code " << code;
        ASSERT_EQ(dst.at(1, 0), grey(code)) << "1 bit, code " << code;
    }
}

// Into monochrome: a colour source pixel equal to the source's background
// colour is 1, any other 0. Four pixels hold the four source and destination
// pairs; a black and a white brush give both pattern bits.
TEST(GdiRop, EveryCodeMonochromeFromColourAndMonochrome) {
    Canvas colourSrc(4, 1), monoSrc(4, 1, true), dst(4, 1, true);
    SetBkColor(colourSrc.dc(), RGB(10, 20, 30));
    const int s[4] = {0, 0, 1, 1}, d[4] = {0, 1, 0, 1};
    for (int x = 0; x < 4; ++x) {
        SetPixel(colourSrc.dc(), x, 0, s[x] ? RGB(10, 20, 30) : RGB(200, 200, 200));
        SetPixel(monoSrc.dc(), x, 0, s[x] ? RGB(255, 255, 255) : RGB(0, 0, 0));
    }
    for (const Canvas *src : {&colourSrc, &monoSrc})
        for (int p = 0; p < 2; ++p) {
            Selected brush(dst.dc(), GetStockObject(p ? WHITE_BRUSH : BLACK_BRUSH));
            for (int code = 0; code < 256; ++code) {
                for (int x = 0; x < 4; ++x) SetPixel(dst.dc(), x, 0, d[x] ? RGB(255, 255, 255) : 0);
                ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 1, src->dc(), 0, 0, ropOf(code)));
                for (int x = 0; x < 4; ++x)
                    ASSERT_EQ(dst.at(x, 0), truth(code, p, s[x], d[x]) ? RGB(255, 255, 255) : 0)
                        << (src == &colourSrc ? "colour" : "mono") << " source, code " << code << ", pattern " << p
                        << ", pixel " << x;
            }
        }
}

// Whole rows, long enough for the four-pixel loops and starting off a byte of
// the monochrome source: each channel of each pixel must follow the table.
TEST(GdiRop, LongUnalignedRowsFollowTheTable) {
    const int w = 29, sx = 3;
    Canvas dst(w, 1), colourSrc(sx + w, 1), monoSrc(sx + w, 1, true);
    auto colourAt = [](int x, int salt) {
        return RGB((x * 37 + salt) & 255, (x * 91 + 3 * salt) & 255, (x * 53) & 255);
    };
    for (int x = 0; x < sx + w; ++x) {
        SetPixel(colourSrc.dc(), x, 0, colourAt(x, 17));
        SetPixel(monoSrc.dc(), x, 0, (x * 5 + x / 3) % 3 ? RGB(255, 255, 255) : 0);
    }
    const COLORREF text = RGB(0x12, 0x9C, 0xE1), bk = RGB(0xF3, 0x05, 0x6A), brush = RGB(0x3C, 0xA5, 0x0F);
    SetTextColor(dst.dc(), text);
    SetBkColor(dst.dc(), bk);
    Selected b(dst.dc(), CreateSolidBrush(brush));
    for (const Canvas *src : {&colourSrc, &monoSrc})
        for (int code = 0; code < 256; ++code) {
            for (int x = 0; x < w; ++x) SetPixel(dst.dc(), x, 0, colourAt(x, 101));
            ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, w, 1, src->dc(), sx, 0, ropOf(code)));
            for (int x = 0; x < w; ++x) {
                COLORREF sp = src->at(sx + x, 0), dp = colourAt(x, 101);
                if (src == &monoSrc) sp = sp == RGB(255, 255, 255) ? bk : text;
                COLORREF want = RGB(truthByte(code, GetRValue(brush), GetRValue(sp), GetRValue(dp)),
                                    truthByte(code, GetGValue(brush), GetGValue(sp), GetGValue(dp)),
                                    truthByte(code, GetBValue(brush), GetBValue(sp), GetBValue(dp)));
                ASSERT_EQ(dst.at(x, 0), want)
                    << (src == &monoSrc ? "mono" : "colour") << " source, code " << code << ", pixel " << x;
            }
        }
}

TEST(GdiRop, PatBltTakesOnlyPatternOperations) {
    Canvas c(3, 1);
    c.fill(grey(0xAA));
    Selected brush(c.dc(), CreateSolidBrush(grey(0xF0)));
    EXPECT_TRUE(PatBlt(c.dc(), 0, 0, 1, 1, PATINVERT));
    EXPECT_TRUE(PatBlt(c.dc(), 3, 1, -2, -1, DSTINVERT)) << "negative extents count back";
    EXPECT_FALSE(PatBlt(c.dc(), 0, 0, 1, 1, SRCCOPY));
    EXPECT_EQ(c.at(0, 0), grey(0x5A));
    EXPECT_EQ(c.at(1, 0), grey(0x55));
    EXPECT_EQ(c.at(2, 0), grey(0x55));
}

// Binary codes: bit i of code - 1 is the result for pen and destination bits
// with i = pen * 2 + destination.
TEST(GdiRop, EveryBinaryCodeForLinesAndFills) {
    Canvas c(3, 2);
    HPEN pen = CreatePen(PS_SOLID, 1, grey(0xCC));
    Selected brush(c.dc(), CreateSolidBrush(grey(0xCC)));
    for (int code = R2_BLACK; code <= R2_WHITE; ++code) {
        int expected = 0;
        for (int j = 0; j < 8; ++j) {
            int p = (0xCC >> j) & 1, d = (0xAA >> j) & 1;
            expected |= (((code - 1) >> (p * 2 + d)) & 1) << j;
        }
        c.fill(grey(0xAA));
        EXPECT_NE(SetROP2(c.dc(), code), 0);
        HGDIOBJ old = SelectObject(c.dc(), pen);
        MoveTo(c.dc(), 0, 0);
        LineTo(c.dc(), 1, 0);
        // A rectangle without an outline: the brush alone, through the same code.
        SelectObject(c.dc(), GetStockObject(NULL_PEN));
        Rectangle(c.dc(), 1, 1, 3, 3);
        SelectObject(c.dc(), old);
        EXPECT_EQ(c.at(0, 0), grey(expected)) << "line, code " << code;
        EXPECT_EQ(c.at(1, 1), grey(expected)) << "fill, code " << code;
        EXPECT_EQ(c.at(1, 0), grey(0xAA)) << "the last point of a line is not drawn";
    }
    DeleteObject(pen);
}
