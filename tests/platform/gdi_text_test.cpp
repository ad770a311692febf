// Fonts and text: metrics of the font table, widths, TextOut alignment and
// backgrounds, DrawText layout, Windows-1252 characters, blended glyphs.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "gdi_test_support.h"
#include "win16.h"

using gdi_test::Canvas;
using gdi_test::Selected;

namespace {

// Measures text, draws it, and checks that the pixels agree with the measurements. The helpers
// metrics and extent ask the context for its own figures, so the layout tests do not depend on one
// face; only the table of fixed figures does, and it is skipped for any other. Placement tests
// draw on an opaque background, which turns the text cell into a solid box whose edges inkBox
// finds whatever the glyphs look like. Font, colours and modes belong to each canvas, while the
// font option changed by the last test is shared and has to be put back.
const COLORREF kWhite = RGB(255, 255, 255), kBlack = RGB(0, 0, 0), kBlue = RGB(0, 0, 255);
const char kPrompt[] = "Please click on your choice.";

// Takes a positive size and negates it, so 14 asks for characters 14 pixels high without internal
// leading. Every call creates a new font that the caller must delete, usually through a Selected
// guard.
HFONT programFont(int height, int weight) {
    return CreateFont(-height, 0, 0, 0, weight, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                      DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
}

// Describes the font selected at the time of the call, so the font must be selected first. A
// failure is recorded without ending the test, and the zeroed structure then keeps the figures
// defined.
TEXTMETRIC metrics(HDC dc) {
    TEXTMETRIC tm{};
    EXPECT_TRUE(GetTextMetrics(dc, &tm));
    return tm;
}

// GetTextExtent packs the width into the low word and the height into the high word.
int extent(HDC dc, const char *s) { return LOWORD(GetTextExtent(dc, s, int(std::strlen(s)))); }

// The smallest rectangle holding every pixel that is not `ground`.
RECT inkBox(const Canvas &c, COLORREF ground) {
    // Starts inside out, so the first ink pixel sets all four sides: a single one at (3, 2) gives
    // {3, 2, 4, 3}. With no ink the box comes back as it started, and right = 0 is how the tests
    // recognise an empty picture.
    RECT box{c.width(), c.height(), 0, 0};
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x)
            if (c.at(x, y) != ground) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    return box;
}

bool sameRect(const RECT &a, const RECT &b) {
    return a.left == b.left && a.top == b.top && a.right == b.right && a.bottom == b.bottom;
}

// Row by row, so two results can be compared pixel for pixel when their canvases have the same
// size.
std::vector<COLORREF> pixels(const Canvas &c) {
    std::vector<COLORREF> out;
    for (int y = 0; y < c.height(); ++y)
        for (int x = 0; x < c.width(); ++x) out.push_back(c.at(x, y));
    return out;
}

} // namespace

// The program's font table: a negative height is the character height, so the
// cell is that plus the internal leading.
TEST(GdiText, FontTableMetricsAreConsistent) {
    // Nothing is drawn here; the canvas only supplies a context to select fonts into.
    Canvas c(4, 4);
    for (int weight : {FW_NORMAL, FW_BOLD})
        for (int h : {14, 18, 24, 32, 64}) {
            Selected font(c.dc(), programFont(h, weight));
            TEXTMETRIC tm = metrics(c.dc());
            EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent) << h;
            // For instance a cell of 16 with an internal leading of 2 leaves the 14 asked for.
            EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, h) << h;
            EXPECT_GE(tm.tmExternalLeading, 0);
            EXPECT_EQ(tm.tmWeight, weight);
            EXPECT_EQ(tm.tmPitchAndFamily & 0xF0, FF_SWISS);
            // In these metrics a set low bit means variable pitch, the reverse of what its usual
            // name, TMPF_FIXED_PITCH, suggests.
            EXPECT_EQ(tm.tmPitchAndFamily & 1, 1) << "variable pitch";
            EXPECT_GT(tm.tmAveCharWidth, 0);
        }
    // A positive height is the whole cell.
    Selected cell(c.dc(), CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
    EXPECT_EQ(metrics(c.dc()).tmHeight, 20);
}

// What the screens are laid out with, for the default face.
TEST(GdiText, DefaultFaceFiguresForTheFontTable) {
    Canvas c(4, 4);
    char face[LF_FACESIZE] = {};
    {
        Selected font(c.dc(), programFont(14, FW_NORMAL));
        // Gives the face really in use, which may differ from the "MS Sans Serif" that programFont
        // asks for.
        GetTextFace(c.dc(), sizeof face, face);
    }
    // The figures below belong to this one face and would fail with any other.
    if (std::string(face) != "DejaVu Sans") GTEST_SKIP() << "default face is " << face;
    // a cell of 16 at height 14: the menus' six plates fit the page
    struct Row {
        // Weights 400 and 700 are normal and bold. In each row tmHeight less internal gives back
        // height, as in 74 - 10 = 64; promptWidth is the extent of kPrompt in pixels.
        int height, weight, tmHeight, internal, external, promptWidth;
    } table[] = {
        {14, 400, 16, 2, 0, 195}, {18, 400, 21, 3, 0, 248},  {24, 400, 28, 4, 0, 335},
        {32, 400, 38, 6, 0, 445}, {64, 700, 74, 10, 0, 996}, {14, 700, 16, 2, 0, 219},
        {18, 700, 21, 3, 0, 279}, {24, 700, 28, 4, 0, 368},  {32, 700, 38, 6, 0, 499},
    };
    for (const Row &r : table) {
        Selected font(c.dc(), programFont(r.height, r.weight));
        TEXTMETRIC tm = metrics(c.dc());
        EXPECT_EQ(tm.tmHeight, r.tmHeight) << r.height << "/" << r.weight;
        EXPECT_EQ(tm.tmInternalLeading, r.internal) << r.height << "/" << r.weight;
        EXPECT_EQ(tm.tmExternalLeading, r.external) << r.height << "/" << r.weight;
        EXPECT_EQ(extent(c.dc(), kPrompt), r.promptWidth) << r.height << "/" << r.weight;
    }
}

TEST(GdiText, SystemFontIsSixteenPixelsBold) {
    Canvas c(4, 4);
    // No font has been selected, so this measures the one a new context starts with.
    TEXTMETRIC tm = metrics(c.dc());
    EXPECT_EQ(tm.tmHeight, 16);
    EXPECT_EQ(tm.tmWeight, FW_BOLD);
    EXPECT_EQ(HIWORD(GetTextExtent(c.dc(), "x", 1)), 16);
    EXPECT_EQ(tm.tmPitchAndFamily & 1, 1) << "proportional";
    EXPECT_NE(extent(c.dc(), "iiii"), extent(c.dc(), "WWWW"));
}

TEST(GdiText, ExtentIsTheSumOfCharacterWidths) {
    Canvas c(4, 4);
    Selected font(c.dc(), programFont(18, FW_NORMAL));
    int widths[256];
    // Both ends of the range count, so 0 to 255 fills all 256 entries.
    ASSERT_TRUE(GetCharWidth(c.dc(), 0, 255, widths));
    int sum = 0;
    // Without the cast, a byte above 127 could become a negative index where char is signed.
    for (const char *p = kPrompt; *p; ++p) sum += widths[static_cast<unsigned char>(*p)];
    EXPECT_EQ(extent(c.dc(), kPrompt), sum);
    EXPECT_EQ(HIWORD(GetTextExtent(c.dc(), kPrompt, 3)), metrics(c.dc()).tmHeight);
    // A range whose first character comes after its last is refused.
    EXPECT_FALSE(GetCharWidth(c.dc(), 10, 9, widths));
    int bold;
    {
        // The guard puts the normal font back at the end of the block; sum was taken before and
        // still holds the normal width.
        Selected b(c.dc(), programFont(18, FW_BOLD));
        bold = extent(c.dc(), kPrompt);
    }
    EXPECT_GT(bold, sum);
}

TEST(GdiText, CreateFontKeepsItsLogicalFont) {
    HFONT f = programFont(24, FW_BOLD);
    LOGFONT lf{};
    // GetObject returns the number of bytes it copied, so a full LOGFONT is expected.
    ASSERT_EQ(GetObject(f, sizeof lf, &lf), int(sizeof lf));
    EXPECT_EQ(lf.lfHeight, -24);
    EXPECT_EQ(lf.lfWeight, FW_BOLD);
    EXPECT_EQ(lf.lfPitchAndFamily, VARIABLE_PITCH | FF_SWISS);
    EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
    HFONT g = CreateFontIndirect(&lf);
    Canvas c(4, 4);
    int a, b;
    {
        // This guard deletes f when the block ends. By then g exists, made from the copy in lf,
        // and must give the same width.
        Selected s(c.dc(), f);
        a = extent(c.dc(), kPrompt);
    }
    {
        Selected s(c.dc(), g);
        b = extent(c.dc(), kPrompt);
    }
    EXPECT_EQ(a, b);
}

TEST(GdiText, OpaqueTextFillsItsCellAndTransparentTextDoesNot) {
    Canvas c(120, 40);
    Selected font(c.dc(), programFont(14, FW_NORMAL));
    TEXTMETRIC tm = metrics(c.dc());
    int w = extent(c.dc(), "Hi there");
    c.fill(kWhite);
    SetBkColor(c.dc(), kBlue);
    SetTextColor(c.dc(), kBlack);
    TextOut(c.dc(), 7, 5, "Hi there", 8);
    // Blue cell and black glyphs both count as ink on white, so the box is exactly the text extent
    // by the font height.
    EXPECT_TRUE(sameRect(inkBox(c, kWhite), RECT{7, 5, 7 + w, 5 + tm.tmHeight}));
    EXPECT_EQ(c.at(7, 5), kBlue);

    c.fill(kWhite);
    SetBkMode(c.dc(), TRANSPARENT);
    TextOut(c.dc(), 7, 5, "Hi there", 8);
    RECT ink = inkBox(c, kWhite);
    EXPECT_GE(ink.left, 7);
    // One pixel of slack on the right, since a glyph may reach slightly past its advance width.
    EXPECT_LE(ink.right, 7 + w + 1);
    EXPECT_GE(ink.top, 5);
    EXPECT_LE(ink.bottom, 5 + tm.tmHeight);
    // Black blended into white keeps red and blue equal, while any trace of the blue background
    // would part them.
    for (COLORREF p : pixels(c)) EXPECT_EQ(GetBValue(p), GetRValue(p)) << "no blue: grey over white";
}

// Anti-aliased edges mix the text colour into what was there.
TEST(GdiText, GlyphsAreBlendedOverTheDestination) {
    Canvas white(60, 30), green(60, 30);
    green.fill(RGB(40, 200, 90));
    for (const Canvas *c : {&white, &green}) {
        Selected font(c->dc(), programFont(18, FW_NORMAL));
        SetBkMode(c->dc(), TRANSPARENT);
        SetTextColor(c->dc(), RGB(200, 0, 120));
        TextOut(c->dc(), 2, 2, "Sag", 3);
    }
    int partial = 0;
    for (int y = 0; y < 30; ++y)
        for (int x = 0; x < 60; ++x) {
            // Over white the red channel gives the coverage; the other picture must agree.
            COLORREF w = white.at(x, y), g = green.at(x, y);
            // The text colour has no green, so over white the green channel falls from 255 to 0 as
            // coverage rises. A reading of 102 gives a = 0.6, and the same pixel over the green
            // ground should then be near (136, 80, 108).
            double a = (255.0 - GetGValue(w)) / 255.0;
            // Bare ground and fully covered pixels say little about blending; only the edges are
            // compared. The tolerance below leaves room for rounding to whole channel values.
            if (a <= 0.05 || a >= 0.95) continue;
            ++partial;
            EXPECT_NEAR(GetRValue(g), 40 + (200 - 40) * a, 2.5);
            EXPECT_NEAR(GetGValue(g), 200 + (0 - 200) * a, 2.5);
            EXPECT_NEAR(GetBValue(g), 90 + (120 - 90) * a, 2.5);
        }
    // Without this the test would pass even if no edge pixel had been compared.
    EXPECT_GT(partial, 10);
}

TEST(GdiText, AlignmentPlacesTheCellAroundThePoint) {
    Canvas c(200, 60);
    Selected font(c.dc(), programFont(14, FW_NORMAL));
    TEXTMETRIC tm = metrics(c.dc());
    int w = extent(c.dc(), "Score");
    // The text colour is black by default as well, so each cell becomes one solid black box. For
    // centred text the half width is rounded down before the full width is added: w = 35 gives 83
    // to 118.
    SetBkColor(c.dc(), kBlack);
    struct Case {
        UINT align;
        RECT cell;
    } cases[] = {
        {TA_LEFT | TA_TOP, RECT{100, 30, 100 + w, 30 + tm.tmHeight}},
        {TA_RIGHT | TA_TOP, RECT{100 - w, 30, 100, 30 + tm.tmHeight}},
        {TA_CENTER | TA_BOTTOM, RECT{100 - w / 2, 30 - tm.tmHeight, 100 - w / 2 + w, 30}},
        {TA_LEFT | TA_BASELINE, RECT{100, 30 - tm.tmAscent, 100 + w, 30 + tm.tmDescent}},
    };
    for (const Case &k : cases) {
        c.fill(kWhite);
        SetTextAlign(c.dc(), k.align);
        TextOut(c.dc(), 100, 30, "Score", 5);
        RECT got = inkBox(c, kWhite);
        EXPECT_TRUE(sameRect(got, k.cell))
            << "align " << k.align << ": " << got.left << "," << got.top << "," << got.right << "," << got.bottom;
    }
}

TEST(GdiText, UpdateCpWritesAtAndMovesTheCurrentPosition) {
    Canvas c(200, 40);
    Selected font(c.dc(), programFont(14, FW_NORMAL));
    int w = extent(c.dc(), "Name:  ");
    MoveTo(c.dc(), 10, 5);
    SetTextAlign(c.dc(), TA_UPDATECP);
    SetBkColor(c.dc(), kBlack);
    // The point (150, 30) is ignored under TA_UPDATECP. Drawing starts at (10, 5) and moves x on
    // by the width, trailing spaces included.
    TextOut(c.dc(), 150, 30, "Name:  ", 7);
    EXPECT_EQ(GetCurrentPosition(c.dc()), DWORD(MAKELONG(10 + w, 5)));
    EXPECT_EQ(inkBox(c, kWhite).left, 10) << "drawn at the current position";
    TextOut(c.dc(), 0, 0, "Name:  ", 7);
    EXPECT_EQ(GetCurrentPosition(c.dc()), DWORD(MAKELONG(10 + 2 * w, 5)));
    // Right-aligned text ends at the current position and moves it back by the width, from 10 + 2w
    // to 10 + w.
    SetTextAlign(c.dc(), TA_UPDATECP | TA_RIGHT);
    TextOut(c.dc(), 0, 0, "Name:  ", 7);
    EXPECT_EQ(GetCurrentPosition(c.dc()), DWORD(MAKELONG(10 + w, 5)));
}

TEST(GdiText, DrawTextAlignsInItsBox) {
    Canvas c(200, 60);
    Selected font(c.dc(), programFont(14, FW_NORMAL));
    TEXTMETRIC tm = metrics(c.dc());
    int w = extent(c.dc(), "Print");
    // white letters on a black box: only the box shows, whatever the face's overhangs
    SetBkColor(c.dc(), kBlack);
    SetTextColor(c.dc(), kWhite);
    const RECT box{20, 10, 180, 50};
    struct Case {
        UINT flags;
        RECT cell;
    } cases[] = {
        {0, RECT{20, 10, 20 + w, 10 + tm.tmHeight}},
        {DT_RIGHT, RECT{180 - w, 10, 180, 10 + tm.tmHeight}},
        {DT_CENTER | DT_SINGLELINE | DT_VCENTER,
         RECT{20 + (160 - w) / 2, 10 + (40 - tm.tmHeight) / 2, 20 + (160 - w) / 2 + w,
              10 + (40 - tm.tmHeight) / 2 + tm.tmHeight}},
        {DT_SINGLELINE | DT_BOTTOM, RECT{20, 50 - tm.tmHeight, 20 + w, 50}},
    };
    for (const Case &k : cases) {
        c.fill(kWhite);
        RECT r = box;
        int height = DrawText(c.dc(), "Print", -1, &r, k.flags);
        EXPECT_TRUE(sameRect(inkBox(c, kWhite), k.cell)) << "flags " << k.flags;
        // The return value runs from the top of the box to the bottom of the text, not just the
        // text height. With a cell of 16 in this 40 pixel box, centring gives 12 + 16 = 28 and
        // DT_BOTTOM gives 40.
        EXPECT_EQ(height, k.cell.bottom - box.top) << "flags " << k.flags;
    }
}

TEST(GdiText, DrawTextMeasuresBreaksAndClips) {
    Canvas c(200, 80);
    Selected font(c.dc(), programFont(14, FW_NORMAL));
    int h = metrics(c.dc()).tmHeight;
    RECT r{5, 5, 100, 6};
    // The box is deliberately too small: DT_CALCRECT replaces right and bottom with the measured
    // size and keeps left and top.
    EXPECT_EQ(DrawText(c.dc(), "Correct/Tried", -1, &r, DT_CALCRECT | DT_SINGLELINE), h);
    EXPECT_EQ(r.right, 5 + extent(c.dc(), "Correct/Tried"));
    EXPECT_EQ(r.bottom, 5 + h);
    EXPECT_EQ(inkBox(c, kWhite).right, 0) << "measuring draws nothing";

    RECT two{0, 0, 200, 80};
    EXPECT_EQ(DrawText(c.dc(), "one\ntwo", -1, &two, DT_CALCRECT), 2 * h);
    int wordWidth = extent(c.dc(), "several words");
    // Room for the first two words and 2 pixels more, so the third word has to wrap. Afterwards
    // right shrinks to the widest line.
    RECT narrow{0, 0, wordWidth + 2, 80};
    // "several words" / "in a line"
    EXPECT_EQ(DrawText(c.dc(), "several words in a line", -1, &narrow, DT_CALCRECT | DT_WORDBREAK), 2 * h);
    EXPECT_EQ(narrow.right, wordWidth);

    // Clipped to the box unless asked not to be.
    SetBkColor(c.dc(), kBlack);
    SetTextColor(c.dc(), kWhite);
    RECT tight{10, 10, 30, 40};
    DrawText(c.dc(), "A long text", -1, &tight, 0);
    // The opaque background would run on past x = 30, so the ink ending there shows the clip at
    // work.
    EXPECT_EQ(inkBox(c, kWhite).right, 30);
    c.fill(kWhite);
    DrawText(c.dc(), "A long text", -1, &tight, DT_NOCLIP);
    EXPECT_EQ(inkBox(c, kWhite).right, 10 + extent(c.dc(), "A long text"));
}

TEST(GdiText, DrawTextUnderlinesThePrefixedCharacter) {
    Canvas a(120, 30), b(120, 30), plain(120, 30);
    // Transparent mode leaves only glyphs and underline as ink; an opaque cell would hide the
    // differences looked for below.
    for (const Canvas *c : {&a, &b, &plain}) SetBkMode(c->dc(), TRANSPARENT);
    RECT r{2, 2, 120, 30};
    DrawText(a.dc(), "&File", -1, &r, DT_SINGLELINE);
    DrawText(b.dc(), "File", -1, &r, DT_SINGLELINE);
    DrawText(plain.dc(), "&&File", -1, &r, DT_SINGLELINE);
    EXPECT_NE(pixels(a), pixels(b)) << "the F is underlined";
    RECT inkA = inkBox(a, kWhite), inkB = inkBox(b, kWhite);
    EXPECT_EQ(inkA.right, inkB.right) << "the '&' itself is not drawn";
    // "File" has no descenders, so ink lower down can only be the underline.
    EXPECT_GT(inkA.bottom, inkB.bottom);
    int amp = extent(plain.dc(), "&");
    EXPECT_EQ(inkBox(plain, kWhite).right, inkB.right + amp) << "'&&' draws one '&'";
}

TEST(GdiText, Windows1252BytesDrawTheirCharacters) {
    auto draw = [](const char *s) {
        // A Canvas cannot be copied or moved, so it is returned through a pointer. The font guard
        // ends with the call, but the drawn pixels stay.
        auto c = std::make_unique<Canvas>(40, 30);
        Selected font(c->dc(), programFont(18, FW_NORMAL));
        TextOut(c->dc(), 2, 2, s, int(std::strlen(s)));
        return c;
    };
    // In Windows-1252, 0x93 and 0x94 are the curly quotes, 0x80 the euro sign and 0xE9 e acute,
    // while 0x81 has no printable character. Differing from 0x81 shows that a byte found a glyph
    // of its own.
    auto left = draw("\x93"), right = draw("\x94"), straight = draw("\""), undefined = draw("\x81");
    auto euro = draw("\x80"), e = draw("\xE9"), plainE = draw("e");
    EXPECT_NE(pixels(*left), pixels(*right));
    EXPECT_NE(pixels(*left), pixels(*straight));
    EXPECT_NE(pixels(*left), pixels(*undefined));
    EXPECT_NE(pixels(*euro), pixels(*undefined));
    EXPECT_NE(pixels(*e), pixels(*plainE)) << "e acute";
}

TEST(GdiText, TheSubstituteFaceFollowsTheHostOption) {
    // Kept as a copy, because the option outlives this test and later fonts would follow it.
    std::string saved = w16::options().fontFace;
    w16::options().fontFace = "DejaVu Sans";
    Canvas c(4, 4);
    {
        Selected font(c.dc(), programFont(14, FW_NORMAL));
        char face[LF_FACESIZE] = {};
        GetTextFace(c.dc(), sizeof face, face);
        EXPECT_STREQ(face, "DejaVu Sans");
        EXPECT_EQ(metrics(c.dc()).tmHeight - metrics(c.dc()).tmInternalLeading, 14);
    }
    // The checks above are EXPECT, not ASSERT, so a failed one still gets here; an ASSERT would
    // return first and leave the option changed.
    w16::options().fontFace = saved;
}
