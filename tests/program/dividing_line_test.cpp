// The line of the Odd 'n Even demonstration, between the two columns of
// dots on the target card: its length, its steps and the red dot left over.
#include <gtest/gtest.h>

#include <tuple>

#include "activities/module1c.h"
#include "draw_test_support.h"
#include "picture/fontutil.h"
#include "platform_test_support.h"
#include "program_test.h"

namespace {

const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
// The target card of the game's board.
const RECT kCard = {370, 35, 466, 163};
const int kLineX = kCard.left + 48;
const int kDotX = kCard.left + 40;

// Left, top, right and bottom of the ink, relative to the card.
std::tuple<int, int, int, int> InkOnCard(const Canvas &canvas) {
    const RECT r = canvas.InkBounds();
    return {r.left - kCard.left, r.top - kCard.top, r.right - kCard.left, r.bottom - kCard.top};
}

class DividingLine : public ProgramTest {
protected:
    void SetUp() override {
        PCXtoPicData(canvas.hdc, "DIGITS.PCX", NULL, &oddEvenPicData, FALSE);
        ASSERT_NE(oddEvenPicData.hPicBitmap, nullptr);
        fg = SwapFGColor(canvas.hdc, 1);
        bg = SwapBGColor(canvas.hdc, 0);
    }
    void TearDown() override { FreePicData(&oddEvenPicData); }
    // Draws the line for n; the virtual time it took.
    DWORD Draw(int n) {
        const DWORD start = GetTickCount();
        DrawDividingLine(canvas.hdc, n, &kCard);
        return GetTickCount() - start;
    }
    // The rows of the line's column that are black: first and last + 1.
    std::pair<int, int> LineRows() const {
        int first = -1, last = -1;
        for (int y = 0; y < 200; ++y)
            if (canvas.At(kLineX, y) == kBlack) {
                if (first < 0) first = y;
                last = y + 1;
            }
        return {first - kCard.top, last - kCard.top};
    }
    // The 16 by 16 cell of the dot left over at rows from top: every pixel
    // red or white, and the middle red.
    void ExpectRedDotAt(int top) const {
        int red = 0;
        for (int y = kCard.top + top; y < kCard.top + top + 16; ++y)
            for (int x = kDotX; x < kDotX + 16; ++x) {
                const COLORREF c = canvas.At(x, y);
                EXPECT_TRUE(c == cgaMap[4] || c == kWhite) << x << "," << y;
                red += c == cgaMap[4];
            }
        EXPECT_GT(red, 100);
        EXPECT_EQ(canvas.At(kDotX + 8, kCard.top + top + 8), cgaMap[4]);
    }
    void ExpectInkWithin(int left, int top, int right, int bottom) const {
        auto [l, t, r, b] = InkOnCard(canvas);
        EXPECT_GE(l, left);
        EXPECT_EQ(t, top);
        EXPECT_LE(r, right);
        EXPECT_LE(b, bottom);
    }
    Canvas canvas;
    SavedEngineGlobals saved;
    int fg = 0, bg = 0;
};

TEST_F(DividingLine, EightRunsTheWholeHeightInTwelveSteps) {
    const DWORD took = Draw(8);
    EXPECT_EQ(LineRows(), std::make_pair(4, 124));
    EXPECT_EQ(took, 12u * 4) << "a pause of 4 ms after each step";
    // nothing but the line: no dot turns red for an even number
    EXPECT_EQ(InkOnCard(canvas), std::make_tuple(48, 4, 49, 124));
}

TEST_F(DividingLine, NineEndsAtTheTopOfTheFifthRowWithItsDotRed) {
    const DWORD took = Draw(9);
    EXPECT_EQ(took, 10u * 4);
    // the line ends where the dot's cell begins, 104 below the top
    EXPECT_EQ(LineRows(), std::make_pair(4, 104));
    ExpectRedDotAt(104);
    // nothing beyond the line and the dot's cell
    ExpectInkWithin(40, 4, 56, 120);
}

TEST_F(DividingLine, OneRunsFromFourToSixtyFourUnderItsRedDot) {
    const DWORD took = Draw(1);
    EXPECT_EQ(took, 6u * 4);
    ExpectRedDotAt(56);
    // the line's end, 56 to 64, lies under the dot's opaque cell
    EXPECT_EQ(LineRows().first, 4);
    for (int y = 4; y < 56; ++y) EXPECT_EQ(canvas.At(kLineX, kCard.top + y), kBlack) << y;
    ExpectInkWithin(40, 4, 56, 72);
}

TEST_F(DividingLine, TheSeventhDotCoversTheLineBelowNinetySix) {
    const DWORD took = Draw(7);
    EXPECT_EQ(took, 10u * 4) << "the last step runs from 94 to 104";
    ExpectRedDotAt(96);
    for (int y = 4; y < 96; ++y) EXPECT_EQ(canvas.At(kLineX, kCard.top + y), kBlack) << y;
    for (int y = 96; y < 104; ++y) EXPECT_NE(canvas.At(kLineX, kCard.top + y), kBlack) << y;
}

TEST_F(DividingLine, PutsTheCallersColoursBack) {
    Draw(3);
    EXPECT_EQ(GetFGColor(), 1);
    EXPECT_EQ(GetBGColor(), 0);
    EXPECT_EQ(GetTextColor(canvas.hdc), cgaMap[1]);
    EXPECT_EQ(GetBkColor(canvas.hdc), cgaMap[0]);
}

} // namespace
