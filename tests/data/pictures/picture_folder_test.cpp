// Checks the picture folder of the data folder (NbkPak): every picture the
// program can ask for is there, decodes, has the size, depth and
// transparency its screens rely on, and keeps the cell layouts the program
// copies from. The data folder is NUMBROOK_DATA_DIR.
#include "../data_folder.h"
#include "pcx_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace picture_tests {
namespace {

const std::filesystem::path kFolder = std::filesystem::path(NUMBROOK_DATA_DIR) / "NbkPak";

enum class Mask { None, TopLeft };

struct Picture {
    std::string name;
    int width, height; // a width of 0 means "at least minWidth"
    int depth;
    Mask mask;
    int minWidth = 0;
};

// Every picture the program forms a name for: list 2100 items 1 to 10 and
// 20 to 23 (its other items are never read), item 26 of list 2000, and the
// icon and bead strips named in the code.
std::vector<Picture> pictures() {
    std::vector<Picture> all = {
        {"nbkspl.PCX", 512, 384, 8, Mask::None},      {"nbkmenu.PCX", 512, 384, 8, Mask::None},
        {"NBKBRD1.PCX", 512, 384, 8, Mask::None},     {"NBKBRD2.PCX", 512, 384, 8, Mask::None},
        {"DIGITS.PCX", 0, 55, 1, Mask::None, 577},    {"ICONS.PCX", 0, 60, 8, Mask::TopLeft, 337},
        {"THINCARD.PCX", 480, 128, 8, Mask::TopLeft}, {"BEADS.PCX", 127, 130, 8, Mask::TopLeft},
    };
    for (int i = 1; i <= 5; ++i) all.push_back({"REXO" + std::to_string(i) + ".PCX", 1200, 1576, 1, Mask::None});
    for (const char *sheet : {"REDREXO.PCX", "GRNREXO.PCX", "YELOREXO.PCX", "BLUEREXO.PCX"})
        all.push_back({sheet, 0, 0, 8, Mask::TopLeft});
    return all;
}

Pcx load(const std::string &name) {
    Pcx p;
    std::string error;
    std::vector<uint8_t> bytes = readFileBytes((kFolder / name).string());
    EXPECT_FALSE(bytes.empty()) << name << " is missing";
    EXPECT_TRUE(readPcx(bytes, p, error)) << name << ": " << error;
    return p;
}

// The loader's black index: 0 when entry 0 is black, else the highest black
// entry, else the last one.
int blackIndex(const Pcx &p) {
    const Rgb black{0, 0, 0};
    if (p.palette[0] == black) return 0;
    for (int i = int(p.palette.size()) - 1; i >= 0; --i)
        if (p.palette[size_t(i)] == black) return i;
    return int(p.palette.size()) - 1;
}

void PrintTo(const Picture &p, std::ostream *out) { *out << p.name; }

class EveryPicture : public testing::TestWithParam<Picture> {
protected:
    void SetUp() override { SKIP_UNLESS_BUILT(kFolder); }
};

TEST_P(EveryPicture, DecodesAtItsSizeAndDepth) {
    const Picture &want = GetParam();
    Pcx p = load(want.name);
    ASSERT_FALSE(p.pixel.empty());
    EXPECT_EQ(p.depth, want.depth);
    if (want.width) {
        EXPECT_EQ(p.width, want.width);
    }
    EXPECT_GE(p.width, want.minWidth);
    if (want.height) {
        EXPECT_EQ(p.height, want.height);
    }
    if (want.mask == Mask::TopLeft) {
        // The top-left pixel is the transparent colour; the image must also
        // have a truly black entry, which transparent pixels become so that
        // drawing them with OR leaves the screen alone.
        EXPECT_EQ(p.palette[size_t(blackIndex(p))], (Rgb{0, 0, 0})) << want.name;
        const uint8_t key = p.at(0, 0);
        size_t transparent = size_t(std::count(p.pixel.begin(), p.pixel.end(), key));
        EXPECT_GT(transparent, 0u);
        EXPECT_LT(transparent, p.pixel.size()) << want.name << " is all transparent";
    }
}

INSTANTIATE_TEST_SUITE_P(PictureFolder, EveryPicture, testing::ValuesIn(pictures()),
                         [](const testing::TestParamInfo<Picture> &test) {
                             std::string n = test.param.name;
                             std::replace(n.begin(), n.end(), '.', '_');
                             return n;
                         });

// Backdrops are pictures, not flat colour: many colours in use.
TEST(Backdrops, UseManyColours) {
    SKIP_UNLESS_BUILT(kFolder);
    for (const char *name : {"nbkspl.PCX", "nbkmenu.PCX", "NBKBRD1.PCX", "NBKBRD2.PCX"}) {
        Pcx p = load(name);
        std::vector<bool> used(256);
        for (uint8_t v : p.pixel) used[v] = true;
        EXPECT_GT(std::count(used.begin(), used.end(), true), 64) << name;
    }
}

double luminance(const Rgb &c) { return 0.3 * c[0] + 0.59 * c[1] + 0.11 * c[2]; }

bool near(const Rgb &c, int r, int g, int b) {
    return std::abs(c[0] - r) + std::abs(c[1] - g) + std::abs(c[2] - b) < 40;
}

// The title on the menu backdrop's plank: its yellow letters keep clear of
// the plank's outline on both sides (the dark edge of the letters takes 3).
TEST(Backdrops, MenuTitleLiesInsideItsPlankWithAMargin) {
    SKIP_UNLESS_BUILT(kFolder);
    Pcx p = load("nbkmenu.PCX");
    const int middle = 46; // a row through the plank and the letters
    int plankLeft = p.width, plankRight = -1, inkLeft = p.width, inkRight = -1;
    for (int x = 240; x < p.width; ++x) {
        const Rgb &c = p.palette[p.at(x, middle)];
        if (near(c, 0x6B, 0x3F, 0x1D)) plankLeft = std::min(plankLeft, x), plankRight = std::max(plankRight, x);
    }
    for (int y = 20; y < 72; ++y)
        for (int x = plankLeft; x <= plankRight; ++x)
            if (near(p.palette[p.at(x, y)], 0xFF, 0xE0, 0x66))
                inkLeft = std::min(inkLeft, x), inkRight = std::max(inkRight, x);
    ASSERT_LT(plankLeft, inkLeft) << "no plank or no title found";
    EXPECT_GE(inkLeft - plankLeft, 10) << "the title's left end";
    EXPECT_GE(plankRight - inkRight, 10) << "the title's right end";
}

double meanLuminance(const Pcx &p, int left, int top, int right, int bottom) {
    double sum = 0;
    for (int y = top; y < bottom; ++y)
        for (int x = left; x < right; ++x) sum += luminance(p.palette[p.at(x, y)]);
    return sum / ((right - left) * (bottom - top));
}

// White and yellow text is written on these areas.
TEST(Backdrops, TextAreasAreDarkEnoughForWhiteText) {
    SKIP_UNLESS_BUILT(kFolder);
    struct Area {
        const char *picture;
        int left, top, right, bottom;
    };
    for (const Area &a : {Area{"nbkmenu.PCX", 272, 156, 502, 374}, Area{"NBKBRD1.PCX", 122, 35, 350, 155},
                          Area{"NBKBRD1.PCX", 29, 35, 490, 308}, Area{"NBKBRD2.PCX", 120, 5, 300, 188}}) {
        Pcx p = load(a.picture);
        EXPECT_LT(meanLuminance(p, a.left, a.top, a.right, a.bottom), 110) << a.picture << " " << a.left;
    }
}

TEST(Digits, GlyphsAreInkInTheirCellsOnly) {
    SKIP_UNLESS_BUILT(kFolder);
    Pcx p = load("DIGITS.PCX");
    ASSERT_GE(p.width, 577);
    auto ink = [&](int x, int y) { return p.at(x, y) == 0; };
    for (int k = 0; k < 14; ++k) {
        int inkCount = 0;
        for (int y = 0; y < 55; ++y)
            for (int x = 40 * k + 1; x < 40 * k + 40; ++x) inkCount += ink(x, y);
        EXPECT_GT(inkCount, 60) << "cell " << k;
        // The column before each cell belongs to no glyph.
        for (int y = 0; y < 55; ++y) EXPECT_FALSE(ink(40 * k, y)) << "cell " << k << " row " << y;
    }
    // The dot: round, ink at its middle, paper in its corners.
    EXPECT_TRUE(ink(569, 8));
    for (auto [x, y] : {std::pair{561, 0}, {576, 0}, {561, 15}, {576, 15}}) EXPECT_FALSE(ink(x, y));
}

TEST(Icons, EveryColumnHasBothLooks) {
    SKIP_UNLESS_BUILT(kFolder);
    Pcx p = load("ICONS.PCX");
    const uint8_t key = p.at(0, 0);
    struct Column {
        const char *icon;
        int left, right;
    };
    // The width copied is the destination's: 51, 61, 61, 61, 41 and 62.
    for (const Column &c : {Column{"Help", 0, 51}, Column{"spare", 51, 112}, Column{"Show", 112, 173},
                            Column{"Next", 173, 234}, Column{"Menu", 233, 274}, Column{"Answer", 275, 337}}) {
        int opaqueUpper = 0, opaqueLower = 0, different = 0;
        for (int x = c.left; x < c.right; ++x)
            for (int y = 0; y < 30; ++y) {
                opaqueUpper += p.at(x, y) != key;
                opaqueLower += p.at(x, y + 30) != key;
                different += p.at(x, y) != p.at(x, y + 30);
            }
        EXPECT_GT(opaqueUpper, (c.right - c.left) * 20) << c.icon;
        EXPECT_GT(opaqueLower, (c.right - c.left) * 20) << c.icon;
        EXPECT_GT(different, (c.right - c.left) * 10) << c.icon << ": the dimmed look is the same";
    }
    // Column 233 is copied by both Next and Menu, so it belongs to neither.
    for (int y = 0; y < 60; ++y) EXPECT_EQ(p.at(233, y), key);
}

TEST(Cards, FaceIsWhiteAndBacksShareItsOutline) {
    SKIP_UNLESS_BUILT(kFolder);
    Pcx p = load("THINCARD.PCX");
    const uint8_t key = p.at(0, 0);
    EXPECT_EQ(p.palette[p.at(48, 64)], (Rgb{255, 255, 255}));
    for (int cell = 1; cell < 5; ++cell)
        for (int y = 0; y < 128; ++y)
            for (int x = 0; x < 96; ++x)
                ASSERT_EQ(p.at(x, y) == key, p.at(96 * cell + x, y) == key)
                    << "cell " << cell << " at " << x << "," << y;
    // Rounded corners: transparent at the very corner, opaque a little inside.
    EXPECT_EQ(p.at(95, 127), key);
    EXPECT_NE(p.at(48, 2), key);
}

TEST(Beads, EveryBarHasItsBeadsAndNothingBeyond) {
    SKIP_UNLESS_BUILT(kFolder);
    Pcx p = load("BEADS.PCX");
    const uint8_t key = p.at(0, 0);
    for (int n = 1; n <= 10; ++n) {
        const int top = 13 * (n - 1), width = 11 * n + 18;
        for (int k = 0; k < n; ++k) EXPECT_NE(p.at(9 + 11 * k + 5, top + 6), key) << "bar " << n << " bead " << k;
        for (int y = top; y < top + 13; ++y)
            for (int x = width; x < p.width; ++x) ASSERT_EQ(p.at(x, y), key) << "bar " << n << " at " << x << "," << y;
    }
}

TEST(ColoringPictures, AreLinesOnPaper) {
    SKIP_UNLESS_BUILT(kFolder);
    for (int i = 1; i <= 5; ++i) {
        std::string name = "REXO" + std::to_string(i) + ".PCX";
        Pcx p = load(name);
        double ink = double(std::count(p.pixel.begin(), p.pixel.end(), 0)) / double(p.pixel.size());
        EXPECT_GT(ink, 0.02) << name;
        EXPECT_LT(ink, 0.3) << name;
        // The border of the page is paper.
        EXPECT_EQ(p.at(0, 0), 1);
        EXPECT_EQ(p.at(p.width - 1, p.height - 1), 1);
    }
}

// The sequences of the mascot animation: the figure cell, the part size and
// each frame's (destination in the figure, source on the sheet).
struct Frame {
    int destX, destY, srcX, srcY;
};
struct Sequence {
    const char *name;
    int n;
    int partW, partH;
    std::vector<Frame> frames;
};
struct Sheet {
    const char *file;
    int figureW, figureH;
    std::vector<Sequence> sequences;
};

const std::vector<Sheet> &sheets() {
    static const std::vector<Sheet> all = {
        {"REDREXO.PCX",
         90,
         120,
         {{"redEye", 2, 18, 11, {{35, 17, 150, 50}, {35, 17, 200, 50}}},
          {"redMouth", -4, 28, 15, {{37, 32, 150, 0}, {37, 32, 200, 0}, {37, 32, 250, 0}, {37, 32, 300, 0}}},
          {"redHand",
           -5,
           38,
           38,
           {{53, 35, 150, 100}, {53, 35, 200, 100}, {53, 35, 250, 100}, {53, 35, 300, 100}, {53, 35, 350, 100}}}}},
        {"GRNREXO.PCX",
         100,
         120,
         {{"greenEye", 3, 21, 11, {{39, 17, 150, 0}, {39, 17, 200, 0}, {39, 17, 150, 0}}},
          {"greenEye2", 3, 21, 11, {{39, 17, 150, 0}, {39, 17, 150, 25}, {39, 17, 150, 0}}},
          {"greenEye3", 3, 21, 11, {{39, 17, 150, 0}, {39, 17, 200, 25}, {39, 17, 150, 0}}},
          {"greenMouth", 3, 12, 9, {{47, 48, 250, 0}, {47, 48, 300, 0}, {47, 48, 250, 0}}},
          {"greenTail", 3, 21, 45, {{0, 25, 150, 100}, {0, 25, 200, 100}, {0, 25, 150, 100}}},
          {"greenHand", -4, 33, 45, {{59, 50, 150, 50}, {59, 50, 200, 50}, {59, 50, 250, 50}, {59, 50, 300, 50}}}}},
        {"YELOREXO.PCX",
         120,
         120,
         {{"yellowClose", 3, 16, 10, {{65, 16, 180, 0}, {65, 16, 240, 0}, {65, 16, 180, 0}}},
          {"yellowWink", 3, 16, 10, {{65, 16, 180, 0}, {65, 16, 210, 0}, {65, 16, 180, 0}}},
          {"yellowEyeTake", 3, 16, 10, {{65, 16, 180, 0}, {65, 16, 150, 0}, {65, 16, 180, 0}}},
          {"yellowMouth", -4, 24, 14, {{60, 38, 150, 50}, {60, 38, 180, 50}, {60, 38, 210, 50}, {60, 38, 240, 50}}},
          {"yellowTail", 3, 30, 38, {{0, 40, 150, 100}, {0, 40, 200, 100}, {0, 40, 150, 100}}},
          {"yellowRHand", -2, 40, 90, {{10, 8, 300, 0}, {10, 8, 350, 0}}},
          {"yellowLHand", -2, 30, 40, {{86, 44, 250, 100}, {86, 44, 300, 100}}}}},
        {"BLUEREXO.PCX",
         105,
         130,
         {{"blueEyeTake", 3, 25, 15, {{40, 15, 150, 0}, {40, 15, 250, 0}, {40, 15, 150, 0}}},
          {"blueEye", 3, 25, 15, {{40, 15, 150, 0}, {40, 15, 200, 0}, {40, 15, 150, 0}}},
          {"blueMouth", -3, 20, 20, {{40, 35, 150, 20}, {40, 35, 200, 20}, {40, 35, 250, 20}}},
          {"blueTail", -3, 20, 50, {{0, 40, 0, 150}, {0, 40, 50, 150}, {2, 40, 100, 150}}},
          {"blueRHand", -2, 40, 55, {{0, 25, 150, 50}, {0, 25, 200, 50}}},
          {"blueLHand", -2, 35, 50, {{70, 20, 250, 50}, {70, 20, 300, 50}}},
          {"blueFoot", 3, 40, 28, {{55, 95, 150, 150}, {55, 95, 200, 150}, {55, 95, 150, 150}}}}},
    };
    return all;
}

// Pixels of a part compared with the figure under it, as the program
// composes a frame: the part's image and mask replace the figure's, clipped
// to the figure cell. Returns how many visible pixels change.
int changedPixels(const Pcx &p, const Sheet &sheet, const Sequence &s, const Frame &f) {
    const uint8_t key = p.at(0, 0);
    int changed = 0;
    for (int y = 0; y < s.partH; ++y)
        for (int x = 0; x < s.partW; ++x) {
            int fx = f.destX + x, fy = f.destY + y;
            if (fx >= sheet.figureW || fy >= sheet.figureH) continue;
            uint8_t part = p.at(f.srcX + x, f.srcY + y), figure = p.at(fx, fy);
            if (part == key && figure == key) continue;
            changed += part != figure;
        }
    return changed;
}

void PrintTo(const Sheet &s, std::ostream *out) { *out << s.file; }

class MascotSheet : public testing::TestWithParam<Sheet> {
protected:
    void SetUp() override { SKIP_UNLESS_BUILT(kFolder); }
};

TEST_P(MascotSheet, PartsLieOnTheSheetApartFromTheFigure) {
    const Sheet &sheet = GetParam();
    Pcx p = load(sheet.file);
    ASSERT_FALSE(p.pixel.empty());
    EXPECT_GE(p.width, sheet.figureW);
    EXPECT_GE(p.height, sheet.figureH);
    for (const Sequence &s : sheet.sequences)
        for (const Frame &f : s.frames) {
            EXPECT_LE(f.srcX + s.partW, p.width) << s.name;
            EXPECT_LE(f.srcY + s.partH, p.height) << s.name;
            bool besideFigure = f.srcX >= sheet.figureW || f.srcY >= sheet.figureH;
            EXPECT_TRUE(besideFigure) << s.name << " overlaps the figure cell";
        }
}

// A sequence that plays forwards once ends on the resting figure; one that
// plays forwards and back starts (and so ends) on it. Every other frame
// shows a change.
TEST_P(MascotSheet, EveryFrameMovesAndSequencesComeBackToRest) {
    const Sheet &sheet = GetParam();
    Pcx p = load(sheet.file);
    ASSERT_FALSE(p.pixel.empty());
    for (const Sequence &s : sheet.sequences) {
        const Frame &rest = s.n > 0 ? s.frames.back() : s.frames.front();
        EXPECT_EQ(changedPixels(p, sheet, s, rest), 0) << s.name << " does not come back to the figure";
        for (const Frame &f : s.frames) {
            bool isRest = f.srcX == rest.srcX && f.srcY == rest.srcY;
            int changed = changedPixels(p, sheet, s, f);
            if (!isRest) {
                EXPECT_GE(changed, 4) << s.name << " frame at " << f.srcX << "," << f.srcY << " changes nothing";
            }
        }
    }
}

INSTANTIATE_TEST_SUITE_P(PictureFolder, MascotSheet, testing::ValuesIn(sheets()),
                         [](const testing::TestParamInfo<Sheet> &test) {
                             std::string n = test.param.file;
                             return n.substr(0, n.find('.'));
                         });

// The parents' text: CR LF lines, every markup of the Parent's Page, and
// within the reader's limits.
TEST(ParentsText, UsesEveryMarkupAndEndsWithDollar) {
    SKIP_UNLESS_BUILT(kFolder);
    std::vector<uint8_t> bytes = readFileBytes((kFolder / "PARENTS.TXT").string());
    ASSERT_FALSE(bytes.empty());
    EXPECT_LE(bytes.size(), 65535u);
    std::string text(bytes.begin(), bytes.end());
    std::vector<std::string> lines;
    for (size_t at = 0; at < text.size();) {
        size_t cr = text.find("\r\n", at);
        ASSERT_NE(cr, std::string::npos) << "a line without CR LF at byte " << at;
        lines.push_back(text.substr(at, cr - at));
        at = cr + 2;
    }
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines.back().substr(0, 1), "$");

    std::string kinds;
    int pages = 1;
    std::string paragraph;
    for (size_t i = 1; i < lines.size(); ++i) {
        const std::string &line = lines[i];
        EXPECT_EQ(line.find('\n'), std::string::npos);
        char kind = line.empty() ? ' ' : line[0];
        if (kinds.find(kind) == std::string::npos) kinds += kind;
        if (kind == '#' || kind == '*') {
            EXPECT_LE(line.size() - 1, 127u) << line;
        }
        if (kind == '@') ++pages;
        if (kind == '#' || kind == '*' || kind == '@' || kind == '$') continue;
        paragraph += line;
        if (!line.empty() && line.back() == '\\') {
            paragraph.back() = ' ';
            kinds += '\\';
            continue;
        }
        EXPECT_LE(paragraph.size(), 255u) << paragraph;
        paragraph.clear();
    }
    for (char markup : std::string("#*>-@$\\")) EXPECT_NE(kinds.find(markup), std::string::npos) << markup;
    EXPECT_NE(kinds.find_first_not_of("#*>-@$\\"), std::string::npos) << "no plain paragraph";
    EXPECT_LE(pages, 120);
    EXPECT_GE(pages, 3);
}

} // namespace
} // namespace picture_tests
