// The main window's dispatch, the menu commands and the waits, in the
// running program's windows.
#include <gtest/gtest.h>

#include <vector>

#include "interact/miscutil.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "shell/globals.h"
#include "shell/nbkwnd.h"

namespace {

// The menu belongs to the parent of theWindow, so commands are sent to Frame(), while clicks, keys
// and paints go to theWindow itself.
HWND Frame() { return GetParent(theWindow); }
HMENU Menu() { return GetMenu(Frame()); }
bool Checked(UINT id) { return (GetMenuState(Menu(), id, MF_BYCOMMAND) & MF_CHECKED) != 0; }

class ShellTest : public ProgramTest {
protected:
    // The speed setting and the menu marks outlive a test, so both are put back together: item 103
    // marked goes with speedFactor 2, by the same rule of 105 minus the id that the radio group
    // test checks.
    void SetUp() override {
        ClearScript();
        speedFactor = 2;
        for (UINT id = 103; id <= 105; ++id) CheckMenuItem(Menu(), id, id == 103 ? MF_CHECKED : MF_UNCHECKED);
    }
    void TearDown() override { ClearScript(); }
};

// The handler and the slots are plain function pointers and cannot carry a test's local state, so
// what they receive is gathered in globals. A test clears them before use.
std::vector<UINT> gSeen;
LRESULT Record(HWND, UINT message, WPARAM, LPARAM) {
    gSeen.push_back(message);
    return 0;
}
// Kept apart from gSeen so that a test can tell whether a message went to the window handler or to
// one of the slots.
std::vector<UINT> gSlotSeen;
LRESULT RecordSlot(HWND, UINT message, WPARAM, LPARAM) {
    gSlotSeen.push_back(message);
    return 0;
}

TEST_F(ShellTest, ZeroDelayEndsOnItsTimerMessageAndPumpsMeanwhile) {
    HDC hdc = GetDC(theWindow);
    // A black pixel marks the window. It turns white only if the paint asked for below is handled
    // while the delay runs, which shows that the delay keeps pumping messages.
    SetPixel(hdc, 5, 5, RGB(0, 0, 0));
    ReleaseDC(theWindow, hdc);
    InvalidateRect(theWindow, NULL, TRUE);
    DWORD before = GetTickCount();
    TimedDelay(0);
    EXPECT_GT(GetTickCount(), before) << "a delay of 0 lasts until its timer message";
    hdc = GetDC(theWindow);
    EXPECT_EQ(GetPixel(hdc, 5, 5), RGB(255, 255, 255)) << "the paint during a delay erases to white";
    ReleaseDC(theWindow, hdc);
    // The delay leaves no handler behind and the menus enabled, so the next wait starts from a
    // plain state.
    EXPECT_EQ(gChoice, 1);
    EXPECT_EQ(gWindowHandler, nullptr);
    EXPECT_EQ(gMenusEnabled, 1);
}

TEST_F(ShellTest, DelaysLastTheirTime) {
    // A tick counts as 16 whole milliseconds, so 10 ticks last 160 ms and not the 166 of exact
    // sixtieths. 0 ticks still last 1 ms, as the delay ends on a timer message.
    struct Case {
        int ticks;
        DWORD ms;
    } cases[] = {{3, 48}, {0, 1}, {10, 160}};
    for (const Case &c : cases) {
        DWORD before = GetTickCount();
        Delay60ths(c.ticks);
        EXPECT_EQ(GetTickCount() - before, c.ms) << c.ticks << " ticks";
    }
}

TEST_F(ShellTest, AClickDuringADelayIsSwallowed) {
    QueueScript({"click 300 250"});
    DWORD before = GetTickCount();
    TimedDelay(500);
    EXPECT_EQ(GetTickCount() - before, 500u) << "the click did not shorten the delay";
    // Looks for the click without removing it. A click left in the queue would end the next click
    // wait before the child had done anything.
    MSG msg;
    EXPECT_FALSE(PeekMessage(&msg, theWindow, WM_LBUTTONDOWN, WM_LBUTTONDOWN, PM_NOREMOVE));
}

TEST_F(ShellTest, MenuCommandsDuringADelayDoNothingAndWorkAfterIt) {
    // Speed > Faster by keyboard, once during a delay and once during a click wait
    QueueScript({"key ALT+S", "key DOWN", "key RETURN"});
    // The keys reach the menu while the delay runs, so both the setting and the marks must stay as
    // SetUp left them.
    TimedDelay(1000);
    EXPECT_EQ(speedFactor, 2);
    EXPECT_TRUE(Checked(103));
    EXPECT_FALSE(Checked(104));

    // The same keys again, now in a click wait. The click at the end lets WaitForClick return
    // after the command has been handled.
    QueueScript({"key ALT+S", "key DOWN", "key RETURN", "click 300 250"});
    WaitForClick();
    EXPECT_EQ(speedFactor, 1);
    EXPECT_TRUE(Checked(104));
    EXPECT_FALSE(Checked(103));
}

TEST_F(ShellTest, SpeedItemsStayARadioGroup) {
    // 105 comes twice in a row to show that choosing the marked item again keeps its mark and does
    // not toggle it.
    const UINT sequence[] = {104, 105, 105, 103, 104, 103};
    for (UINT id : sequence) {
        SendMessage(Frame(), WM_COMMAND, id, 0);
        // 103 gives 2, 104 gives 1 and 105 gives 0.
        EXPECT_EQ(speedFactor, static_cast<int>(105 - id));
        for (UINT item = 103; item <= 105; ++item) EXPECT_EQ(Checked(item), item == id) << "after " << id;
    }
}

TEST_F(ShellTest, EachSoundCommandInvertsTheSetting) {
    // Without a device the commands change nothing, as the next test shows, and the checks below
    // would fail for that reason alone.
    ASSERT_NE(gSoundDevice, 0u) << "the headless host has sound";
    struct Case {
        UINT command;
        short *setting;
        // The ids of the two items that show the setting. Either item's command flips the setting,
        // so 110 sent while sound is on switches it off.
        UINT on, off;
    } cases[] = {
        {110, &gSound, 110, 111}, {111, &gSound, 110, 111}, {112, &gVoice, 112, 113}, {113, &gVoice, 112, 113}};
    for (const Case &c : cases) {
        short start = *c.setting;
        SendMessage(Frame(), WM_COMMAND, c.command, 0);
        EXPECT_EQ(*c.setting, !start) << c.command;
        EXPECT_EQ(Checked(c.on), *c.setting != 0) << c.command;
        EXPECT_EQ(Checked(c.off), *c.setting == 0) << c.command;
        // The second send shows the flip in the other direction and leaves the setting as the next
        // case and the later tests expect it.
        SendMessage(Frame(), WM_COMMAND, c.command, 0);
        EXPECT_EQ(*c.setting, start) << c.command << " twice";
    }
}

TEST_F(ShellTest, WithoutASoundDeviceSoundCommandsChangeNothing) {
    UINT device = gSoundDevice;
    gSoundDevice = 0;
    short sound = gSound, voice = gVoice;
    for (UINT id = 110; id <= 113; ++id) SendMessage(Frame(), WM_COMMAND, id, 0);
    EXPECT_EQ(gSound, sound);
    EXPECT_EQ(gVoice, voice);
    // The checks above are EXPECTs, which do not leave the test, so the device is put back even
    // when one of them fails.
    gSoundDevice = device;
}

TEST_F(ShellTest, AWindowHandlerTakesEveryMessageBeforeTheSlots) {
    gSeen.clear();
    gSlotSeen.clear();
    gWindowHandler = Record;
    // The slots are filled while the handler is in place, so an empty gSlotSeen shows that they
    // were passed over, not that there was nothing to call.
    gContentProc = gKeyProc = gUpdateProc = gCharProc = RecordSlot;
    const UINT messages[] = {WM_PAINT, WM_KEYDOWN, WM_LBUTTONDOWN, WM_CHAR, WM_MOUSEMOVE};
    for (UINT m : messages) SendMessage(theWindow, m, 0, 0);
    gWindowHandler = NULL;
    EXPECT_EQ(gSeen, std::vector<UINT>(std::begin(messages), std::end(messages)));
    EXPECT_TRUE(gSlotSeen.empty());

    // without it, each slot gets its own message
    for (UINT m : messages) SendMessage(theWindow, m, 0, 0);
    // WM_MOUSEMOVE is missing because none of the four slots takes it. The order is that of
    // sending, as SendMessage returns after the message is handled.
    EXPECT_EQ(gSlotSeen, (std::vector<UINT>{WM_PAINT, WM_KEYDOWN, WM_LBUTTONDOWN, WM_CHAR}));
    // The recorder must not stay in the slots, or it would swallow the clicks and keys of later
    // tests.
    gContentProc = gKeyProc = gUpdateProc = gCharProc = NULL;
}

TEST_F(ShellTest, AClickWithNoHandlerDoesNothing) {
    EXPECT_EQ(SendMessage(theWindow, WM_LBUTTONDOWN, 0, MAKELPARAM(10, 10)), 0);
}

TEST_F(ShellTest, ClickWaitEndsOnAClickOrEnterOnly) {
    QueueScript({"key ESCAPE", "key SPACE", "key A", "wait 100", "key RETURN"});
    DWORD before = GetTickCount();
    WaitForClick();
    // The pause stands between the ignored keys and Enter. Had Escape, Space or A ended the wait,
    // the time taken would be 0.
    EXPECT_EQ(GetTickCount() - before, 100u) << "only Enter ended it";
    EXPECT_EQ(gContentProc, nullptr);
    EXPECT_EQ(gKeyProc, nullptr);

    QueueScript({"click 66 69"}); // the main window's top-left corner
    WaitForClick();
    EXPECT_EQ(gChoice, 1);
}

TEST_F(ShellTest, MainWindowIsCentredInTheFrame) {
    RECT frame, main, client;
    GetWindowRect(Frame(), &frame);
    GetWindowRect(theWindow, &main);
    GetClientRect(Frame(), &client);
    POINT origin{0, 0};
    // The centring is measured from the client area's corner, as the caption, borders and menu
    // take part of the frame's 640 by 480. A client area 632 wide, for example, would put the main
    // window at (632 - 512) / 2 = 60.
    ClientToScreen(Frame(), &origin);
    EXPECT_EQ(frame.right - frame.left, 640);
    EXPECT_EQ(frame.bottom - frame.top, 480);
    EXPECT_EQ(main.right - main.left, 512);
    EXPECT_EQ(main.bottom - main.top, 384);
    EXPECT_EQ(main.left - origin.x, (client.right - 512) / 2);
    EXPECT_EQ(main.top - origin.y, (client.bottom - 384) / 2);
}

} // namespace
