// The theme loops in the background and stops for good; the effects and the
// voice play to their end, from the built sound folder.
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <fstream>
#include <string>

#include "interact/miscutil.h"
#include "media/rexo.h"
#include "media/sound.h"
#include "menu_test_support.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "shell/globals.h"
#include "sound_test_support.h"

namespace {

// Starts with a sound device present and both settings on, and ends with the theme stopped, so
// that no notice of a looping theme reaches the next test. If the ASSERT in SetUp fails, the test
// body is not run.
class SoundTest : public ProgramTest {
protected:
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
    // The first id is kept because a restart opens a new element. A changed id tells a second
    // playing from a first one that is still running.
    UINT first = gSoundElement;
    ASSERT_NE(first, 0u);
    TimedDelay(31000); // longer than the tune: its notice reaches the main window
    EXPECT_EQ(gThemePlaying, 1);
    EXPECT_NE(gSoundElement, 0u);
    EXPECT_NE(gSoundElement, first) << "opened anew";
}

// A PCM WAV file of n silent samples, 16-bit mono at 22,050 Hz.
std::string SilentWave(uint32_t n) {
    // Writes a number lowest byte first, as WAV files want it: le(22050, 4) gives the bytes 22 56
    // 00 00 in hex.
    auto le = [](uint32_t v, int bytes) {
        std::string s;
        for (int i = 0; i < bytes; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // Format 1 for PCM, 1 channel, the rate, 22,050 * 2 = 44,100 bytes a second, 2 bytes a sample
    // and 16 bits. These are 16 bytes together, the length written before them.
    std::string fmt = le(1, 2) + le(1, 2) + le(22050, 4) + le(44100, 4) + le(2, 2) + le(16, 2);
    std::string body = "WAVEfmt " + le(16, 4) + fmt + "data" + le(2 * n, 4) + std::string(2 * n, '\0');
    // The RIFF length counts what follows it. For 20 samples that is 8 + 4 + 16 + 4 + 4 + 40 = 76
    // bytes, in a file of 84.
    return "RIFF" + le(static_cast<uint32_t>(body.size()), 4) + body;
}

TEST_F(SoundTest, AThemeThatEndsAtOnceIsNotStartedOverAndInputIsReached) {
    // 20 samples last 20 / 22,050 of a second, about 0.9 ms, so each of these themes is over in
    // less than a millisecond. Starting it again at each end would keep the program busy with
    // notices and away from the input.
    for (uint32_t samples : {0u, 1u, 20u}) {
        // a sound folder of its own, in a child so that this test's folder stays
        pid_t child = ::fork();
        // The child leaves by _exit, so it runs none of the test framework's own ending. Its codes
        // are 0 for a theme that stopped, 1 for one still marked as playing or open, and 2 for a
        // folder that could not be entered.
        if (child == 0) {
            std::string dir = NewWindowsDir("theme");
            ::mkdir((dir + "/NBKWAV").c_str(), 0755);
            // The stream is a temporary, closed at the end of this statement, so the whole file is
            // on disk before PlayTheme opens it.
            std::ofstream(dir + "/NBKWAV/theme.wav", std::ios::binary) << SilentWave(samples);
            if (::chdir(dir.c_str()) != 0) ::_exit(2);
            PlayTheme();
            QueueScript({"key RETURN"});
            WaitForClick(); // Return ends it, once the input is reached
            ::_exit(gThemePlaying == 0 && gSoundElement == 0 ? 0 : 1);
        }
        int status = 0;
        // Asks up to 100 times, 50 ms apart, which gives the child about 5 seconds. A plain
        // waitpid would hang with a child that does not end.
        for (int waited = 0; waited < 100 && ::waitpid(child, &status, WNOHANG) == 0; ++waited) ::usleep(50000);
        // Returns 0 only if the child is still running. If the loop has already collected it,
        // waitpid fails with -1 and leaves the status from the loop as it was.
        if (::waitpid(child, &status, WNOHANG) == 0) {
            ::kill(child, SIGKILL);
            ::waitpid(child, &status, 0);
            ADD_FAILURE() << "a theme of " << samples << " samples kept the input waiting";
            continue;
        }
        // The exit code means something only after a normal exit, so a child ended by a signal
        // counts as a failure too.
        EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << samples << " samples: not started again";
    }
}

TEST_F(SoundTest, StoppingTheThemeLeavesNothingToRestartIt) {
    PlayTheme();
    StopTheme();
    EXPECT_EQ(gSoundElement, 0u);
    EXPECT_EQ(gThemePlaying, 0);
    // Longer than the tune, so a notice left over from the stopped theme would have time to arrive
    // and start it again.
    TimedDelay(31000);
    EXPECT_EQ(gSoundElement, 0u) << "no notice came back to start it";
}

TEST_F(SoundTest, SwitchingSoundOffStopsTheTheme) {
    PlayTheme();
    // The command flips the setting, and SetUp has set it to 1, so this switches sound off.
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
        // A wrong answer sounds with the voice on. A right one sounds only with the voice off,
        // since otherwise the praise is spoken.
        bool plays;
    } cases[] = {{0, 1, true}, {1, 0, true}, {1, 1, false}};
    for (const Case &c : cases) {
        gVoice = c.voice;
        DWORD start = GetTickCount();
        RightWrongFX(c.right);
        DWORD took = GetTickCount() - start;
        // RightWrongFX returns when the effect is over, so the time taken shows that it was played
        // out and not merely started.
        if (c.plays) EXPECT_GT(took, 500u) << c.right;
        else EXPECT_EQ(took, 0u) << "the spoken praise takes its place";
        EXPECT_EQ(gSoundElement, 0u);
    }
    // With sound off even the wrong answer, which played above with the voice on, takes no time.
    gSound = 0;
    DWORD start = GetTickCount();
    RightWrongFX(0);
    EXPECT_EQ(GetTickCount() - start, 0u) << "sound off";
}

} // namespace

namespace {

// The voice: each speech to its end with the mascot's mouth moving, on the
// real board with the yellow mascot.
class VoiceTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        ASSERT_NE(gSoundDevice, 0u);
        gSound = gVoice = 1;
        HDC hdc = GetDC(theWindow);
        SwitchScreen(hdc, 3, 0, 1011);
        GetRect(2, &animRect);
        PCXtoPicData(hdc, "YELOREXO.PCX", NULL, &animPicData, TRUE);
        ReleaseDC(theWindow, hdc);
        gWhichAnimation = 2;
        gAnimInfo = yellowTail;
        // A stage other than 0 at the start lets the tests tell a speech, which ends at stage 0,
        // from a call that changed nothing.
        gAnimationStage = 1;
        // Draws the mascot once by hand, so that the pixel comparisons have it on the board.
        RexoAnimation(theWindow, 0, 0, 0);
    }
    void TearDown() override {
        // The picture loaded in SetUp is freed here, and gAnimInfo is cleared with it, so that no
        // frame list stays chosen for a picture that is gone.
        FreePicData(&animPicData);
        gAnimInfo = NULL;
    }
    static menutest::Pixels Mascot() { return menutest::WindowPixels(); }
};

TEST_F(VoiceTest, ASpeechPlaysToItsEndAndTheMouthComesToRest) {
    const char *speeches[] = {"NB21101.WAV", "YEL98.WAV", "2709.WAV"};
    for (const char *name : speeches) {
        SCOPED_TRACE(name);
        const DWORD length = SoundFileLength(name);
        // SoundFileLength gives 0 for a file it cannot open, and RexoTalk returns at once for a
        // missing one. Without this check the two zeros would match and the test would pass in
        // silence.
        ASSERT_GT(length, 300u);
        const DWORD start = GetTickCount();
        RexoTalk(name);
        EXPECT_EQ(GetTickCount() - start, length) << "neither cut short nor waited past its end";
        EXPECT_EQ(gSoundElement, 0u);
        MSG m;
        EXPECT_FALSE(PeekMessage(&m, theWindow, MM_MCINOTIFY, MM_MCINOTIFY, PM_NOREMOVE))
            << "the notice was taken from the queue";
        EXPECT_EQ(gNextAnimation, 0);
        EXPECT_EQ(gAnimationStage, 0);
        ASSERT_NE(gAnimInfo, nullptr);
        EXPECT_NE(gAnimInfo, yellowMouth) << "a new idle choice";
        EXPECT_EQ(gAnimInfo[0] & 1, 0);
        // the mouth's first frame, drawn again
        const menutest::Pixels rest = Mascot();
        // The idle list is set aside while the mouth's list is drawn at stage 0. Equal pixels show
        // that the speech ended on that frame. The idle list then goes back for the next speech.
        short *idle = gAnimInfo;
        gAnimInfo = yellowMouth;
        RexoAnimation(theWindow, 0, 0, 0);
        EXPECT_EQ(Mascot(), rest);
        gAnimInfo = idle;
    }
}

TEST_F(VoiceTest, NothingIsSpokenOrMovedWithoutTheVoiceOrTheFile) {
    struct Case {
        short voice;
        // First a speech that exists with the voice off, then a missing file with the voice on.
        // Either is enough to keep the mascot still.
        const char *name;
    } cases[] = {{0, "NB21101.WAV"}, {1, "NB99999.WAV"}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        gVoice = c.voice;
        const menutest::Pixels before = Mascot();
        const DWORD start = GetTickCount();
        RexoTalk(c.name);
        EXPECT_EQ(GetTickCount() - start, 0u) << "returns at once";
        EXPECT_EQ(Mascot(), before) << "no mouth frame";
        EXPECT_EQ(gAnimInfo, yellowTail);
        EXPECT_EQ(gAnimationStage, 1);
        EXPECT_EQ(gSoundElement, 0u);
    }
}

// The close box while the voice speaks, or the end of the process asked for
// before it: the speech stops at the next mouth frame and the request stays
// for the wait that follows.
TEST_F(VoiceTest, ASpeechStopsWhenTheProgramIsAskedToEnd) {
    const DWORD length = SoundFileLength("NB21101.WAV");
    ASSERT_GT(length, 1000u);
    struct Case {
        UINT message;
        std::vector<std::string> script;
        // The close comes after 300 ms and may take up to 100 more until the next mouth frame.
        // WM_QUIT is posted before the speech starts, so there no time may pass.
        DWORD within;
    } cases[] = {{WM_CLOSE, {"wait 300", "close"}, 300 + 100}, {WM_QUIT, {}, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.message);
        ClearScript();
        QueueScript(c.script);
        if (c.message == WM_QUIT) PostQuitMessage(0);
        const DWORD start = GetTickCount();
        RexoTalk("NB21101.WAV");
        EXPECT_LE(GetTickCount() - start, c.within);
        EXPECT_EQ(gSoundElement, 0u);
        MSG m;
        // Looks in the whole thread's queue, as WM_QUIT belongs to no window. Removing the request
        // keeps it from ending the next case or a later test.
        EXPECT_TRUE(PeekMessage(&m, NULL, c.message, c.message, PM_REMOVE)) << "the request is still there";
    }
}

TEST_F(VoiceTest, SpeakingStopsTheTheme) {
    PlayTheme();
    ASSERT_NE(gSoundElement, 0u);
    RexoTalk("NB21101.WAV");
    EXPECT_EQ(gThemePlaying, 0);
    EXPECT_EQ(gSoundElement, 0u);
    // Speaking must end the theme for good, not pause it, so the wait again outlasts the tune.
    TimedDelay(31000);
    EXPECT_EQ(gSoundElement, 0u) << "nothing left to start it again";
}

} // namespace
