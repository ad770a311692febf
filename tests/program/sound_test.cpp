// The theme loops in the background and stops for good; the effects play to
// their end, from the built sound folder.
#include <gtest/gtest.h>

#include "interact/miscutil.h"
#include "media/sound.h"
#include "platform_test_support.h"
#include "shell/globals.h"

namespace {

class SoundTest : public testing::Test {
protected:
    static void SetUpTestSuite() { StartProgramOnce(); }
    void SetUp() override {
        ClearScript();
        ASSERT_NE(gSoundDevice, 0u);
        gSound = gVoice = 1;
    }
    void TearDown() override { StopTheme(); }
};

TEST_F(SoundTest, TheThemeStartsAgainEachTimeItEnds) {
    PlayTheme();
    ASSERT_EQ(gThemePlaying, 1) << "theme.wav is in the sound folder";
    UINT first = gSoundElement;
    ASSERT_NE(first, 0u);
    TimedDelay(31000); // longer than the tune: its notice reaches the main window
    EXPECT_EQ(gThemePlaying, 1);
    EXPECT_NE(gSoundElement, 0u);
    EXPECT_NE(gSoundElement, first) << "opened anew";
}

TEST_F(SoundTest, StoppingTheThemeLeavesNothingToRestartIt) {
    PlayTheme();
    StopTheme();
    EXPECT_EQ(gSoundElement, 0u);
    EXPECT_EQ(gThemePlaying, 0);
    TimedDelay(31000);
    EXPECT_EQ(gSoundElement, 0u) << "no notice came back to start it";
}

TEST_F(SoundTest, SwitchingSoundOffStopsTheTheme) {
    PlayTheme();
    SendMessage(GetParent(theWindow), WM_COMMAND, 111, 0);
    EXPECT_EQ(gSound, 0);
    EXPECT_EQ(gSoundElement, 0u);
    TimedDelay(31000);
    EXPECT_EQ(gSoundElement, 0u);
    SendMessage(GetParent(theWindow), WM_COMMAND, 110, 0);
    EXPECT_EQ(gSound, 1);
    EXPECT_EQ(gSoundElement, 0u) << "switching on does not restart it";
}

TEST_F(SoundTest, EffectsPlayToTheirEnd) {
    struct Case {
        int right;
        short voice;
        bool plays;
    } cases[] = {{0, 1, true}, {1, 0, true}, {1, 1, false}};
    for (const Case &c : cases) {
        gVoice = c.voice;
        DWORD start = GetTickCount();
        RightWrongFX(c.right);
        DWORD took = GetTickCount() - start;
        if (c.plays) EXPECT_GT(took, 500u) << c.right;
        else EXPECT_EQ(took, 0u) << "the spoken praise takes its place";
        EXPECT_EQ(gSoundElement, 0u);
    }
    gSound = 0;
    DWORD start = GetTickCount();
    RightWrongFX(0);
    EXPECT_EQ(GetTickCount() - start, 0u) << "sound off";
}

} // namespace
