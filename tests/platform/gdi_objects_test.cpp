// Device contexts and GDI objects: defaults, selection, deletion, stock objects.
#include <gtest/gtest.h>

#include "core/bridge.h"
#include "gdi_test_support.h"
#include "win16.h"

using gdi_test::Canvas;

namespace {

// GetObject returns the number of bytes it filled in. A null brush has no meaningful colour, so
// CLR_INVALID stands for it in the table of cases.
COLORREF brushColour(int stock) {
    LOGBRUSH lb{};
    EXPECT_EQ(GetObject(GetStockObject(stock), sizeof lb, &lb), int(sizeof lb));
    return lb.lbStyle == BS_NULL ? CLR_INVALID : lb.lbColor;
}

// The structure starts zeroed, so if GetObject fails the callers compare against zeros and not
// stray memory.
BITMAP bitmapInfo(HBITMAP bm) {
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    return info;
}

} // namespace

TEST(GdiObjects, StockBrushesAndPensHaveTheOldColours) {
    struct Case {
        int stock;
        COLORREF colour;
    } cases[] = {
        {WHITE_BRUSH, RGB(255, 255, 255)}, {LTGRAY_BRUSH, RGB(192, 192, 192)}, {DKGRAY_BRUSH, RGB(128, 128, 128)},
        {BLACK_BRUSH, RGB(0, 0, 0)},       {NULL_BRUSH, CLR_INVALID},
    };
    for (const Case &c : cases) EXPECT_EQ(brushColour(c.stock), c.colour) << c.stock;

    LOGPEN pen{};
    GetObject(GetStockObject(WHITE_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnColor, RGB(255, 255, 255));
    GetObject(GetStockObject(NULL_PEN), sizeof pen, &pen);
    EXPECT_EQ(pen.lopnStyle, UINT(PS_NULL));
    // An index that names no stock object gives null, not a default.
    EXPECT_EQ(GetStockObject(99), nullptr);
}

TEST(GdiObjects, NewContextHasTheDefaultAttributes) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    EXPECT_EQ(GetTextAlign(dc), UINT(TA_LEFT | TA_TOP));
    // SelectObject hands back what was selected: the stock defaults.
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HBRUSH brush = CreateSolidBrush(RGB(4, 5, 6));
    EXPECT_EQ(SelectObject(dc, pen), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, brush), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(ANSI_VAR_FONT)), GetStockObject(SYSTEM_FONT));
    // Putting the stock objects back returns the test's own pen and brush, which proves they were
    // selected, and frees them for the DeleteObject calls that follow.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), pen);
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), brush);
    DeleteObject(pen);
    DeleteObject(brush);
    DeleteDC(dc);
}

TEST(GdiObjects, MemoryContextStartsWithOneByOneMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP mine = CreateBitmap(8, 8, 1, 32, nullptr);
    // Selecting the first real bitmap hands back the one the context was created with; it is kept
    // so that it can be put back later.
    HGDIOBJ first = SelectObject(dc, mine);
    BITMAP info = bitmapInfo(static_cast<HBITMAP>(first));
    EXPECT_EQ(info.bmWidth, 1);
    EXPECT_EQ(info.bmHeight, 1);
    EXPECT_EQ(info.bmBitsPixel, 1);
    // Bitmaps made for a memory context take the format of its bitmap.
    HBITMAP colour = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_EQ(bitmapInfo(colour).bmBitsPixel, 32);
    // With the one-bit bitmap back in place, the next compatible bitmap must be one-bit too. This
    // also releases mine, so that all three deletions below can succeed.
    SelectObject(dc, first);
    HBITMAP mono = CreateCompatibleBitmap(dc, 4, 4);
    EXPECT_EQ(bitmapInfo(mono).bmBitsPixel, 1);
    for (HBITMAP b : {mine, colour, mono}) EXPECT_TRUE(DeleteObject(b));
    DeleteDC(dc);
}

TEST(GdiObjects, BitmapSizesAndRowPadding) {
    struct Case {
        int w, h, bits, widthBytes;
    } cases[] = {{9, 3, 1, 2}, {16, 1, 1, 2}, {17, 2, 1, 4}, {5, 2, 32, 20}};
    for (const Case &c : cases) {
        HBITMAP bm = CreateBitmap(c.w, c.h, 1, c.bits, nullptr);
        BITMAP info = bitmapInfo(bm);
        EXPECT_EQ(info.bmWidth, c.w);
        EXPECT_EQ(info.bmHeight, c.h);
        EXPECT_EQ(info.bmWidthBytes, c.widthBytes) << c.w << "x" << c.bits;
        EXPECT_EQ(info.bmBitsPixel, c.bits);
        DeleteObject(bm);
    }
}

TEST(GdiObjects, MonochromeBitsRoundTripWithWordRows) {
    // 10 pixels wide: two bytes a row, the last six bits padding.
    const uint8_t bits[] = {0xF0, 0xC0, 0x0F, 0x40};
    HBITMAP bm = CreateBitmap(10, 2, 1, 1, bits);
    uint8_t back[4] = {};
    EXPECT_EQ(GetBitmapBits(bm, sizeof back, back), 4);
    EXPECT_EQ(std::vector<uint8_t>(back, back + 4), std::vector<uint8_t>(bits, bits + 4));
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 4, 0), RGB(0, 0, 0));
    EXPECT_EQ(GetPixel(dc, 9, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(dc, 9, 1), RGB(255, 255, 255));
    // Pixel 10 has a bit in the padded row but lies beyond the bitmap's width, so it must count as
    // outside.
    EXPECT_EQ(GetPixel(dc, 10, 0), CLR_INVALID);
    SelectObject(dc, old);
    DeleteObject(bm);
    DeleteDC(dc);
}

TEST(GdiObjects, DeletingFollowsTheRules) {
    size_t before = w16::gdi::liveObjectCount();
    HDC dc = CreateCompatibleDC(nullptr);
    HPEN pen = CreatePen(PS_SOLID, 2, RGB(9, 9, 9));
    // The count was taken before the context was made, and yet only the pen adds to it: neither a
    // context nor its initial bitmap counts as a live object.
    EXPECT_EQ(w16::gdi::liveObjectCount(), before + 1);
    SelectObject(dc, pen);
    EXPECT_FALSE(DeleteObject(pen)) << "selected objects stay";
    SelectObject(dc, GetStockObject(BLACK_PEN));
    EXPECT_TRUE(DeleteObject(pen));
    EXPECT_FALSE(DeleteObject(pen)) << "a stale handle is not found";
    EXPECT_EQ(SelectObject(dc, pen), nullptr);
    EXPECT_EQ(w16::gdi::liveObjectCount(), before);

    // Stock objects are never deleted and stay usable.
    HGDIOBJ white = GetStockObject(WHITE_BRUSH);
    // Deleting a stock object reports success but does nothing, as the same handle and colour
    // afterwards show.
    EXPECT_TRUE(DeleteObject(white));
    EXPECT_EQ(brushColour(WHITE_BRUSH), RGB(255, 255, 255));
    EXPECT_EQ(GetStockObject(WHITE_BRUSH), white);
    DeleteDC(dc);
    // A deleted context's handle must be refused by later calls, and CLR_INVALID is how
    // SetTextColor reports failure.
    EXPECT_EQ(SetTextColor(dc, 0), CLR_INVALID);
    EXPECT_FALSE(DeleteDC(dc));
}

TEST(GdiObjects, ABitmapLivesInOneContextAtATime) {
    HDC a = CreateCompatibleDC(nullptr), b = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(4, 4, 1, 32, nullptr);
    HGDIOBJ oldA = SelectObject(a, bm);
    EXPECT_NE(oldA, nullptr);
    // The second context refuses the bitmap with null while the first still holds it. Once a takes
    // its old bitmap back, the same call succeeds.
    EXPECT_EQ(SelectObject(b, bm), nullptr);
    SelectObject(a, oldA);
    HGDIOBJ oldB = SelectObject(b, bm);
    EXPECT_NE(oldB, nullptr);
    SelectObject(b, oldB);
    DeleteObject(bm);
    DeleteDC(a);
    DeleteDC(b);
}

TEST(GdiObjects, ContextCountsFollowCreationAndDeletion) {
    size_t before = w16::gdi::liveDCCount();
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(w16::gdi::liveDCCount(), before + 1);
    DeleteDC(dc);
    EXPECT_EQ(w16::gdi::liveDCCount(), before);
}

TEST(GdiObjects, SaveDCAndRestoreDC) {
    Canvas c(4, 4);
    HDC dc = c.dc();
    SetTextColor(dc, RGB(1, 1, 1));
    int level = SaveDC(dc);
    EXPECT_EQ(level, 1);
    SetTextColor(dc, RGB(2, 2, 2));
    SaveDC(dc);
    SetTextColor(dc, RGB(3, 3, 3));
    SetBkMode(dc, TRANSPARENT);
    // Minus one undoes the latest save, made while the text was RGB(2, 2, 2) and the mode still
    // OPAQUE. The next restore names level 1 and brings back RGB(1, 1, 1), leaving the stack
    // empty.
    EXPECT_TRUE(RestoreDC(dc, -1));
    EXPECT_EQ(GetTextColor(dc), RGB(2, 2, 2));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_TRUE(RestoreDC(dc, level));
    EXPECT_EQ(GetTextColor(dc), RGB(1, 1, 1));
    EXPECT_FALSE(RestoreDC(dc, 1)) << "nothing saved any more";
}

TEST(GdiObjects, DeviceCapsDescribeTheScreen) {
    HDC dc = CreateCompatibleDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSY), 96);
    EXPECT_EQ(GetDeviceCaps(dc, HORZRES), 640);
    EXPECT_EQ(GetDeviceCaps(dc, VERTRES), 480);
    EXPECT_EQ(GetDeviceCaps(dc, BITSPIXEL), 32);
    EXPECT_EQ(GetDeviceCaps(dc, RASTERCAPS) & RC_PALETTE, 0);
    DeleteDC(dc);
}

TEST(GdiObjects, PalettesAreKeptSelectedAndLookedUp) {
    // Laid out like a LOGPALETTE, whose own entry array is declared with a single element, so that
    // three entries can follow the header for the cast below.
    struct {
        WORD version, count;
        PALETTEENTRY entries[3];
    } lp{0x300, 3, {{10, 20, 30, 0}, {40, 50, 60, 0}, {70, 80, 90, 0}}};
    HPALETTE pal = CreatePalette(reinterpret_cast<const LOGPALETTE *>(&lp));
    ASSERT_NE(pal, nullptr);
    PALETTEENTRY back[3] = {};
    // Five entries are asked for from index 1, but the palette ends after index 2, so two are
    // copied and back[1] is the palette's last entry.
    EXPECT_EQ(GetPaletteEntries(pal, 1, 5, back), 2u);
    EXPECT_EQ(back[1].peBlue, 90);
    WORD count = 0;
    // For a palette GetObject gives only the number of entries, as one two-byte WORD.
    EXPECT_EQ(GetObject(pal, sizeof count, &count), 2);
    EXPECT_EQ(count, 3);

    Canvas c(2, 1);
    HPALETTE old = SelectPalette(c.dc(), pal, FALSE);
    EXPECT_EQ(old, GetStockObject(DEFAULT_PALETTE));
    EXPECT_EQ(RealizePalette(c.dc()), 0u) << "true colour: nothing to map";
    // PALETTEINDEX carries an index in place of a colour, looked up in the selected palette when
    // drawing; entry 1 is RGB(40, 50, 60).
    SetPixel(c.dc(), 0, 0, PALETTEINDEX(1));
    EXPECT_EQ(c.at(0, 0), RGB(40, 50, 60));
    EXPECT_EQ(SelectPalette(c.dc(), old, FALSE), pal);
    SelectPalette(c.dc(), pal, FALSE);
    // Unlike a pen, a palette may be deleted while selected. The context then falls back to the
    // default palette, so the next SelectPalette returns that and not the dead handle.
    EXPECT_TRUE(DeleteObject(pal)) << "a selected palette can go: it only names colours";
    EXPECT_EQ(SelectPalette(c.dc(), old, FALSE), old) << "the context is back on the default palette";
    EXPECT_FALSE(DeleteObject(pal)) << "gone";
}
