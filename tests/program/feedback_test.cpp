// The score box at the end of a game: its frame, and which lines it prints
// for which score.
#include <gtest/gtest.h>

#include <vector>

#include "media/congrats.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "program_test.h"
#include "shell/globals.h"

namespace {

struct Band {
    int top, bottom, left, right; // rows and extent of one printed line
};

// Draws the box for a score into a page of its own and finds its text lines.
class ScoreBox {
public:
    ScoreBox(short correct, short tried) {
        screen_ = GetDC(NULL);
        dc_ = CreateCompatibleDC(screen_);
        page_ = CreateCompatibleBitmap(screen_, 512, 384);
        old_ = SelectObject(dc_, page_);
        RECT all = {0, 0, 512, 384};
        FillRect(dc_, &all, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
        if (!gFont[0]) InitFonts();
        savedRect_ = gMenuRect;
        savedCorrect_ = nCorrect;
        savedTried_ = nTried;
        // wide enough that no line wraps, so each line is one band of ink
        SetRect(&gMenuRect, 12, 200, 502, 374);
        nCorrect = correct;
        nTried = tried;
        ProvideFeedback(dc_);
    }
    ~ScoreBox() {
        gMenuRect = savedRect_;
        nCorrect = savedCorrect_;
        nTried = savedTried_;
        SelectObject(dc_, old_);
        DeleteObject(page_);
        DeleteDC(dc_);
        ReleaseDC(NULL, screen_);
    }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }
    std::vector<Band> lines() const {
        std::vector<Band> bands;
        bool inside = false;
        for (int y = 202; y < 372; ++y) {
            int left = 1000, right = -1;
            for (int x = 14; x < 500; ++x)
                if (at(x, y) != RGB(0, 0, 0)) {
                    left = std::min(left, x);
                    right = std::max(right, x);
                }
            if (right >= 0 && !inside) bands.push_back(Band{y, y + 1, left, right});
            if (right >= 0) {
                Band &b = bands.back();
                b.bottom = y + 1;
                b.left = std::min(b.left, left);
                b.right = std::max(b.right, right);
            }
            inside = right >= 0;
        }
        return bands;
    }

private:
    HDC screen_, dc_;
    HBITMAP page_;
    HGDIOBJ old_;
    RECT savedRect_;
    short savedCorrect_, savedTried_;
};

using ScoreBoxTest = ProgramTest;

TEST_F(ScoreBoxTest, IsBlackInAGreenFrameTwoPixelsWide) {
    ScoreBox box(7, 9);
    EXPECT_EQ(box.at(12, 250), RGB(0, 255, 0));
    EXPECT_EQ(box.at(13, 250), RGB(0, 255, 0));
    EXPECT_EQ(box.at(14, 371), RGB(0, 0, 0)) << "inside the frame, under the text";
    EXPECT_EQ(box.at(501, 373), RGB(0, 255, 0));
    EXPECT_EQ(box.at(11, 250), RGB(192, 192, 192)) << "nothing outside";
}

TEST_F(ScoreBoxTest, LinesFollowTheScore) {
    struct Case {
        short correct, tried;
        size_t lines;
    } cases[] = {{7, 9, 3}, {8, 10, 3}, {9, 9, 3}, {4, 9, 2}, {0, 0, 2}};
    for (const Case &c : cases) {
        ScoreBox box(c.correct, c.tried);
        EXPECT_EQ(box.lines().size(), c.lines) << c.correct << " of " << c.tried;
    }
    // 77 asks to try again, 80 says it is great: a shorter line
    ScoreBox good(7, 9), great(8, 10);
    Band tryAgain = good.lines()[1], wellDone = great.lines()[1];
    EXPECT_GT(tryAgain.right - tryAgain.left, wellDone.right - wellDone.left);
    // below 50 the first line sits in a box of four lines, so lower than the score line would
    ScoreBox low(4, 9);
    EXPECT_GT(low.lines()[0].top, good.lines()[0].top);
    // its box of four lines moved down two: the last line is centred a line higher
    EXPECT_LT(low.lines()[1].top, good.lines()[2].top);
}

} // namespace
