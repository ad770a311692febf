// The animation timer that button waits drive: the first step after a
// second, then the step's own intervals; still in the background and while
// the menu bar is open; never on a menu; stopped when the wait ends.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "interact/focus.h"
#include "menu_test_support.h"
#include "program_test.h"

namespace {

using menutest::Step;

// The times the step ran; each run asks for the next interval of the
// schedule, then 0.
std::vector<DWORD> gCalls;
// The intervals RecordStep hands out in order, gNextInterval being the place of the next. SetUp
// sets only the place back, so each test has to fill the schedule before its wait.
std::vector<LONG> gSchedule;
size_t gNextInterval;

LRESULT RecordStep(HWND, UINT message, WPARAM, LPARAM) {
    EXPECT_EQ(message, static_cast<UINT>(WM_TIMER));
    gCalls.push_back(GetTickCount());
    ++gAnimationStage;
    // A 0 asks for no further step, whether it is an entry or comes from the schedule's end, so
    // entries after a 0 stay unused.
    gNextAnimation = gNextInterval < gSchedule.size() ? gSchedule[gNextInterval++] : 0;
    return 0;
}

class AnimationTimerTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        pictures = std::make_unique<menutest::TestPictures>();
        gCalls.clear();
        gNextInterval = 0;
    }
    void TearDown() override {
        gAnimationProc = NULL;
        pictures.reset();
    }
    // A board with one button, the mascot's step installed.
    void ShowBoard(std::vector<LONG> schedule) {
        HDC hdc = GetDC(theWindow);
        SwitchScreen(hdc, 3, 0, 1011);
        DisplayToOffScreen(hdc);
        ReleaseDC(theWindow, hdc);
        nFocus = 1;
        focusList[1] = 7 | 0x1200;
        gSchedule = std::move(schedule);
        gAnimationProc = RecordStep;
        // Deliberately not 0: the first test expects stage 3 after three steps, where a wait that
        // kept the 5 would reach 8.
        gAnimationStage = 5;
    }
    // For use after a wait. KillTimer returns FALSE when theWindow has no timer 1, so the last
    // check fails if the wait left one running, and removes it at the same time.
    void ExpectStopped() {
        EXPECT_EQ(gAnimationProc, nullptr);
        EXPECT_EQ(gNextAnimation, 0);
        EXPECT_EQ(gWindowHandler, nullptr);
        EXPECT_FALSE(KillTimer(theWindow, 1)) << "the timer outlives the wait";
    }
    std::vector<DWORD> Since(DWORD start) const {
        std::vector<DWORD> times;
        // Unsigned subtraction keeps the differences right even if the tick count wraps past 0 in
        // between.
        for (DWORD t : gCalls) times.push_back(t - start);
        return times;
    }
    std::unique_ptr<menutest::TestPictures> pictures;
};

TEST_F(AnimationTimerTest, StepsComeAfterASecondThenAtTheirOwnIntervalsUntilOneStops) {
    // The step at 1000 asks for 200, the one at 1200 for 300 and the one at 1500 for 0, which ends
    // it; the 50 would be reached only if the 0 were ignored.
    ShowBoard({200, 300, 0, 50});
    const DWORD start = GetTickCount();
    {
        menutest::DuringWait steps({
            Step(
                {}, {},
                [&] {
                    EXPECT_EQ(Since(start), (std::vector<DWORD>{1000, 1200, 1500}));
                    EXPECT_EQ(gAnimationStage, 3) << "the stage starts at 0";
                },
                5000),
            Step({"key RETURN"}),
        });
        WaitForContinue();
        EXPECT_TRUE(steps.Finished());
    }
    ExpectStopped();
}

TEST_F(AnimationTimerTest, TheMascotStandsStillInTheBackgroundAndWhileTheMenuBarIsOpen) {
    // The messages that start and end a pause. WM_ACTIVATE carries 0 for losing and 1 for gaining
    // activation; WM_MENUSELECT with flags 0xFFFF and no menu handle says the menu was closed.
    struct Case {
        const char *name;
        UINT pause, resume;
        WPARAM pauseWord, resumeWord;
        LPARAM resumeLong;
    } cases[] = {
        {"deactivated", WM_ACTIVATE, WM_ACTIVATE, 0, 1, 0},
        {"menu bar", WM_INITMENU, WM_MENUSELECT, 0, 0, MAKELPARAM(0xFFFF, 0)},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // SetUp runs once for both cases, so the second has to drop the first one's calls itself.
        gCalls.clear();
        gNextInterval = 0;
        // Too long to run out here, so that a gNextAnimation of 0 below comes from the pause and
        // not from the schedule's end.
        ShowBoard(std::vector<LONG>(100, 100));
        const DWORD start = GetTickCount();
        DWORD resumed = 0;
        HWND frame = GetParent(theWindow);
        {
            menutest::DuringWait steps({
                Step(
                    {}, {},
                    [&] {
                        EXPECT_EQ(Since(start), (std::vector<DWORD>{1000, 1100}));
                    },
                    1150),
                // the frame hands these on to the main window
                Step(
                    {}, [&] { SendMessage(frame, c.pause, c.pauseWord, 0); },
                    [&] {
                        EXPECT_EQ(gCalls.size(), 2u) << "the mascot moved in the pause";
                        EXPECT_EQ(gNextAnimation, 0);
                    },
                    3000),
                Step(
                    {},
                    [&] {
                        SendMessage(frame, c.resume, c.resumeWord, c.resumeLong);
                        resumed = GetTickCount();
                    },
                    [&] {
                        ASSERT_EQ(gCalls.size(), 3u);
                        // The first step after a pause comes 10 after it, not a full second; the
                        // next, 100 later, falls outside the 50 of this step, so the count is
                        // still 3.
                        EXPECT_EQ(gCalls[2] - resumed, 10u);
                    },
                    50),
                Step({"key RETURN"}),
            });
            WaitForContinue();
            EXPECT_TRUE(steps.Finished());
        }
        ExpectStopped();
    }
}

TEST_F(AnimationTimerTest, MenusNeverAnimate) {
    // Installed without a board: a menu wait of 3000, well past the second after which a button
    // wait takes its first step, must leave it uncalled.
    gAnimationProc = RecordStep;
    gSchedule = {100};
    HDC hdc = GetDC(theWindow);
    SwitchScreen(hdc, 2, 1500, 0);
    ReleaseDC(theWindow, hdc);
    {
        menutest::DuringWait steps({
            Step(
                {}, {}, [] { EXPECT_TRUE(gCalls.empty()); }, 3000),
            Step({menutest::AtCentre("click", menutest::ItemRect(3))}),
        });
        WaitForMenu();
        EXPECT_TRUE(steps.Finished());
    }
    EXPECT_EQ(gChoice, 3);
    EXPECT_EQ(gAnimationProc, nullptr);
}

} // namespace
