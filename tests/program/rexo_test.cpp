// The mascot: its frames composed over the clean backdrop, the order of the
// idle sequences with their pauses, the mouth, the choices and their chances.
#include <gtest/gtest.h>

#include <stdlib.h>

#include <algorithm>
#include <map>
#include <memory>
#include <ostream>
#include <set>
#include <vector>

#include "interact/focus.h"
#include "media/rexo.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "program_test.h"

namespace {

using menutest::Pixels;
using menutest::Step;

// Ties a value of gWhichAnimation to the picture file and the sequences that belong to it. The
// pointers lead to the program's own arrays, so a test that changes a direction flag changes it
// for the program too.
struct Mascot {
    int which;
    const char *file;
    std::vector<short *> idle; // in the order of the choice's remainders
    short *mouth;
};

// The index equals which, so tests may pick a mascot by number.
const Mascot kMascots[4] = {
    {0, "REDREXO.PCX", {redEye, redHand}, redMouth},
    {1, "GRNREXO.PCX", {greenEye, greenEye2, greenEye3, greenTail, greenHand}, greenMouth},
    {2, "YELOREXO.PCX", {yellowClose, yellowEyeTake, yellowWink, yellowTail, yellowLHand, yellowRHand}, yellowMouth},
    {3, "BLUEREXO.PCX", {blueEye, blueEyeTake, blueTail, blueRHand, blueLHand, blueFoot}, blueMouth},
};

// Copies row by row, in the order Pixels stores its data; the rectangle must lie within the
// source.
Pixels Part(const Pixels &from, int left, int top, int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) p.data.push_back(from.at(left + x, top + y));
    return p;
}

// A bitmap can be read only while selected into a memory DC. The old object goes back before the
// DC is deleted, which leaves the bitmap free to be selected elsewhere.
Pixels ReadBitmap(HBITMAP bitmap) {
    int w = 0, h = 0;
    GetDDBSize(bitmap, &w, &h);
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, bitmap);
    Pixels p = menutest::ReadDC(dc, w, h);
    SelectObject(dc, old);
    DeleteDC(dc);
    return p;
}

// The real board with the mascot of the activity loaded, as a game shows it.
class MascotTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        HDC hdc = GetDC(theWindow);
        SwitchScreen(hdc, 3, 0, 1011);
        DisplayToOffScreen(hdc);
        ReleaseDC(theWindow, hdc);
        // Only valid after SwitchScreen has loaded list 1011; rectangle 2 is the mascot's area.
        GetRect(2, &animRect);
        // Read from the backdrop bitmap and not from the window, so that it holds nothing drawn on
        // top.
        backdropPixels = ReadBitmap(backdrop.hPicBitmap);
    }
    void TearDown() override {
        // The sequence and the callback are cleared along with the picture, so no later timer step
        // draws from a freed sheet.
        FreePicData(&animPicData);
        gAnimInfo = NULL;
        gAnimationProc = NULL;
    }
    void Load(const Mascot &m) {
        // The same structure is filled again, so the previous mascot's bitmaps are released first.
        FreePicData(&animPicData);
        HDC hdc = GetDC(theWindow);
        PCXtoPicData(hdc, m.file, NULL, &animPicData, TRUE);
        ReleaseDC(theWindow, hdc);
        ASSERT_NE(animPicData.hMaskBitmap, nullptr) << m.file;
        gWhichAnimation = static_cast<short>(m.which);
        // Copies of the sheet and its mask let Expected work out frames without the program's
        // drawing code.
        image = ReadBitmap(animPicData.hPicBitmap);
        mask = ReadBitmap(animPicData.hMaskBitmap);
    }
    // The part of seq's cell within the mascot area's width, where its frames show.
    int ShownWidth(const short *seq) const { return std::min<int>(seq[3], animRect.right - animRect.left); }
    int ShownHeight(const short *seq) const { return seq[4]; }
    // Frame s of seq (-1: the resting figure) over the clean backdrop, made
    // here pixel by pixel from the sheet, as far as it shows.
    Pixels Expected(const short *seq, int s) const {
        const int w = ShownWidth(seq), h = ShownHeight(seq);
        Pixels p;
        p.width = w;
        p.height = h;
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                int sx = x, sy = y;
                if (s >= 0) {
                    // Four numbers per frame follow the seven of the header: where the part goes
                    // in the cell, then where it lies on the sheet. Frame 2 starts at index 15. A
                    // pixel 3 columns into the part, at x = f[0] + 3, is taken from sheet column
                    // f[2] + 3. Pixels outside the part keep the resting figure, which is the top
                    // left cell of the sheet.
                    const short *f = seq + 7 + 4 * s;
                    if (x >= f[0] && x < f[0] + seq[5] && y >= f[1] && y < f[1] + seq[6]) {
                        sx = f[2] + x - f[0];
                        sy = f[3] + y - f[1];
                    }
                }
                // Any colour but black in the mask means opaque. The top byte is ignored, as it
                // carries no colour.
                const bool opaque = (mask.at(sx, sy) & 0xFFFFFF) != 0;
                p.data.push_back(opaque ? image.at(sx, sy) : backdropPixels.at(animRect.left + x, animRect.top + y));
            }
        return p;
    }
    // The figure's area of the window.
    Pixels Shown(const short *seq) const {
        const int w = ShownWidth(seq), h = ShownHeight(seq);
        HDC hdc = GetDC(theWindow);
        HDC mem = CreateCompatibleDC(hdc);
        HBITMAP bm = CreateBitmap(w, h, 1, 32, NULL);
        HGDIOBJ old = SelectObject(mem, bm);
        // The window area is copied to a 32-bit bitmap of exactly the size that Expected produces,
        // so the two compare pixel for pixel.
        BitBlt(mem, 0, 0, w, h, hdc, animRect.left, animRect.top, SRCCOPY);
        Pixels p = menutest::ReadDC(mem, w, h);
        SelectObject(mem, old);
        DeleteObject(bm);
        DeleteDC(mem);
        ReleaseDC(theWindow, hdc);
        return p;
    }
    // Steps the idle animation once per expected frame of seq: each step
    // must draw that frame while seq is playing; the intervals asked for.
    std::vector<LONG> Steps(const short *seq, const std::vector<int> &frames) {
        std::vector<LONG> intervals;
        for (size_t k = 0; k < frames.size(); ++k) {
            // Checked before the step, since the last step of a sequence may already choose the
            // next one.
            EXPECT_EQ(gAnimInfo, seq) << "step " << k;
            LeftRexoAnimation(theWindow, WM_TIMER, 1, 0);
            EXPECT_EQ(Shown(seq), Expected(seq, frames[k])) << "step " << k << ", frame " << frames[k];
            intervals.push_back(gNextAnimation);
        }
        return intervals;
    }
    Pixels backdropPixels, image, mask;
};

TEST_F(MascotTest, ATwoWaySequencePlaysForwardsPausesPlaysBackAndChoosesAgain) {
    Load(kMascots[0]);
    // The seed makes the pause and the following choice repeatable.
    srand(7);
    gAnimInfo = redHand;
    redHand[0] = 0;
    gAnimationStage = 0;
    // Must not be zero: that stands for a stopped timer, and the steps would leave it stopped.
    gNextAnimation = 1;
    // Five frames forwards and the same five back, so frame 4 is drawn twice in a row, with the
    // first pause between. The second pause follows frame 0.
    const auto got = Steps(redHand, {0, 1, 2, 3, 4, 4, 3, 2, 1, 0});
    for (int k = 0; k < 10; ++k) {
        if (k == 4 || k == 9) {
            EXPECT_TRUE(got[k] == 2000 || got[k] == 3000 || got[k] == 4000) << got[k];
        } else {
            EXPECT_EQ(got[k], 100) << "step " << k;
        }
    }
    EXPECT_TRUE(gAnimInfo == redEye || gAnimInfo == redHand) << "a new choice";
    EXPECT_EQ(gAnimationStage, 0);
    EXPECT_EQ(gAnimInfo[0] & 1, 0) << "it starts forwards";
}

TEST_F(MascotTest, AOneWaySequencePlaysOnceAtItsDelayThenPauses) {
    Load(kMascots[1]);
    gAnimInfo = greenEye;
    gAnimationStage = 0;
    gNextAnimation = 1;
    // Three frames and no way back: the third step already asks for the pause and returns the
    // stage to 0.
    const auto got = Steps(greenEye, {0, 1, 2});
    EXPECT_EQ(got[0], 100);
    EXPECT_EQ(got[1], 100);
    EXPECT_TRUE(got[2] == 2000 || got[2] == 3000 || got[2] == 4000) << got[2];
    EXPECT_EQ(gAnimationStage, 0);
}

TEST_F(MascotTest, AFreshStartDrawsTheRestingFigureAndChooses) {
    for (const Mascot &m : kMascots) {
        SCOPED_TRACE(m.file);
        Load(m);
        gAnimInfo = NULL;
        // A stage of -1 with no sequence is the fresh start: one step draws the figure, chooses a
        // sequence and sets stage 0. Here the interval goes from 0 to the new sequence's delay.
        gAnimationStage = -1;
        gNextAnimation = 0;
        LeftRexoAnimation(theWindow, WM_TIMER, 1, 0);
        ASSERT_NE(gAnimInfo, nullptr);
        EXPECT_EQ(Shown(gAnimInfo), Expected(gAnimInfo, -1)) << "no part replaced";
        // The page must hold the same picture as the window, or a repaint would bring back the
        // board without the figure.
        EXPECT_EQ(Part(menutest::OffScreenPixels(), animRect.left, animRect.top, ShownWidth(gAnimInfo),
                       ShownHeight(gAnimInfo)),
                  Expected(gAnimInfo, -1))
            << "kept for repaints";
        EXPECT_EQ(gAnimationStage, 0);
        EXPECT_EQ(gNextAnimation, gAnimInfo[2]);
    }
}

TEST_F(MascotTest, AStepWithTheTimerStoppedLeavesItStopped) {
    Load(kMascots[2]);
    gAnimInfo = yellowTail;
    gAnimationStage = 1;
    gNextAnimation = 0;
    // Steps called directly still advance the animation, but must not set an interval and so
    // restart a stopped timer.
    for (int k = 0; k < 4; ++k) LeftRexoAnimation(theWindow, WM_TIMER, 1, 0);
    EXPECT_EQ(gNextAnimation, 0);
}

TEST_F(MascotTest, EveryFrameOfEverySequenceIsTheFigureOverTheCleanBackdrop) {
    for (const Mascot &m : kMascots) {
        Load(m);
        std::vector<short *> all = m.idle;
        all.push_back(m.mouth);
        for (short *seq : all) {
            // the board drawn over first: nothing of it may show through
            HDC hdc = GetDC(theWindow);
            RECT area = {animRect.left, animRect.top, animRect.left + seq[3], animRect.top + seq[4]};
            // White fills the whole cell. If a frame were composed over the window's contents and
            // not over the backdrop, the white would show through its transparent pixels.
            FillRect(hdc, &area, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
            ReleaseDC(theWindow, hdc);
            gAnimInfo = seq;
            for (int backwards = 0; backwards < 2; ++backwards) {
                // seq[0] holds the direction. Setting it here together with the stage reaches each
                // frame directly, without timers or random choices.
                seq[0] = static_cast<short>(backwards);
                for (int stage = 0; stage < abs(seq[1]); ++stage) {
                    gAnimationStage = static_cast<short>(stage);
                    RexoAnimation(theWindow, 0, 0, 0);
                    // Backwards, stage 0 is the last frame: with five frames, stages 0 to 4 show
                    // frames 4 to 0.
                    const int s = backwards ? abs(seq[1]) - 1 - stage : stage;
                    ASSERT_EQ(Shown(seq), Expected(seq, s)) << m.file << " frame " << s;
                }
            }
            // The arrays are global, so the forward direction is put back for whoever plays them
            // next.
            seq[0] = 0;
        }
    }
}

TEST_F(MascotTest, TheMouthCyclesAtItsDelay) {
    struct Case {
        int mascot;
        std::vector<int> frames;
    } cases[] = {
        {0, {0, 1, 2, 3, 3, 2, 1, 0, 0, 1}},
        {1, {0, 1, 2, 0, 1, 2, 0}},
        {3, {0, 1, 2, 2, 1, 0, 0}},
    };
    for (const Case &c : cases) {
        const Mascot &m = kMascots[c.mascot];
        SCOPED_TRACE(m.file);
        Load(m);
        SetMouthAnimation();
        ASSERT_EQ(gAnimInfo, m.mouth);
        for (size_t k = 0; k < c.frames.size(); ++k) {
            // Unlike an idle sequence, the mouth gets no pause at its ends: the interval stays 10
            // at each step.
            RexoMouth(theWindow, 0, 0, 0);
            EXPECT_EQ(Shown(m.mouth), Expected(m.mouth, c.frames[k])) << "step " << k;
            EXPECT_EQ(gNextAnimation, 10);
        }
        // The run may stop on the way back, so the direction is reset.
        m.mouth[0] = 0;
    }
}

// Each mascot on each board it stands on: the backdrop picture and the list.
struct MascotBoard {
    // Mascot indexes kMascots; picture and list go to SwitchScreen as its second and last
    // arguments.
    int mascot;
    int picture;
    int list;
};

// Lets a failing case be reported by its file and list, not as raw bytes.
void PrintTo(const MascotBoard &b, std::ostream *out) { *out << kMascots[b.mascot].file << " on " << b.list; }

class MascotBesideText : public MascotTest, public testing::WithParamInterface<MascotBoard> {};

// The board with a praise line at the left edge of its prompt area and a red
// ring around the mascot area: every frame of every sequence, forwards and
// backwards, leaves the window and the off-screen page outside the area as
// they were, and shows inside it as the frame over the clean backdrop.
TEST_P(MascotBesideText, NothingOutsideTheMascotAreaChanges) {
    const MascotBoard board = GetParam();
    HDC hdc = GetDC(theWindow);
    // Replaces the board from SetUp, so the mascot's area and the clean backdrop have to be read
    // again below.
    SwitchScreen(hdc, board.picture, 0, board.list);
    RECT prompt, ring;
    GetRect(1, &prompt);
    GetRect(2, &animRect);
    backdropPixels = ReadBitmap(backdrop.hPicBitmap);
    SelectFont(hdc, lfont);
    SetFGColor(hdc, 15);
    SetBkMode(hdc, TRANSPARENT);
    RECT line = {prompt.left, animRect.top, prompt.right, animRect.bottom};
    PrintToBox(hdc, "Good job, Alexandrina!", &line, 0);
    ring = animRect;
    // Grown by one pixel on each side, the frame lies just outside the area, so drawing even one
    // pixel too far would damage it.
    InflateRect(&ring, 1, 1);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FrameRect(hdc, &ring, red);
    DeleteObject(red);
    // Text and ring go to the page as well, so both pictures start with the same marks to lose.
    DisplayToOffScreen(hdc);
    ReleaseDC(theWindow, hdc);
    const Pixels window = menutest::WindowPixels(), page = menutest::OffScreenPixels();
    // Confirms that there is text to damage at the prompt's edge; without it the comparison there
    // would prove little.
    ASSERT_NE(window.at(prompt.left + 1, animRect.top + 12), window.at(prompt.left - 1, animRect.top + 12))
        << "no text at the prompt's left edge";

    const Mascot &m = kMascots[board.mascot];
    Load(m);
    std::vector<short *> all = m.idle;
    all.push_back(m.mouth);
    // what may change: the mascot area's columns down to the tallest cell's
    // foot, blanked out of both pictures
    int foot = animRect.bottom;
    // Cells are not cut at the area's bottom, so the tallest one decides how far down changes are
    // allowed.
    for (const short *seq : all) foot = std::max<int>(foot, animRect.top + seq[4]);
    // Takes its picture by value and blanks the copy, so the snapshots themselves stay whole.
    auto outside = [&](Pixels p) {
        for (int y = animRect.top; y < foot; ++y)
            for (int x = animRect.left; x < animRect.right; ++x) p.data[static_cast<size_t>(y) * p.width + x] = 0;
        return p;
    };
    const Pixels windowOutside = outside(window), pageOutside = outside(page);
    for (short *seq : all) {
        gAnimInfo = seq;
        for (int backwards = 0; backwards < 2; ++backwards) {
            seq[0] = static_cast<short>(backwards);
            // Starts at -1 to include the resting figure, which must keep within the area too.
            for (int stage = -1; stage < abs(seq[1]); ++stage) {
                gAnimationStage = static_cast<short>(stage);
                RexoAnimation(theWindow, 0, 0, 0);
                // The frame number is asked of the program, so this also checks that
                // AnimationFrame agrees with what was drawn, in both directions.
                const int s = AnimationFrame();
                ASSERT_EQ(Shown(seq), Expected(seq, s)) << "frame " << s;
                ASSERT_EQ(outside(menutest::WindowPixels()), windowOutside) << "frame " << s << " on the window";
                ASSERT_EQ(outside(menutest::OffScreenPixels()), pageOutside) << "frame " << s << " on the page";
            }
        }
        seq[0] = 0;
    }
}

INSTANTIATE_TEST_SUITE_P(Boards, MascotBesideText,
                         testing::Values(MascotBoard{2, 3, 1011}, MascotBoard{3, 3, 1011}, MascotBoard{0, 3, 1013},
                                         MascotBoard{1, 3, 1014}, MascotBoard{2, 5, 1021}, MascotBoard{0, 5, 1021},
                                         MascotBoard{3, 5, 1021}, MascotBoard{1, 5, 1021}));

using MascotChoice = ProgramTest;

TEST_F(MascotChoice, EachMascotChoosesItsOwnIdleSequencesWithEqualChance) {
    const short saved = gWhichAnimation;
    srand(11);
    for (const Mascot &m : kMascots) {
        SCOPED_TRACE(m.file);
        // Mascot 3 is passed as 7, for example, and must still get its own sequences.
        gWhichAnimation = static_cast<short>(m.which + 4); // only the value mod 4 counts
        std::map<short *, int> counts;
        const int n = 12000;
        for (int k = 0; k < n; ++k) {
            // A value other than 0, so that the check below shows the choice really resets the
            // stage.
            gAnimationStage = 5;
            ChooseNewAnimation();
            ++counts[gAnimInfo];
            EXPECT_EQ(gAnimationStage, 0);
        }
        // Comes before the lookups with [], which would add missing entries and hide a sequence
        // that was never chosen. An unexpected sequence also makes the sizes differ.
        ASSERT_EQ(counts.size(), m.idle.size());
        // Two sequences expect 6000 draws each and accept 5401 to 6599; six expect 2000 and accept
        // 1801 to 2199.
        const int expected = n / static_cast<int>(m.idle.size());
        for (short *seq : m.idle) {
            EXPECT_GT(counts[seq], expected * 9 / 10);
            EXPECT_LT(counts[seq], expected * 11 / 10);
        }
        EXPECT_EQ(counts.count(m.mouth), 0u) << "the mouth is never an idle choice";
    }
    gWhichAnimation = saved;
    gAnimInfo = NULL;
}

// Waiting for an answer, the mascot moves on its own; whatever the board
// drew over its area, every picture it shows is one of its frames over the
// clean backdrop.
TEST_F(MascotTest, DuringAWaitTheMascotMovesAndShowsOnlyItsFrames) {
    Load(kMascots[3]);
    std::vector<Pixels> frames;
    // Starts at -1 because the resting figure is a valid picture too. Each look below uses
    // blueEye's cell size, so the frames can match only if this mascot's idle cells are equally
    // large.
    for (short *seq : kMascots[3].idle)
        for (int s = -1; s < abs(seq[1]); ++s) frames.push_back(Expected(seq, s));
    HDC hdc = GetDC(theWindow);
    RECT area = {animRect.left, animRect.top, animRect.left + 105, animRect.top + 130};
    // Grey goes on the window and then on the page, so a figure composed over either of them would
    // count as foreign.
    FillRect(hdc, &area, static_cast<HBRUSH>(GetStockObject(GRAY_BRUSH)));
    DisplayToOffScreen(hdc);
    ReleaseDC(theWindow, hdc);
    srand(3);
    gAnimationStage = -1;
    gAnimationProc = LeftRexoAnimation;
    // Draws the resting figure over the grey before the first look, so the grey itself is not
    // taken as the starting picture.
    LeftRexoAnimation(theWindow, 0, 0, 0);
    nFocus = 1;
    focusList[1] = 9 | 0x1200;
    // The counters and this picture are declared outside the block below because the steps hold
    // references to them and run during the wait.
    Pixels last = Shown(blueEye);
    int changes = 0, foreign = 0;
    // a look every 5 ms of virtual time, through 20 s of waiting
    {
        std::vector<Step> steps;
        for (int k = 0; k < 4000; ++k)
            steps.push_back(Step(
                {}, {},
                [&] {
                    const Pixels now = Shown(blueEye);
                    // Only a changed picture is looked up in the frames, so changes counts
                    // movements, not looks.
                    if (now == last) return;
                    ++changes;
                    last = now;
                    bool known = false;
                    for (const Pixels &f : frames) known = known || f == now;
                    foreign += !known;
                },
                5));
        // Comes after all 4000 looks, 20000 ms in, and ends the wait; otherwise WaitForContinue
        // would have no reason to return.
        steps.push_back(Step({"key ESCAPE"}));
        menutest::DuringWait wait(std::move(steps));
        WaitForContinue();
        EXPECT_TRUE(wait.Finished());
    }
    // A mascot that stood still would show no foreign picture either, so some movement is required
    // first.
    EXPECT_GE(changes, 2);
    EXPECT_EQ(foreign, 0) << "of " << changes << " pictures";
}

} // namespace
