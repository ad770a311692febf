/*
 * Exercises font selection, text colours, word fitting and boxed text by drawing on a small canvas
 * and reading back device state, returned positions and ink bounds. Most expected positions are
 * computed from widths and heights measured in the same run, so they follow the fonts the system
 * supplies. The current font and colour numbers are read without a device context, so every
 * context shares them and each fixture run sets them anew. The last test works on a real window
 * and checks that text state put aside in gDCData reaches the next context.
 */
#include "picture/fontutil.h"

#include <gtest/gtest.h>

#include <string>

#include "draw_test_support.h"
#include "picture/rectutil.h"
#include "program_test.h"

namespace {

class Fonts : public ProgramTest {
protected:
    void SetUp() override {
        InitFonts();
        SelectFont(canvas.hdc, sfont);
        SetFGColor(canvas.hdc, 0);
        SetBGColor(canvas.hdc, 15);
        SetBkMode(canvas.hdc, TRANSPARENT);
    }
    void TearDown() override {
        // GDI can't properly delete a font while it is selected into a context, so a stock font
        // takes its place first.
        SelectObject(canvas.hdc, GetStockObject(SYSTEM_FONT));
        for (HFONT &f : gFont)
            if (f) DeleteObject(f), f = 0;
    }
    int Width(const std::string &s) { return StringPixelWidth(canvas.hdc, s.c_str()); }
    int Fit(const std::string &s, int width) {
        // -1 is no possible fit, so a call that leaves n unwritten fails every expectation.
        int n = -1;
        FitWords(canvas.hdc, s.c_str(), width, &n);
        return n;
    }
    // Measures the current font number, so a test that selects another font must call this again.
    int LineHeight() { return GetFontHeight(canvas.hdc, GetFontNum()); }
    // Declared before the canvas and so destroyed after it; both are still alive in TearDown,
    // which needs canvas.hdc.
    SavedEngineGlobals saved;
    Canvas canvas{320, 200};
};

TEST_F(Fonts, TableSlotsAndBoldTwins) {
    // A bold twin lies eight slots above its normal font: 0 to 3 pair with 8 to 11. Slot 7 has a
    // font but no twin, so 15 is empty.
    for (int slot : {0, 1, 2, 3, 7, 8, 9, 10, 11}) EXPECT_NE(gFont[slot], nullptr) << slot;
    for (int slot : {4, 5, 6, 12, 13, 14, 15}) EXPECT_EQ(gFont[slot], nullptr) << slot;
    EXPECT_LT(GetFontHeight(canvas.hdc, sfont), GetFontHeight(canvas.hdc, mfont));
    EXPECT_LT(GetFontHeight(canvas.hdc, lfont), GetFontHeight(canvas.hdc, wfont));
    EXPECT_LT(GetFontHeight(canvas.hdc, wfont), GetFontHeight(canvas.hdc, 7));
    EXPECT_GT(Width("Classroom"), 0);

    SelectFont(canvas.hdc, lfont);
    TextFace(canvas.hdc, 700);
    EXPECT_EQ(GetFontNum(), 10);
    EXPECT_GT(Width("Classroom"), 0);
    TextFace(canvas.hdc, 400);
    EXPECT_EQ(GetFontNum(), 2);
    // A medium weight of 500 does not count as bold: the font stays at 2 and does not move to 10.
    TextFace(canvas.hdc, 500);
    EXPECT_EQ(GetFontNum(), 2);
}

TEST_F(Fonts, EmptyAndOutOfRangeSlotsChangeNothing) {
    SelectFont(canvas.hdc, mfont);
    const int h = LineHeight();
    // 5 is an empty slot and the others lie outside the table. Masked to four bits, 16 and 23
    // would reach the filled slots 0 and 7, so this also shows that numbers aren't wrapped.
    for (int font : {5, 16, 23, -1}) {
        SelectFont(canvas.hdc, font);
        EXPECT_EQ(GetFontNum(), mfont) << font;
        EXPECT_EQ(GetFontHeight(canvas.hdc, font), 0) << font;
    }
    // GetFontNum gives only the remembered number; the metrics show what the context really holds.
    TEXTMETRIC tm;
    GetTextMetrics(canvas.hdc, &tm);
    EXPECT_EQ(tm.tmHeight, h); // the current font is still selected
}

TEST_F(Fonts, HeightIsMeasuredWithoutChangingTheFont) {
    SelectFont(canvas.hdc, sfont);
    TEXTMETRIC small;
    GetTextMetrics(canvas.hdc, &small);
    EXPECT_GT(GetFontHeight(canvas.hdc, bfont), small.tmHeight);
    TEXTMETRIC after;
    GetTextMetrics(canvas.hdc, &after);
    EXPECT_EQ(after.tmHeight, small.tmHeight);
    EXPECT_EQ(GetFontNum(), sfont);
}

TEST_F(Fonts, ColoursComeFromTheTable) {
    SetFGColor(canvas.hdc, 4);
    SetBGColor(canvas.hdc, 14);
    EXPECT_EQ(GetTextColor(canvas.hdc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkColor(canvas.hdc), RGB(255, 255, 0));
    // 16 and -1 are just outside the colour numbers 0 to 15. Both calls are ignored, leaving the
    // remembered number and the context's colour as they were.
    SetFGColor(canvas.hdc, 16);
    SetBGColor(canvas.hdc, -1);
    EXPECT_EQ(GetFGColor(), 4);
    EXPECT_EQ(GetBGColor(), 14);
    EXPECT_EQ(GetTextColor(canvas.hdc), RGB(255, 0, 0));
    // A swap applies the new number and returns the one it replaced, here 4, so a caller can put
    // it back later.
    EXPECT_EQ(SwapFGColor(canvas.hdc, 6), 4);
    EXPECT_EQ(GetTextColor(canvas.hdc), RGB(95, 63, 38));
    EXPECT_EQ(SwapBGColor(canvas.hdc, 9), 14);
    EXPECT_EQ(GetBkColor(canvas.hdc), RGB(128, 166, 255));
}

TEST_F(Fonts, FitWordsBreaksAtTheLastBlank) {
    struct Case {
        const char *text;
        const char *widthOf; // the line is this wide ...
        int extra;           // ... plus this many pixels
        int fit;
    };
    const Case cases[] = {
        {"aa bb cc", "aa bb ", 1, 5},     // overflows in "cc": ends before its blank
        {"aa bb", "aa bb", 0, 2},         // exactly full still breaks at the blank
        {"aa bb", "aa bb", 1, 5},         // fits whole
        {"abcdef gh", "abc", 0, 0},       // first word alone too wide
        {"ab\ncd ef", "ab cd ef", 50, 2}, // a line feed ends the line
        {"", "", 10, 0},
        {"ab cd", "", 0, 0}, // no width at all
    };
    // The fit is the number of characters before the break, without the blank. "aa bb" at exactly
    // its own width gives 2 and with one more pixel gives 5, so text must be narrower than the
    // width to fit.
    for (const Case &c : cases) EXPECT_EQ(Fit(c.text, Width(c.widthOf) + c.extra), c.fit) << c.text;
}

TEST_F(Fonts, CharWidthsAddUpToTheStringWidth) {
    const std::string s = "Odd 'n Even";
    int sum = 0;
    for (char c : s) sum += CharWidth(canvas.hdc, c);
    EXPECT_EQ(sum, Width(s));
}

// Where PrintToBox put one line of text.
struct Placed {
    // x is just after the last character drawn, y the top of the last line drawn.
    POINT end;
    // Right and bottom are one past the last inked pixel; right is 0 when nothing was drawn.
    RECT ink;
};

class TextBoxes : public Fonts {
protected:
    Placed Print(const char *text, const RECT &box, int alignment) {
        // Wiped before each print, or ink from an earlier one would widen the bounds.
        canvas.Fill(RGB(255, 255, 255));
        Placed p;
        p.end = PrintToBox(canvas.hdc, text, &box, alignment);
        p.ink = canvas.InkBounds();
        return p;
    }
};

TEST_F(TextBoxes, AlignmentsPlaceOneLine) {
    const RECT box = {20, 30, 300, 190};
    const int w = Width("Match"), h = LineHeight();
    struct Case {
        int alignment;
        int left, top;
    };
    // Flags may be combined: right wins over centre, and vertical centre wins over bottom. For a
    // word 40 wide, centring gives x = (20 + 300 - 40) / 2 = 140 and right alignment 300 - 40 =
    // 260.
    const Case cases[] = {
        {0, 20, 30},
        {ALIGN_CENTER, (20 + 300 - w) / 2, 30},
        {ALIGN_RIGHT, 300 - w, 30},
        {ALIGN_RIGHT | ALIGN_CENTER, 300 - w, 30},
        {ALIGN_CENTER | ALIGN_VCENTER, (20 + 300 - w) / 2, (30 + 190 - h) / 2},
        {ALIGN_BOTTOM, 20, 190 - h},
        {ALIGN_VCENTER | ALIGN_BOTTOM, 20, (30 + 190 - h) / 2},
    };
    for (const Case &c : cases) {
        Placed p = Print("Match", box, c.alignment);
        EXPECT_EQ(p.end.x, c.left + w) << c.alignment;
        EXPECT_EQ(p.end.y, c.top) << c.alignment;
        // The ink lies within the line's cell.
        EXPECT_GE(p.ink.left, c.left) << c.alignment;
        EXPECT_LE(p.ink.right, c.left + w + 1) << c.alignment;
        EXPECT_GE(p.ink.top, c.top) << c.alignment;
        EXPECT_LE(p.ink.bottom, c.top + h) << c.alignment;
    }
}

TEST_F(TextBoxes, LinesThatDoNotFitAreNotDrawn) {
    const int h = LineHeight();
    // Four spare pixels can't hold a second word, so the text needs three lines where the box has
    // room for two.
    const int wordBox = Width("word") + 4; // one word a line
    const RECT twoLines = {10, 10, 10 + wordBox, 10 + 2 * h};
    Placed p = Print("word word word", twoLines, 0);
    EXPECT_EQ(p.end.y, 10 + h); // the second line is the last one drawn
    EXPECT_LE(p.ink.bottom, 10 + 2 * h);
    EXPECT_GE(p.ink.bottom, 10 + h);

    // The first line is drawn even in a box lower than a line.
    const RECT flat = {10, 10, 200, 12};
    p = Print("word word", flat, 0);
    EXPECT_EQ(p.end.y, 10);
    EXPECT_GT(p.ink.bottom, 12);
}

TEST_F(TextBoxes, LineFeedsEndLinesAndLeaveEmptyLines) {
    const int h = LineHeight();
    const RECT box = {10, 10, 300, 190};
    EXPECT_EQ(Print("one\ntwo", box, 0).end.y, 10 + h);
    Placed p = Print("one\n\ntwo", box, 0);
    // The empty line takes a full line height, so "two" is the third line, two heights below the
    // top.
    EXPECT_EQ(p.end.y, 10 + 2 * h);
    EXPECT_EQ(p.end.x, 10 + Width("two"));
}

TEST_F(TextBoxes, WordWiderThanTheBoxDrawsNothing) {
    // One pixel too narrow for the first word. Words aren't split, and the shorter "job" after it
    // isn't drawn either.
    const RECT narrow = {10, 10, 10 + Width("Wonderful") - 1, 190};
    Placed p = Print("Wonderful job", narrow, 0);
    EXPECT_EQ(p.ink.right, 0); // no ink at all
}

TEST_F(TextBoxes, OffsetStartsTheFirstLineOnly) {
    const int h = LineHeight();
    const RECT box = {10, 10, 10 + Width("aaa bbb") + 2, 190};
    // From this offset only "aaa" fits on the first line; the rest starts at the left.
    const int hOffset = box.right - Width("aaa ") - 1;
    // This test calls PrintToBoxOffset directly and not through Print, so it has to wipe the
    // canvas itself.
    canvas.Fill(RGB(255, 255, 255));
    POINT end = PrintToBoxOffset(canvas.hdc, "aaa bbb", &box, 0, hOffset, 10);
    EXPECT_EQ(end.x, 10 + Width("bbb"));
    EXPECT_EQ(end.y, 10 + h);
    RECT ink = canvas.InkBounds();
    EXPECT_GE(ink.left, 10);
    EXPECT_LT(ink.left, hOffset); // "bbb" at the left edge
}

TEST_F(TextBoxes, LineRectsStepInHalfLines) {
    // A font whose cell is exactly 20 pixels high.
    HFONT twenty = CreateFont(20, 0, 0, 0, FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS, CLIP_DEFAULT_PRECIS,
                              DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    HGDIOBJ old = SelectObject(canvas.hdc, twenty);
    TEXTMETRIC tm;
    GetTextMetrics(canvas.hdc, &tm);
    // The fixed numbers below hold only for a half line of 10 pixels, so the test stops here if
    // the system supplies another height.
    ASSERT_EQ(tm.tmHeight, 20);
    SetRect(&promptArea, 122, 35, 350, 155);
    SetRect(&problemPoint, 15, 165, 494, 350);
    RECT r;
    // The negative first number picks promptArea, whose right edge is 350. The top is 35 + (1 + 1)
    // * 10 = 55, and two half lines put the bottom at 75.
    SetLineRect(canvas.hdc, &r, -4, 1, 2);
    EXPECT_EQ(r.left, 154);
    EXPECT_EQ(r.top, 55);
    EXPECT_EQ(r.right, 350);
    EXPECT_EQ(r.bottom, 75);
    // A positive first number picks problemPoint: the top is 165 + (0 + 1) * 10 = 175, and three
    // half lines reach 205.
    SetLineRect(canvas.hdc, &r, 3, 0, 3);
    EXPECT_EQ(r.left, 15);
    EXPECT_EQ(r.top, 175);
    EXPECT_EQ(r.right, 494);
    EXPECT_EQ(r.bottom, 205);
    SelectObject(canvas.hdc, old);
    DeleteObject(twenty);
}

} // namespace

namespace {

// The text state survives the release of a window's device context.
using DCState = ProgramTest;

TEST_F(DCState, StashedStateIsAppliedToTheNextContext) {
    SavedEngineGlobals saved;
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "DCStateTest";
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    RegisterClass(&wc);
    HWND hwnd = CreateWindow("DCStateTest", "", WS_POPUP | WS_VISIBLE, 0, 0, 100, 60, NULL, NULL, NULL, NULL);
    ASSERT_NE(hwnd, nullptr);
    InitFonts();

    HDC hdc = GetDC(hwnd);
    SetFGColor(hdc, 4);
    SetBGColor(hdc, 14);
    SelectFont(hdc, lfont);
    // Keeps the current numbers in gDCData, releases the context and clears the caller's handle.
    StashDCData(hwnd, &hdc);
    EXPECT_EQ(hdc, nullptr);
    EXPECT_EQ(gDCData.font, lfont);
    EXPECT_EQ(gDCData.fgColor, 4);
    EXPECT_EQ(gDCData.bgColor, 14);

    // Without these changes the test would also pass if GrabDCData used the current numbers and
    // not the stashed ones.
    HDC other = GetDC(hwnd); // meanwhile the current numbers change
    SetFGColor(other, 1);
    SelectFont(other, sfont);
    ReleaseDC(hwnd, other);

    GrabDCData(hwnd, &hdc);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetTextColor(hdc), RGB(255, 0, 0));
    EXPECT_EQ(GetBkColor(hdc), RGB(255, 255, 0));
    // The test never sets this mode, and a context fresh from GetDC starts opaque, so GrabDCData
    // must set it.
    EXPECT_EQ(GetBkMode(hdc), TRANSPARENT);
    EXPECT_EQ(GetFontNum(), lfont);
    EXPECT_EQ(GetFGColor(), 4);
    TEXTMETRIC tm;
    GetTextMetrics(hdc, &tm);
    EXPECT_EQ(tm.tmHeight, GetFontHeight(hdc, lfont));
    ReleaseDC(hwnd, hdc);

    DestroyWindow(hwnd);
    // This fixture is plain ProgramTest, without the font clean-up of Fonts, so the test empties
    // the table itself once its contexts are released.
    for (HFONT &f : gFont)
        if (f) DeleteObject(f), f = 0;
}

} // namespace
