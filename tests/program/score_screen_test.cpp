// The score screen at the end of each game: the theme started once by it and
// left playing, and the score box left as drawn, while the child moves the
// mouse over where the board was, presses keys and the window is repainted.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "activities/module1a.h"
#include "activities/module1c.h"
#include "activities/module1d.h"
#include "activities/module2a.h"
#include "game_driver.h"
#include "media/sound.h"
#include "program_test.h"
#include "sound_test_support.h"

namespace {

struct GameCase {
    const char *name;
    short activity;
    void (*play)(void);
};

void PrintTo(const GameCase &c, std::ostream *out) { *out << c.name << " (activity " << c.activity << ")"; }

class ScoreScreen : public ProgramTest, public testing::WithParamInterface<GameCase> {
protected:
    void TearDown() override {
        StopTheme();
        ClearScript();
    }
};

TEST_P(ScoreScreen, TheThemeStartsOnceAndTheBoxStaysAsDrawnWhileTheChildLooksAtIt) {
    ASSERT_GT(SoundFileLength("theme.wav"), 1500u) << "a theme longer than the look at the score";
    gametest::FreshGame(GetParam().activity);
    gPresentation = 1;
    srand(5);
    enum { kNotYet, kLooking, kDone } stage = kNotYet;
    UINT theme = 0;
    int themeStarts = 0;
    menutest::Pixels shown;
    std::vector<std::string> changes;
    gametest::GameDriver driver(
        [](gametest::Wait wait) { return wait == gametest::kCards ? 1 : nFocus; }, // a card, then Menu
        [&] {
            const bool atScore = !gWindowHandler && gContentProc == WaitClickContent;
            if (!atScore) return;
            if (gSoundElement != theme) {
                theme = gSoundElement;
                ++themeStarts;
            }
            if (stage == kNotYet) {
                stage = kLooking;
                shown = menutest::WindowPixels();
                // the pointer over the former cards and icons, keys, then a repaint
                QueueScript({"move 100 280", "wait 100", "move 490 365", "wait 100", "move 240 365", "key TAB",
                             "key ESCAPE", "key SPACE", "wait 100", "move 250 200", "wait 300"});
                InvalidateRect(theWindow, NULL, TRUE);
            } else if (stage == kLooking && menutest::WindowPixels() != shown) {
                changes.push_back("the screen changed");
                stage = kDone;
            }
        });
    GetParam().play();
    EXPECT_EQ(stage, kLooking) << "the score screen was looked at, and it stayed";
    EXPECT_TRUE(changes.empty());
    EXPECT_EQ(themeStarts, 1) << "the theme started once by the score screen, not again";
}

INSTANTIATE_TEST_SUITE_P(Games, ScoreScreen,
                         testing::Values(GameCase{"NumbersToObjects", 1, DoModule1a},
                                         GameCase{"OddAndEven", 3, DoModule1c}, GameCase{"Fractions", 4, DoModule1d},
                                         GameCase{"Facts", 1, DoModule2a}),
                         [](const testing::TestParamInfo<GameCase> &p) { return p.param.name; });

} // namespace
