// Sound through the media control interface: WAV files opened, played to
// the end or stopped, with their one completion notice.
#include <gtest/gtest.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>
#include <vector>

#include "core/host.h"
#include "headless_platform.h"
#include "user_test_window.h"
#include "wave_maker.h"

namespace {

// WAV files of known length are opened, played, stopped and queried through mciSendCommand, and
// the virtual clock lets the tests demand exact durations. SetUp writes the files into a new
// folder and makes it the current one, so tests name sounds by relative path; TearDown returns to
// the old folder. Completion notices go to the child window, where the tests look for them in the
// message queue. That queue and the script lines are shared between tests, so SetUp empties both.
class MciTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTestWindows(&frame, &child);
        char tmpl[] = "/tmp/numbrook-mci-XXXXXX";
        dir = mkdtemp(tmpl);
        ::mkdir((dir + "/Sounds").c_str(), 0755);
        // The arguments of Wave are the rate in Hz, the channels, the bits per sample and the
        // length in milliseconds.
        write("Sounds/Tone.wav", Wave(22050, 1, 16, 500));
        write("Sounds/Low.wav", Wave(11025, 2, 8, 400));
        // longer than 2^32 / 22050 frames: a 32-bit size_t overflows
        write("Sounds/Long.wav", Wave(22050, 1, 16, 22860));
        write("Sounds/LongLow.wav", Wave(11025, 2, 8, 12000));
        write("Sounds/LongHigh.wav", Wave(44100, 2, 16, 9000));
        // Begins with RIFF as a WAV file does but names another form, so a check of the first four
        // bytes alone would let it through.
        write("Sounds/Not.wav", "RIFF....AVI LIST");
        ASSERT_EQ(::getcwd(old, sizeof old), old);
        ASSERT_EQ(::chdir(dir.c_str()), 0);
        // Script lines go first, so that no leftover line can bring in new input while the loop
        // below drains the messages.
        DropLines();
        MSG m; // a paint stays queued until its window is painted
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    void TearDown() override {
        DropLines();
        ASSERT_EQ(::chdir(old), 0);
    }
    void write(const std::string &name, const std::string &bytes) {
        FILE *f = std::fopen((dir + "/" + name).c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
    }
    // Returns 0 when the open fails. The error, if asked for, is written on success too, where it
    // is 0.
    MCIDEVICEID Open(const char *name, MCIERROR *error = nullptr) {
        MCI_OPEN_PARMS open = {};
        open.lpstrElementName = name;
        MCIERROR e = mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &open);
        if (error) *error = e;
        return e ? 0 : open.wDeviceID;
    }
    MCIERROR Play(MCIDEVICEID id, DWORD flags) {
        MCI_PLAY_PARMS play = {};
        // The window is told only if the flags hold MCI_NOTIFY; a play with MCI_WAIT alone sends
        // it nothing.
        play.dwCallback = static_cast<DWORD>(reinterpret_cast<uintptr_t>(child));
        return mciSendCommand(id, MCI_PLAY, flags, &play);
    }
    HWND frame = nullptr, child = nullptr;
    std::string dir;
    char old[4096];
};

TEST_F(MciTest, ASoundPlaysItsLengthAndSaysSoOnce) {
    // Backslash and letter case both differ from the Sounds/Tone.wav that SetUp wrote, so the open
    // must also map the name to the real file.
    MCIDEVICEID id = Open("sounds\\TONE.WAV");
    ASSERT_NE(id, 0u);
    DWORD start = GetTickCount();
    ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, child, MM_MCINOTIFY, MM_MCINOTIFY));
    // An exact match is possible because time is virtual: waiting in GetMessage moves the clock to
    // the moment the sound ends.
    EXPECT_EQ(GetTickCount() - start, 500u);
    EXPECT_EQ(m.wParam, MCI_NOTIFY_SUCCESSFUL);
    EXPECT_EQ(static_cast<MCIDEVICEID>(m.lParam), id);
    EXPECT_FALSE(PeekMessage(&m, child, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) << "one notice";
    EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u);
    EXPECT_NE(mciSendCommand(id, MCI_CLOSE, 0, nullptr), 0u) << "closed already";
}

TEST_F(MciTest, StoppingOrClosingAPlayingSoundGivesOneAbortedNotice) {
    struct Case {
        bool stopFirst;
    } cases[] = {{true}, {false}};
    // In the first round the stop ends the sound and the close that follows must not add a second
    // notice; in the second round the close alone must give it.
    for (const Case &c : cases) {
        MCIDEVICEID id = Open("Sounds\\Tone.wav");
        ASSERT_EQ(Play(id, MCI_NOTIFY), 0u);
        if (c.stopFirst) {
            EXPECT_EQ(mciSendCommand(id, MCI_STOP, MCI_WAIT, nullptr), 0u);
        }
        EXPECT_EQ(mciSendCommand(id, MCI_CLOSE, MCI_WAIT, nullptr), 0u);
        MSG m;
        // PeekMessage does not wait, so the notice must already be queued when the close returns.
        ASSERT_TRUE(PeekMessage(&m, child, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) << c.stopFirst;
        EXPECT_EQ(m.wParam, MCI_NOTIFY_ABORTED);
        EXPECT_FALSE(PeekMessage(&m, child, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE)) << c.stopFirst;
    }
}

TEST_F(MciTest, PlayingWithWaitBlocksForTheLengthAndKeepsTheInput) {
    MCIDEVICEID id = Open("Sounds\\Low.wav"); // 11025 Hz stereo 8-bit: 400 ms all the same
    ASSERT_NE(id, 0u);
    // Queued before the play, so the click arrives while the call is blocking.
    QueueLines({"click 300 250"});
    DWORD start = GetTickCount();
    ASSERT_EQ(Play(id, MCI_WAIT), 0u);
    EXPECT_EQ(GetTickCount() - start, 400u);
    MSG m;
    // PM_NOREMOVE leaves the click in the queue, and the next SetUp drains it.
    EXPECT_TRUE(PeekMessage(&m, nullptr, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE)) << "the click waits its turn";
    EXPECT_FALSE(PeekMessage(&m, nullptr, MM_MCINOTIFY, MM_MCINOTIFY, PM_NOREMOVE)) << "no notice was asked for";
    mciSendCommand(id, MCI_CLOSE, 0, nullptr);
}

TEST_F(MciTest, AnOpenSoundTellsItsLengthInMilliseconds) {
    struct Case {
        const char *name;
        DWORD ms;
    } cases[] = {{"Sounds\\Tone.wav", 500},
                 {"Sounds\\Low.wav", 400},
                 {"Sounds\\Long.wav", 22860},
                 {"Sounds\\LongLow.wav", 12000},
                 {"Sounds\\LongHigh.wav", 9000}};
    for (const Case &c : cases) {
        MCIDEVICEID id = Open(c.name);
        ASSERT_NE(id, 0u);
        MCI_STATUS_PARMS status = {};
        status.dwItem = MCI_STATUS_LENGTH;
        // No time format is set, so the length comes in MCI's default unit, milliseconds. The five
        // files vary rate, channels and sample size, and a length worked out from bytes alone
        // would not fit them all.
        ASSERT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, &status), 0u) << c.name;
        EXPECT_EQ(status.dwReturn, c.ms) << c.name;
        // the same length the sound then plays for
        DWORD start = GetTickCount();
        ASSERT_EQ(Play(id, MCI_WAIT), 0u);
        EXPECT_EQ(GetTickCount() - start, c.ms) << c.name;
        // The same filled structure without MCI_STATUS_ITEM must fail, since the flag is what
        // makes dwItem count.
        EXPECT_NE(mciSendCommand(id, MCI_STATUS, 0, &status), 0u) << "no item asked for";
        mciSendCommand(id, MCI_CLOSE, 0, nullptr);
        EXPECT_EQ(mciSendCommand(id, MCI_STATUS, MCI_STATUS_ITEM, &status),
                  static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    }
}

TEST_F(MciTest, WhatCannotBePlayedIsRefused) {
    MCIERROR e = 0;
    EXPECT_EQ(Open("Sounds\\Missing.wav", &e), 0u);
    EXPECT_EQ(e, static_cast<MCIERROR>(MCIERR_FILE_NOT_FOUND));
    EXPECT_EQ(Open("Sounds\\Not.wav", &e), 0u);
    EXPECT_EQ(e, static_cast<MCIERROR>(MCIERR_INVALID_FILE));
    EXPECT_EQ(Play(999, MCI_NOTIFY), static_cast<MCIERROR>(MCIERR_INVALID_DEVICE_ID));
    // The switch holds for the whole process. It is turned on again before the error is checked,
    // and the EXPECT between does not leave the test when it fails, so later tests find the sound
    // working.
    w16::host::setSoundHardware(false);
    EXPECT_EQ(Open("Sounds\\Tone.wav", &e), 0u);
    w16::host::setSoundHardware(true);
    EXPECT_EQ(e, static_cast<MCIERROR>(MCIERR_CANNOT_LOAD_DRIVER)) << "no sound hardware";
}

} // namespace
