/*
 * Checks how PCX files become a bitmap, a mask and a palette, and how the pieces are then drawn
 * with the mask. A test builds the file's bytes in memory, Load writes them to the scratch folder
 * and runs PCXtoPicData, and the pixels are read back one by one. The ramp palette links both
 * ends, because a pixel's red value gives its index. The fixture holds one picture at a time, so
 * each Load replaces what the former one left. Broken and shortened files go the same way, and
 * Sprites builds on the fixture for drawing onto a second canvas.
 */
#include "picture/pictutil.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "draw_test_support.h"
#include "pcx_test_files.h"
#include "program_test.h"

namespace {

using pcxtest::Bytes;

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);

// Owns pic and palette and frees them after each test. The file name has no folder because the
// loader looks in NbkPak under the current directory, which dir sets up.
class Pictures : public ProgramTest {
protected:
    void TearDown() override {
        FreePicData(&pic);
        if (palette) DeleteObject(palette);
    }
    // Writes the file and loads it into pic (with its palette into palette).
    void Load(const Bytes &file, BOOL mask, bool withPalette = false) {
        // Several loads in one test would otherwise leave the earlier bitmaps behind.
        FreePicData(&pic);
        dir.Put("TEST.PCX", file);
        // The palette goes in by address with whatever it held before, and the loader replaces it.
        // With nullptr the picture loads without handing one out.
        PCXtoPicData(canvas.hdc, "TEST.PCX", withPalette ? &palette : nullptr, &pic, mask);
    }
    int Width() {
        int w, h;
        GetDDBSize(pic.hPicBitmap, &w, &h);
        return w;
    }
    COLORREF Image(int x, int y) { return pcxtest::PixelOf(pic.hPicBitmap, x, y); }
    // In the mask white is opaque and black is transparent; it needs a picture that was loaded
    // with a mask.
    bool Opaque(int x, int y) { return pcxtest::PixelOf(pic.hMaskBitmap, x, y) == kWhite; }

    pcxtest::ScratchDataDir dir;
    Canvas canvas{64, 64};
    PICDATA pic = {};
    HPALETTE palette = 0;
};

// The 256 ramp colours have red = index.
int Index256(COLORREF c) { return GetRValue(c); }

// An 8-bit picture from its header and encoded data, then the ramp palette.
Bytes Raw8(int width, int height, const Bytes &data) {
    pcxtest::Header h;
    h.width = width;
    h.height = height;
    Bytes file = pcxtest::HeaderBytes(h);
    // The data goes in exactly as given, so a test can use encodings that EncodeRow does not
    // produce, such as a run crossing a row's end.
    file.insert(file.end(), data.begin(), data.end());
    pcxtest::AppendPalette256(file, pcxtest::RampPalette(256));
    return file;
}

TEST_F(Pictures, RunLengthRules) {
    struct Case {
        const char *what;
        Bytes data;
        Bytes pixels; // two rows of 4
    };
    // A byte above 0xC0 is a count in its low six bits, followed by the value. In the case cut at
    // the row's end, 0xC9 asks for nine 3s after the 1; three fit in the row of 4, the other six
    // are dropped, and the next row starts with the 4.
    const Case cases[] = {
        {"0xC0 is a literal", {0xC0, 1, 2, 3, 4, 5, 6, 7}, {192, 1, 2, 3, 4, 5, 6, 7}},
        {"0xC1 0xC0 is one 192", {0xC1, 0xC0, 9, 9, 9, 1, 2, 3, 4}, {192, 9, 9, 9, 1, 2, 3, 4}},
        {"0xC2 7 is two 7s", {0xC2, 7, 0xC2, 9, 0xC4, 0xFF}, {7, 7, 9, 9, 255, 255, 255, 255}},
        {"a run is cut at the row's end", {1, 0xC9, 3, 4, 5, 6, 7}, {1, 3, 3, 3, 4, 5, 6, 7}},
        {"0xFF repeats 63 times", {0xFF, 8, 1, 2, 3, 4}, {8, 8, 8, 8, 1, 2, 3, 4}},
    };
    for (const Case &c : cases) {
        // No mask, since the value of the top-left pixel would otherwise turn black and its index
        // be lost.
        Load(Raw8(4, 2, c.data), FALSE);
        ASSERT_NE(pic.hPicBitmap, nullptr) << c.what;
        for (int i = 0; i < 8; ++i) EXPECT_EQ(Index256(Image(i % 4, i / 4)), c.pixels[i]) << c.what << " @" << i;
    }
}

// The data is read in chunks; a run whose two bytes lie in two chunks still works.
TEST_F(Pictures, RunAcrossTwoChunks) {
    // 300 by 134 is 40200 pixels, more than the first chunk covers.
    const int width = 300, height = 134;
    Bytes data;
    // Values below 100 are literals, one byte a pixel, so byte and pixel numbers agree up to the
    // run.
    for (int i = 0; i < 31999; ++i) data.push_back(static_cast<uint8_t>(i % 100));
    data.push_back(0xC3); // the last byte of the first chunk
    // The run puts 150, a value found nowhere else, into pixels 31999 to 32001. They are columns
    // 199 to 201 of row 106, so the row's end does not cut the run.
    data.push_back(150);
    while (data.size() < width * height - 1) data.push_back(static_cast<uint8_t>(data.size() % 100));
    Load(Raw8(width, height, data), FALSE);
    ASSERT_NE(pic.hPicBitmap, nullptr);
    auto at = [&](int i) { return Index256(Image(i % width, i / width)); };
    EXPECT_EQ(at(31998), 31998 % 100);
    EXPECT_EQ(at(31999), 150);
    EXPECT_EQ(at(32000), 150);
    EXPECT_EQ(at(32001), 150);
    // Two bytes made three pixels, so from here a pixel's value comes from the byte one place
    // earlier: pixel 32002 shows byte 32001, which is 1.
    EXPECT_EQ(at(32002), 32001 % 100);
    EXPECT_EQ(at(width * height - 1), (width * height - 2) % 100);
}

// Every pixel of a 9-pixel-wide picture, in each depth: the row lengths
// (12, 8 and 2 bytes) and the plane order must all be right.
TEST_F(Pictures, ThreeDepths) {
    // Nine pixels need a second byte in each one-bit plane. In the file the rows take 10 bytes,
    // four times 2 bytes, and 2 bytes.
    const int w = 9, h = 3;
    for (int depth : {8, 4, 1}) {
        const int n = depth == 8 ? 256 : depth == 4 ? 16 : 2;
        Bytes pixels(w * h);
        // Steps of 7, and 3 more for each row, spread the values over the depth's range. With 16
        // colours the first pixel of the second row is (63 + 3) % 16 = 2, while the one above it
        // is 0.
        for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<uint8_t>((i * 7 + i / w * 3) % n);
        // Picture1 takes no palette, so the two colours expected for it are fixed.
        const auto colors = depth == 1 ? std::vector<COLORREF>{kBlack, kWhite} : pcxtest::RampPalette(n);
        Load(depth == 8   ? pcxtest::Picture8(w, h, pixels, colors)
             : depth == 4 ? pcxtest::Picture4(w, h, pixels, colors)
                          : pcxtest::Picture1(w, h, pixels),
             FALSE);
        ASSERT_NE(pic.hPicBitmap, nullptr) << depth;
        EXPECT_EQ(Width(), w);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x)
                EXPECT_EQ(Image(x, y), colors[pixels[y * w + x]]) << depth << " (" << x << ", " << y << ")";
    }
}

TEST_F(Pictures, PlaneZeroIsTheHighBit) {
    pcxtest::Header h;
    h.width = 8;
    h.height = 1;
    h.bitsPerPixel = 1;
    h.planes = 4;
    // Set by hand, because the helper would round a row of one byte up to two.
    h.bytesPerRow = 1;
    const auto colors = pcxtest::RampPalette(16);
    for (int i = 0; i < 16; ++i) {
        h.palette16[3 * i] = GetRValue(colors[i]);
        h.palette16[3 * i + 1] = GetGValue(colors[i]);
        h.palette16[3 * i + 2] = GetBValue(colors[i]);
    }
    Bytes file = pcxtest::HeaderBytes(h);
    // Pixel 0: plane 0 only; pixel 1: plane 3 only; pixel 2: planes 0 and 2.
    for (uint8_t plane : {0xA0, 0x00, 0x20, 0x40}) file.push_back(plane);
    Load(file, FALSE);
    ASSERT_NE(pic.hPicBitmap, nullptr);
    EXPECT_EQ(Image(0, 0), colors[8]);
    EXPECT_EQ(Image(1, 0), colors[1]);
    EXPECT_EQ(Image(2, 0), colors[10]);
    EXPECT_EQ(Image(3, 0), colors[0]);
}

// The value of the top-left pixel is transparent in every depth: mask bit 0,
// and black in the image. Every other pixel is opaque and keeps its colour.
TEST_F(Pictures, MaskFromTheTopLeftPixel) {
    const int w = 11, h = 3;
    for (int depth : {8, 4, 1}) {
        const int n = depth == 8 ? 256 : depth == 4 ? 16 : 2;
        const int key = depth == 1 ? 1 : 5;
        Bytes pixels(w * h);
        // Every third pixel has the key, beginning with the top-left one. A pixel that would get
        // it by chance becomes 0: pixel 5 of the 16-colour picture is 0, not 5. Since 11 is no
        // multiple of 3, the pattern shifts from row to row.
        for (int i = 0; i < w * h; ++i) pixels[i] = static_cast<uint8_t>(i % 3 == 0 ? key : (i % n == key ? 0 : i % n));
        const auto colors = depth == 1 ? std::vector<COLORREF>{kBlack, kWhite} : pcxtest::RampPalette(n);
        const Bytes file = depth == 8   ? pcxtest::Picture8(w, h, pixels, colors)
                           : depth == 4 ? pcxtest::Picture4(w, h, pixels, colors)
                                        : pcxtest::Picture1(w, h, pixels);
        Load(file, TRUE);
        ASSERT_NE(pic.hMaskBitmap, nullptr) << depth;
        for (int i = 0; i < w * h; ++i) {
            const int x = i % w, y = i / w;
            const bool transparent = pixels[i] == key;
            // Index 0 is black as well but opaque, so the mask has to tell it from a transparent
            // pixel; the image alone cannot.
            EXPECT_EQ(Opaque(x, y), !transparent) << depth << " @" << i;
            EXPECT_EQ(Image(x, y), transparent ? kBlack : colors[pixels[i]]) << depth << " @" << i;
        }
        // Without a mask every pixel keeps its value.
        Load(file, FALSE);
        // The mask of the load before must not remain.
        EXPECT_EQ(pic.hMaskBitmap, nullptr);
        EXPECT_EQ(Image(0, 0), colors[key]) << depth;
    }
}

using BlackPixel = ProgramTest;

TEST_F(BlackPixel, ChosenFromThePalette) {
    struct Case {
        int nColors;
        std::vector<int> black;
        int expected;
    };
    // A black entry 0 wins over later ones, as in {0, 7}. Otherwise the last black entry is taken,
    // so {3, 9} gives 9, and with no black at all it is the last entry, 255 or 15.
    const Case cases[] = {
        {256, {0, 7}, 0}, {256, {3, 9}, 9}, {256, {}, 255}, {16, {}, 15}, {16, {2}, 2}, {2, {0}, 0},
    };
    for (const Case &c : cases) {
        // The filler colour is not black, so only the listed entries count.
        std::vector<PALETTEENTRY> colors(c.nColors, PALETTEENTRY{10, 20, 30, 0});
        for (int i : c.black) colors[i] = {0, 0, 0, 0};
        EXPECT_EQ(FindBlackPixel(colors.data(), c.nColors), c.expected) << c.nColors;
    }
}

// Without black in the palette, transparent pixels take the last colour.
TEST_F(Pictures, NoBlackMeansTheLastEntry) {
    auto colors = pcxtest::RampPalette(256);
    // Nearly black does not count as black. The other ramp entries have blue 40, so the palette
    // now has no black at all.
    colors[0] = RGB(1, 1, 1);
    // The transparent value is 4, so both end pixels change and the 6 between them stays.
    Load(pcxtest::Picture8(3, 1, {4, 6, 4}, colors), TRUE);
    EXPECT_EQ(Image(0, 0), colors[255]);
    EXPECT_EQ(Image(1, 0), colors[6]);
    EXPECT_EQ(Image(2, 0), colors[255]);
}

TEST_F(Pictures, PaletteSlotTakesTheFileColours) {
    const auto colors = pcxtest::RampPalette(256);
    Load(pcxtest::Picture8(2, 2, {1, 2, 3, 4}, colors), FALSE, true);
    ASSERT_NE(palette, nullptr);
    PALETTEENTRY entries[256];
    // The return value is the number of entries copied, which shows the size of the palette here
    // and after the second load.
    ASSERT_EQ(GetPaletteEntries(palette, 0, 256, entries), 256u);
    for (int i : {0, 1, 128, 255}) {
        EXPECT_EQ(RGB(entries[i].peRed, entries[i].peGreen, entries[i].peBlue), colors[i]) << i;
        EXPECT_EQ(entries[i].peFlags, 0) << i;
    }
    // A 16-colour picture replaces it with its 16 colours.
    Load(pcxtest::Picture4(2, 2, {1, 2, 3, 4}, pcxtest::RampPalette(16)), FALSE, true);
    ASSERT_NE(palette, nullptr);
    EXPECT_EQ(GetPaletteEntries(palette, 0, 256, entries), 16u);
}

TEST_F(Pictures, MissingFileLeavesNothing) {
    // A good picture comes first, so that the failed load has two bitmaps and a palette to clear.
    Load(pcxtest::Picture8(2, 2, {1, 2, 3, 4}, pcxtest::RampPalette(256)), TRUE, true);
    ASSERT_NE(palette, nullptr);
    // Called directly, since Load would free pic and write the file first.
    PCXtoPicData(canvas.hdc, "NOSUCH.PCX", &palette, &pic, TRUE);
    EXPECT_EQ(pic.hPicBitmap, nullptr);
    EXPECT_EQ(pic.hMaskBitmap, nullptr);
    EXPECT_EQ(palette, nullptr);
}

TEST_F(Pictures, SizeAndFree) {
    Load(pcxtest::Picture8(9, 5, Bytes(45, 3), pcxtest::RampPalette(256)), TRUE);
    int w = 0, h = 0;
    GetDDBSize(pic.hPicBitmap, &w, &h);
    EXPECT_EQ(w, 9);
    EXPECT_EQ(h, 5);
    RECT r;
    GetDDBRect(pic.hMaskBitmap, &r);
    EXPECT_EQ(r.right, 9);
    EXPECT_EQ(r.bottom, 5);
    FreePicData(&pic);
    EXPECT_EQ(pic.hPicBitmap, nullptr);
    EXPECT_EQ(pic.hMaskBitmap, nullptr);
    // A null bitmap has the size 0 by 0, and both values are written, not left at 9 and 5.
    GetDDBSize(pic.hPicBitmap, &w, &h);
    EXPECT_EQ(w, 0);
    EXPECT_EQ(h, 0);
    // FreePicData sets its handles to null, so it can be called again, as TearDown also does after
    // this test.
    FreePicData(&pic); // nothing left to free
}

// Broken files: each loads as far as its data goes or not at all, and never
// reads or writes outside a buffer (the sanitizer build checks that).
TEST_F(Pictures, BrokenFiles) {
    // This file has 905 bytes: 128 of header, four rows of 16 equal pixels as the run D0 07, and
    // 769 of palette. Cutting it to 700 leaves less than the palette alone needs.
    const Bytes good = pcxtest::Picture8(16, 4, Bytes(64, 7), pcxtest::RampPalette(256));
    // Each change works on a copy, so no case affects another.
    auto withHeader = [&](auto change) {
        Bytes file = good;
        change(file);
        return file;
    };
    struct Case {
        const char *what;
        Bytes file;
        bool loads;
    };
    // Width and height are last minus first plus one: a first column of 16 with a last of 15 makes
    // the width 0. A row of 8 bytes cannot hold 16 pixels and is refused, while 768 is accepted
    // with the surplus unused. 4000 rows still load although the data covers four, but 20000 do
    // not.
    const Case cases[] = {
        {"empty file", {}, false},
        {"half a header", Bytes(good.begin(), good.begin() + 60), false},
        {"header only", Bytes(good.begin(), good.begin() + 128), false},
        {"8-bit file shorter than its palette", Bytes(good.begin(), good.begin() + 700), false},
        {"depth 2", withHeader([](Bytes &f) { f[3] = 2; }), false},
        {"depth 24", withHeader([](Bytes &f) { f[3] = 8, f[65] = 3; }), false},
        {"zero width", withHeader([](Bytes &f) { pcxtest::PutWord(f, 4, 16); }), false},
        {"zero height", withHeader([](Bytes &f) { pcxtest::PutWord(f, 6, 4); }), false},
        {"bytesPerRow over 768", withHeader([](Bytes &f) { pcxtest::PutWord(f, 66, 800); }), false},
        {"bytesPerRow short of the width", withHeader([](Bytes &f) { pcxtest::PutWord(f, 66, 8); }), false},
        {"huge picture", withHeader([](Bytes &f) {
             // 768 columns by 65535 rows, about 50 million pixels.
             pcxtest::PutWord(f, 8, 767), pcxtest::PutWord(f, 10, 65534), pcxtest::PutWord(f, 66, 768);
         }),
         false},
        {"taller than a bitmap can be", withHeader([](Bytes &f) { pcxtest::PutWord(f, 10, 19999); }), false},
        {"height lies: 4000 rows", withHeader([](Bytes &f) { pcxtest::PutWord(f, 10, 3999); }), true},
        {"wide bytesPerRow", withHeader([](Bytes &f) { pcxtest::PutWord(f, 66, 768); }), true},
        {"runs up to the end of the file",
         [] {
             Bytes f = Raw8(16, 4, {});
             // Removes the palette, which leaves the 128 header bytes. The rest up to 900 is 0xFF,
             // so the file has no palette marker and its data consists of runs of 63 that go on to
             // the last byte.
             f.resize(f.size() - 769);
             f.push_back(0xFF);
             f.resize(900, 0xFF);
             return f;
         }(),
         true},
    };
    for (const Case &c : cases) {
        Load(c.file, TRUE, true);
        EXPECT_EQ(pic.hPicBitmap != nullptr, c.loads) << c.what;
        // Bitmap and mask come together or not at all.
        EXPECT_EQ(pic.hMaskBitmap != nullptr, c.loads) << c.what;
        if (!c.loads) {
            EXPECT_EQ(palette, nullptr) << c.what;
        }
    }
}

// A file that ends early: the rows its data covers are decoded, the rest are 0.
TEST_F(Pictures, ShortDataLoadsWhatIsThere) {
    // One byte holds the 8 pixels and is padded to two, so a row is FF 00, encoded as C1 FF 00.
    // Four rows are 12 bytes, and a one-bit file has no palette after them. Taking off 5 leaves 7:
    // two rows and a C1 without its value.
    Bytes file = pcxtest::Picture1(8, 4, Bytes(32, 1)); // all white
    file.resize(file.size() - 5);                       // rows of C1 FF 00: two rows are left, and half a run
    Load(file, FALSE);
    ASSERT_NE(pic.hPicBitmap, nullptr);
    for (int x = 0; x < 8; ++x) {
        EXPECT_EQ(Image(x, 0), kWhite) << x;
        EXPECT_EQ(Image(x, 1), kWhite) << x;
        EXPECT_EQ(Image(x, 2), kBlack) << x;
        EXPECT_EQ(Image(x, 3), kBlack) << x;
    }
}

// Adds a sprite sheet and a second canvas. The green is not in the ramp palette, so a board pixel
// that is still green was not drawn on.
class Sprites : public Pictures {
protected:
    // A sheet of three 25-pixel cells: index 1 (the top-left pixel) is
    // transparent; cells 0 and 1 are index 3, cell 2 index 7 with a
    // transparent column at its x = 5.
    void LoadSheet() {
        Bytes pixels(75 * 25);
        for (int y = 0; y < 25; ++y)
            for (int x = 0; x < 75; ++x) pixels[y * 75 + x] = x >= 50 ? (x == 55 ? 1 : 7) : 3;
        // Gives the corner the same value as the column at x = 55, which is what makes that column
        // transparent.
        pixels[0] = 1;
        Load(pcxtest::Picture8(75, 25, pixels, pcxtest::RampPalette(256)), TRUE);
        ASSERT_NE(pic.hMaskBitmap, nullptr);
    }
    Canvas board{200, 200};
    const COLORREF green = RGB(0, 200, 0);
};

TEST_F(Sprites, CellPieceOverABackdrop) {
    LoadSheet();
    board.Fill(green);
    // The source is given by cell: -2 stands for x = 50 and the next 25 is a width, so this is
    // cell 2. The destination is in plain pixels.
    const RECT src = {-2, 0, 25, 25}, dest = {100, 100, 125, 125};
    DrawAnimMask(board.hdc, &dest, &pic, &src);
    const COLORREF seven = pcxtest::RampPalette(256)[7];
    EXPECT_EQ(board.At(100, 100), seven);
    EXPECT_EQ(board.At(124, 124), seven);
    // Sheet column 55 is 5 pixels into its cell and lands at 100 + 5.
    EXPECT_EQ(board.At(105, 110), green); // the transparent column
    EXPECT_EQ(board.At(99, 100), green);
    EXPECT_EQ(board.At(125, 100), green);
    EXPECT_EQ(board.At(100, 125), green);
    // The destination's colours are as they were.
    EXPECT_EQ(GetTextColor(board.hdc), kBlack);
    EXPECT_EQ(GetBkColor(board.hdc), kWhite);
}

TEST_F(Sprites, DestinationSizeIsCopiedFromTheSourceCorner) {
    LoadSheet();
    board.Fill(green);
    const RECT src = {25, 0, 50, 25};   // pixels: cell 1
    // As pixels this is 25 to 75 across and 50 to 75 down, twice as wide as the source cell.
    // Nothing is stretched: 50 sheet columns are copied from x = 25, so cell 2 follows cell 1, and
    // its transparent column lands at 55.
    const RECT dest = {-1, -2, 50, 25}; // cells: (25, 50), 50 wide
    DrawAnimMask(board.hdc, &dest, &pic, &src);
    const auto colors = pcxtest::RampPalette(256);
    EXPECT_EQ(board.At(25, 50), colors[3]);
    EXPECT_EQ(board.At(49, 60), colors[3]);
    EXPECT_EQ(board.At(50, 60), colors[7]); // cell 2 follows
    EXPECT_EQ(board.At(55, 60), green);
    // The first column to the right of the destination.
    EXPECT_EQ(board.At(75, 60), green);
}

TEST_F(Sprites, NoImageDrawsNothing) {
    board.Fill(green);
    PICDATA none = {};
    const RECT r = {0, 0, 50, 50};
    DrawAnimMask(board.hdc, &r, &none, &r);
    // Bounds of everything that is not green; a right edge of 0 means nothing was drawn.
    EXPECT_EQ(board.InkBounds(green).right, 0);
}

using CellRects = ProgramTest;

TEST_F(CellRects, TurnIntoPixels) {
    struct Case {
        RECT in, out;
    };
    // A negative left is a cell number times 25, and right is then a width: -2 and 40 give 50 and
    // 90. Top and bottom work alike, each axis by itself, so a top of 0 stays 0 beside a left of
    // -2. Positive values are already pixels and stay as they are.
    const Case cases[] = {
        {{-2, -3, 40, 60}, {50, 75, 90, 135}},
        {{-2, 0, 25, 25}, {50, 0, 75, 25}},
        {{10, 20, 30, 40}, {10, 20, 30, 40}},
    };
    for (const Case &c : cases) {
        RECT r;
        AnimToRect(&c.in, &r);
        EXPECT_EQ(r, c.out);
    }
    // Source and result may be the same rectangle, so writing left and top must not spoil the sums
    // for right and bottom: 25 + 5 is 30.
    RECT same = {-1, -1, 5, 5};
    AnimToRect(&same, &same);
    EXPECT_EQ(same.left, 25);
    EXPECT_EQ(same.bottom, 30);
}

} // namespace
