// Block copies: colour and monochrome conversion, masked sprites, clipping at
// the bitmaps' edges, stretching, bitmaps from device-independent bits and
// from resources.
#include <gtest/gtest.h>

#include <cstring>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "win16.h"

using gdi_test::Canvas;
using Rows = std::vector<std::string>;

namespace {

const COLORREF kRed = RGB(255, 0, 0), kBlue = RGB(0, 0, 255), kGreen = RGB(0, 160, 0);
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0);

// Sets pixels from rows of '#' (black) and '.' (white).
void draw(const Canvas &c, const Rows &rows) {
    // Cells past the end of a row or below the last row are not touched, so a canvas keeps
    // whatever it held there. On a one-bit canvas white is stored as a 1 bit and black as a 0 bit.
    for (size_t y = 0; y < rows.size(); ++y)
        for (size_t x = 0; x < rows[y].size(); ++x)
            SetPixel(c.dc(), int(x), int(y), rows[y][x] == '#' ? kBlack : kWhite);
}

// A backdrop where every pixel differs, so any change shows.
COLORREF backdropAt(int x, int y) { return RGB(10 + 20 * x, 10 + 20 * y, 77); }
// For the 4 by 3 sprite the values run from RGB(10, 10, 77) to RGB(70, 50, 77). None is black or
// white, so a pixel wrongly cleared or wrongly set by a raster operation cannot pass for backdrop.
void paintBackdrop(const Canvas &c) {
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) SetPixel(c.dc(), x, y, backdropAt(x, y));
}

} // namespace

TEST(GdiBlt, MonochromeToColourUsesTextAndBackgroundColours) {
    Canvas mono(4, 1, true), colour(4, 1);
    draw(mono, {"#..#"});
    SetTextColor(colour.dc(), kRed);
    SetBkColor(colour.dc(), kBlue);
    // When a one-bit source meets a colour destination, 0 bits take the destination's text colour
    // and 1 bits its background colour. The bits 0110 of "#..#" therefore come out red, blue,
    // blue, red.
    ASSERT_TRUE(BitBlt(colour.dc(), 0, 0, 4, 1, mono.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(colour.rows(RECT{0, 0, 4, 1}, {{kRed, 'r'}, {kBlue, 'b'}}), Rows{"rbbr"});
}

// The rule here is a comparison, not brightness: a source pixel equal to the source context's
// background colour becomes 1, and every other colour becomes 0. Green, blue, white, green against
// a green background gives 1001, so even the white pixel turns black.
TEST(GdiBlt, ColourToMonochromeMakesTheSourceBackgroundWhite) {
    Canvas colour(4, 1), mono(4, 1, true);
    SetPixel(colour.dc(), 0, 0, kGreen);
    SetPixel(colour.dc(), 1, 0, kBlue);
    SetPixel(colour.dc(), 2, 0, kWhite);
    SetPixel(colour.dc(), 3, 0, kGreen);
    SetBkColor(colour.dc(), kGreen);
    SetBkColor(mono.dc(), kBlue) /* the destination's colours play no part */;
    ASSERT_TRUE(BitBlt(mono.dc(), 0, 0, 4, 1, colour.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(mono.rows(), Rows{".##."});
}

// The two-pass sprite: clear where the mask is opaque (0x220326, with black
// text and white background), then OR the image in.
TEST(GdiBlt, MaskedSpriteLeavesTransparentPixelsUntouched) {
    Canvas dst(4, 3), image(4, 3), mask(4, 3, true);
    paintBackdrop(dst);
    const Rows opaque = {".##.", "####", "#..#"}; // '#' opaque: mask bit 1 is white here
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            bool on = opaque[size_t(y)][size_t(x)] == '#';
            SetPixel(mask.dc(), x, y, on ? kWhite : kBlack);
            SetPixel(image.dc(), x, y, on ? RGB(200, 100 + x, 50 + y) : kBlack);
        }
    SetTextColor(dst.dc(), kBlack);
    SetBkColor(dst.dc(), kWhite);
    // This operation computes destination AND NOT source. An opaque mask bit expands to white and
    // clears the pixel, while a transparent one expands to black and keeps it. Pixel (1,0) goes
    // from RGB(30, 10, 77) to 0, and pixel (0,0) stays RGB(10, 10, 77).
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 3, mask.dc(), 0, 0, 0x00220326));
    // The OR works only because the opaque pixels are already 0 and the image is black wherever
    // the sprite is transparent. Pixel (1,0) becomes exactly RGB(200, 101, 50); without the first
    // pass, backdrop bits would mix into it.
    ASSERT_TRUE(BitBlt(dst.dc(), 0, 0, 4, 3, image.dc(), 0, 0, SRCPAINT));
    for (int y = 0; y < 3; ++y)
        for (int x = 0; x < 4; ++x) {
            bool on = opaque[size_t(y)][size_t(x)] == '#';
            EXPECT_EQ(dst.at(x, y), on ? RGB(200, 100 + x, 50 + y) : backdropAt(x, y)) << x << "," << y;
        }
}

// A glyph whose 0 bits are the shape, drawn in the caller's colour with the
// rest of the box left alone: black background, white then the colour as text.
TEST(GdiBlt, GlyphCopyPaintsTheZeroBitsOnly) {
    Canvas dst(3, 2), glyph(3, 2, true);
    paintBackdrop(dst);
    draw(glyph, {"#.#", ".#."});
    SetBkColor(dst.dc(), kBlack);
    SetTextColor(dst.dc(), kWhite);
    // With these colours a 0 bit expands to white and is cleared by AND NOT, while a 1 bit expands
    // to black and leaves the backdrop alone.
    BitBlt(dst.dc(), 0, 0, 3, 2, glyph.dc(), 0, 0, 0x00220326);
    SetTextColor(dst.dc(), kRed);
    // Now 0 bits expand to red and land on cleared pixels. The background must still be black
    // here, so that 1 bits OR in nothing; pixel (1,0) thus keeps RGB(30, 10, 77).
    BitBlt(dst.dc(), 0, 0, 3, 2, glyph.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(dst.at(0, 0), kRed);
    EXPECT_EQ(dst.at(1, 0), backdropAt(1, 0));
    EXPECT_EQ(dst.at(1, 1), kRed);
    EXPECT_EQ(dst.at(2, 1), backdropAt(2, 1));
}

TEST(GdiBlt, CopiesAreClippedAtBothBitmapsEdges) {
    Canvas src(3, 2), dst(5, 4);
    src.fill(kRed);
    dst.fill(kBlue);
    // Three rows asked from a source of two: the third destination row stays.
    ASSERT_TRUE(BitBlt(dst.dc(), 1, 1, 3, 3, src.dc(), 0, 0, SRCCOPY));
    // Partly outside the destination, from an offset in the source.
    SetPixel(src.dc(), 2, 1, kGreen);
    // Only destination pixels (0,0) and (1,0) fall on the canvas. They must take source pixels
    // (1,1) and (2,1), so the top row starts "rg"; clipping the destination without moving the
    // source start by the same amount would give "rr".
    ASSERT_TRUE(BitBlt(dst.dc(), -1, -1, 3, 2, src.dc(), 0, 0, SRCCOPY));
    EXPECT_EQ(dst.rows(RECT{0, 0, 5, 4}, {{kRed, 'r'}, {kBlue, 'b'}, {kGreen, 'g'}}),
              (Rows{"rgbbb", "brrrb", "brrrb", "bbbbb"}));
}

TEST(GdiBlt, OverlappingCopyWithinOneBitmap) {
    Canvas c(5, 1);
    for (int x = 0; x < 5; ++x) SetPixel(c.dc(), x, 0, RGB(x, 0, 0));
    // Source and destination share four of the five pixels. Copying left to right in place would
    // spread pixel 0 over the whole row; the result must be 0, 1, 2, 3 in columns 1 to 4, as if
    // the source had been read first.
    ASSERT_TRUE(BitBlt(c.dc(), 1, 0, 4, 1, c.dc(), 0, 0, SRCCOPY));
    for (int x = 1; x < 5; ++x) EXPECT_EQ(c.at(x, 0), RGB(x - 1, 0, 0));
}

TEST(GdiBlt, StretchModesCombineDroppedPixels) {
    struct Case {
        int mode;
        const char *shrunk;
    } cases[] = {{BLACKONWHITE, "##"}, {WHITEONBLACK, ".."}, {COLORONCOLOR, ".."}};
    for (const Case &k : cases) {
        Canvas src(4, 1, true), dst(2, 1, true);
        draw(src, {".#.#"});
        // The call returns the previous mode, and zero would mean failure, so the new mode is read
        // back separately.
        EXPECT_NE(SetStretchBltMode(dst.dc(), k.mode), 0);
        EXPECT_EQ(GetStretchBltMode(dst.dc()), k.mode);
        ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 2, 1, src.dc(), 0, 0, 4, 1, SRCCOPY));
        EXPECT_EQ(dst.rows(), Rows{k.shrunk}) << "mode " << k.mode;
    }
}

TEST(GdiBlt, StretchGrowsAndMirrors) {
    Canvas src(2, 1), dst(6, 2);
    SetPixel(src.dc(), 0, 0, kRed);
    SetPixel(src.dc(), 1, 0, kBlue);
    ASSERT_TRUE(StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
    // A negative width mirrors the picture: starting at 3 and running back 3, it covers columns 0
    // to 2, with red at the right end. Three columns from two pixels means one is repeated, here
    // the blue one.
    ASSERT_TRUE(StretchBlt(dst.dc(), 3, 1, -3, 1, src.dc(), 0, 0, 2, 1, SRCCOPY));
    auto rows = dst.rows(RECT{0, 0, 6, 2}, {{kRed, 'r'}, {kBlue, 'b'}, {kWhite, '.'}});
    EXPECT_EQ(rows[0], "rrbb..");
    EXPECT_EQ(rows[1], "bbr...");
}

TEST(GdiBlt, StretchIntoColourFromMonochromeKeepsThinBlackLines) {
    // A one-pixel black line survives a halving only when dropped pixels are ANDed.
    Canvas src(8, 1, true), dst(4, 1);
    // The line sits in column 3, the second pixel of its pair, which plain dropping would lose.
    // ANDing columns 2 and 3 puts it in column 1 of the result.
    draw(src, {"...#...."});
    SetStretchBltMode(dst.dc(), BLACKONWHITE);
    StretchBlt(dst.dc(), 0, 0, 4, 1, src.dc(), 0, 0, 8, 1, SRCCOPY);
    EXPECT_EQ(dst.rows(), Rows{".#.."});
}

namespace {

// A bottom-up device-independent bitmap: header, colours, rows padded to 4 bytes.
std::vector<uint8_t> dib(int w, int h, int bits, const std::vector<COLORREF> &colours,
                         const std::vector<std::vector<int>> &topDownIndices) {
    // The fields left at zero matter: no compression, and a zero used-colour count, which stands
    // for a full table of 2^bits entries. The caller must therefore pass exactly that many
    // colours, or the pixel bits start at the wrong place.
    BITMAPINFOHEADER hdr{};
    hdr.biSize = sizeof hdr;
    hdr.biWidth = w;
    hdr.biHeight = h;
    hdr.biPlanes = 1;
    hdr.biBitCount = WORD(bits);
    std::vector<uint8_t> out(sizeof hdr);
    std::memcpy(out.data(), &hdr, sizeof hdr);
    // Table entries are stored blue, green, red, then a reserved zero byte, the reverse of the
    // byte order in a COLORREF.
    for (COLORREF c : colours) out.insert(out.end(), {GetBValue(c), GetGValue(c), GetRValue(c), 0});
    // Rounds the row up to whole 32-bit units. Three pixels of 4 bits make 12 bits, (12 + 31) / 32
    // = 1 unit, so 4 bytes.
    size_t stride = ((size_t(w) * bits + 31) / 32) * 4;
    for (int y = h - 1; y >= 0; --y) {
        std::vector<uint8_t> row(stride, 0);
        for (int x = 0; x < w; ++x) {
            int v = topDownIndices[size_t(y)][size_t(x)];
            int bit = x * bits;
            // The leftmost pixel goes in the highest bits of a byte. At 4 bits, pixel 0 shifts by
            // 4 and pixel 1 by 0; at 1 bit, pixel 9 lands in byte 1 shifted by 6. An index too
            // large for its bit count would spill into its neighbours.
            row[size_t(bit / 8)] |= uint8_t(v << (8 - bits - bit % 8));
        }
        out.insert(out.end(), row.begin(), row.end());
    }
    return out;
}

} // namespace

TEST(GdiBlt, CreateDIBitmapReadsBottomUpRowsThroughTheColourTable) {
    const std::vector<COLORREF> palette = {kBlack, kRed, kBlue, kGreen};
    const std::vector<std::vector<int>> pixels = {{1, 2, 3}, {3, 0, 1}};
    Canvas screenLike(1, 1);
    for (int bits : {8, 4}) {
        std::vector<COLORREF> colours = palette;
        // Fills the table up to 256 or 16 entries; the extra white ones are not used by any pixel.
        colours.resize(size_t(1) << bits, kWhite);
        std::vector<uint8_t> data = dib(3, 2, bits, colours, pixels);
        auto *info = reinterpret_cast<const BITMAPINFO *>(data.data());
        // The pixels follow the header and the table of four-byte entries: 40 + 1024 bytes in at 8
        // bits, 40 + 64 at 4 bits.
        const uint8_t *bitsStart = data.data() + sizeof(BITMAPINFOHEADER) + 4 * colours.size();
        HBITMAP bm = CreateDIBitmap(screenLike.dc(), &info->bmiHeader, CBM_INIT, bitsStart, info, DIB_RGB_COLORS);
        ASSERT_NE(bm, nullptr) << bits;
        BITMAP b{};
        GetObject(bm, sizeof b, &b);
        EXPECT_EQ(b.bmBitsPixel, 32) << "made like the colour context";
        HDC dc = CreateCompatibleDC(nullptr);
        HGDIOBJ old = SelectObject(dc, bm);
        for (int y = 0; y < 2; ++y)
            for (int x = 0; x < 3; ++x)
                EXPECT_EQ(GetPixel(dc, x, y), palette[size_t(pixels[size_t(y)][size_t(x)])])
                    << bits << " bits, " << x << "," << y;
        // The bitmap has to leave the context before DeleteObject, which refuses an object that is
        // still selected.
        SelectObject(dc, old);
        DeleteDC(dc);
        DeleteObject(bm);
    }
    // One bit a pixel into a colour context: colours from the table, not monochrome.
    std::vector<uint8_t> data = dib(3, 1, 1, {kRed, kBlue}, {{1, 0, 1}});
    auto *info = reinterpret_cast<const BITMAPINFO *>(data.data());
    HBITMAP bm = CreateDIBitmap(screenLike.dc(), &info->bmiHeader, CBM_INIT, data.data() + sizeof(BITMAPINFOHEADER) + 8,
                                info, DIB_RGB_COLORS);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 0, 0), kBlue);
    EXPECT_EQ(GetPixel(dc, 1, 0), kRed);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
}

TEST(GdiBlt, LoadBitmapKeepsOneBitPicturesMonochrome) {
    // The counting arrow: '#' a 0 bit (black), '.' a 1 bit (white).
    static const Rows arrow = {"....##....", "...####...", "..######..", ".##.##.##.", ".#..##..#.",
                               "....##....", "....##....", "....##....", ".........."};
    std::vector<std::vector<int>> bits;
    for (const std::string &row : arrow) {
        bits.emplace_back();
        for (char c : row) bits.back().push_back(c == '#' ? 0 : 1);
    }
    static std::vector<uint8_t> data;
    data = dib(10, 9, 1, {kBlack, kWhite}, bits);
    static RESOURCEDEF res[1];
    // The entry points into the vector's buffer, so data must be filled first and not resized
    // while the resource is installed. The bytes start at the info header, with no bitmap file
    // header before it.
    res[0] = RESOURCEDEF{RT_BITMAP, "ARROW", data.data(), DWORD(data.size())};
    InstallResources(res, 1, nullptr, 0);

    // The lower-case name must find the entry stored as "ARROW": resource names match without
    // regard to case.
    HBITMAP bm = LoadBitmap(nullptr, "arrow");
    ASSERT_NE(bm, nullptr);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 1);
    EXPECT_EQ(info.bmWidth, 10);
    EXPECT_EQ(info.bmHeight, 9);
    Canvas view(10, 9, true);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bm);
    BitBlt(view.dc(), 0, 0, 10, 9, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(view.rows(), arrow);
    SelectObject(dc, old);
    DeleteDC(dc);
    DeleteObject(bm);
    EXPECT_EQ(LoadBitmap(nullptr, "MISSING"), nullptr);
    // Installs an empty table, so that tests run later in the same process do not find the arrow.
    InstallResources(nullptr, 0, nullptr, 0);
}
