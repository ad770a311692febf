// The message queue: retrieval order, filters, timers, keyboard translation.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>

#include "headless_platform.h"
#include "user_test_window.h"

namespace {

// Feeds scripted input and posted messages to the queue, takes them out with GetMessage or
// PeekMessage, and compares their order and parameters. The order held to is posted messages
// first, then input, then paint, then due timers. The windows are shared between tests, so SetUp
// handles what is still queued, then drops leftover script lines and clears the record, while
// TearDown also stops timer 5. A test that makes more windows of its own must destroy them.
class QueueTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTestWindows(&frame, &child);
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
        DropLines();
        gSeen.clear();
    }
    void TearDown() override {
        // Done whether or not the test set the timer; one left running would put WM_TIMER among
        // the next test's messages.
        KillTimer(child, 5);
        DropLines();
    }
    HWND frame = nullptr, child = nullptr;
};

// Takes up to n messages and stops early at WM_QUIT. Each is dispatched as well, because a
// WM_PAINT that nobody handles would come again and again.
std::vector<UINT> TakeMessages(int n) {
    std::vector<UINT> order;
    MSG m;
    for (int i = 0; i < n && GetMessage(&m, nullptr, 0, 0); ++i) {
        order.push_back(m.message);
        DispatchMessage(&m);
    }
    return order;
}

TEST_F(QueueTest, PostedMessagesComeBeforeInputAndInputBeforePaint) {
    QueueLines({"click 300 250"});
    // A click starts with a mouse move. It is taken first, so that the press and release are still
    // waiting when the other messages are added.
    EXPECT_EQ(TakeMessages(1), std::vector<UINT>{WM_MOUSEMOVE});
    InvalidateRect(child, nullptr, FALSE);
    PostMessage(child, WM_USER + 1, 0, 0);
    // The posted message was added last and comes first; the paint was asked for before it and
    // comes last.
    EXPECT_EQ(TakeMessages(4), (std::vector<UINT>{WM_USER + 1, WM_LBUTTONDOWN, WM_LBUTTONUP, WM_PAINT}));
}

TEST_F(QueueTest, PaintComesBeforeADueTimer) {
    SetTimer(child, 5, 1, nullptr);
    // Lets more than the timer's 1 ms pass, so that it is due when the queue is next asked.
    QueueLines({"wait 5"});
    EXPECT_EQ(TakeMessages(1), std::vector<UINT>{WM_TIMER});
    // the timer is due again at once; a paint and a posted message go first
    QueueLines({"wait 5"});
    InvalidateRect(child, nullptr, FALSE);
    PostMessage(child, WM_USER + 2, 0, 0);
    EXPECT_EQ(TakeMessages(3), (std::vector<UINT>{WM_USER + 2, WM_PAINT, WM_TIMER}));
}

TEST_F(QueueTest, PeekTakesOnlyTheMessagesInItsRange) {
    PostMessage(child, WM_USER, 1, 0);
    PostMessage(child, MM_MCINOTIFY, 2, 0);
    PostMessage(child, MM_MCINOTIFY, 3, 0);
    MSG m;
    // The filter steps over the older WM_USER and takes the first of the two notices, leaving the
    // rest in their order.
    ASSERT_TRUE(PeekMessage(&m, child, MM_MCINOTIFY, MM_MCINOTIFY, PM_REMOVE));
    EXPECT_EQ(m.wParam, 2);
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_NOREMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER)) << "NOREMOVE leaves it";
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER));
    ASSERT_TRUE(PeekMessage(&m, nullptr, 0, 0, PM_REMOVE));
    EXPECT_EQ(m.wParam, 3);
    // The three posted messages are used up by now, and none was for the frame.
    EXPECT_FALSE(PeekMessage(&m, frame, 0, 0, PM_REMOVE));
}

TEST_F(QueueTest, TimerMessagesComeWhenDueAndRearm) {
    SetTimer(child, 5, 250, nullptr);
    DWORD start = GetTickCount();
    std::vector<DWORD> at;
    MSG m;
    while (at.size() < 3) {
        ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
        // Other messages may come in between; they are dispatched but not counted.
        if (m.message == WM_TIMER && m.wParam == 5) at.push_back(GetTickCount() - start);
        DispatchMessage(&m);
    }
    // One SetTimer gives all three, 250 ms apart, and the times must match to the millisecond.
    EXPECT_EQ(at, (std::vector<DWORD>{250, 500, 750}));
    EXPECT_TRUE(KillTimer(child, 5));
    // The first call removed the timer, so the second finds none and says so.
    EXPECT_FALSE(KillTimer(child, 5));
}

TEST_F(QueueTest, TranslateMakesCharactersOfControlKeysAndAltLetters) {
    struct Case {
        const char *line;
        UINT message;
        WPARAM ch;
    } cases[] = {{"key RETURN", WM_CHAR, 13}, {"key ESCAPE", WM_CHAR, 27},   {"key BACK", WM_CHAR, 8},
                 {"key a", WM_CHAR, 'a'},     {"key SHIFT+A", WM_CHAR, 'A'}, {"key ALT+F", WM_SYSCHAR, 'f'}};
    for (const Case &c : cases) {
        QueueLines({c.line});
        std::vector<std::pair<UINT, WPARAM>> chars;
        MSG m;
        // TranslateMessage posts the character, and posted messages come before input, so it
        // arrives ahead of the key's release. The loop can therefore end at the release and still
        // have seen it.
        do {
            ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
            TranslateMessage(&m);
            if (m.message == WM_CHAR || m.message == WM_SYSCHAR) chars.push_back({m.message, m.wParam});
            // WM_SYSCHAR is held back because ALT+F could open the frame's menu, whose own loop
            // would then take the release awaited here.
            if (m.message != WM_SYSCHAR) DispatchMessage(&m);
        } while (m.message != WM_KEYUP && m.message != WM_SYSKEYUP);
        EXPECT_EQ(chars, (std::vector<std::pair<UINT, WPARAM>>{{c.message, c.ch}})) << c.line;
    }
}

TEST_F(QueueTest, TypedTextArrivesAsWindows1252) {
    QueueLines({"type Zoë €"});
    std::vector<WPARAM> chars;
    MSG m;
    // TranslateMessage is not called: typed text arrives as WM_CHAR already, one for each
    // character.
    while (chars.size() < 5 && GetMessage(&m, nullptr, 0, 0))
        if (m.message == WM_CHAR) chars.push_back(m.wParam);
    // The script's UTF-8 takes two bytes for ë and three for €, but each becomes a single code:
    // 0xEB and 0x80.
    EXPECT_EQ(chars, (std::vector<WPARAM>{'Z', 'o', 0xEB, ' ', 0x80}));
}

TEST_F(QueueTest, QuitComesAfterPostedMessages) {
    PostMessage(child, WM_USER + 3, 0, 0);
    PostQuitMessage(7);
    MSG m;
    ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_USER + 3));
    // GetMessage returns FALSE for WM_QUIT, with the exit code in wParam. Taking it here also
    // keeps it from ending a later test's loop.
    EXPECT_FALSE(GetMessage(&m, nullptr, 0, 0));
    EXPECT_EQ(m.message, static_cast<UINT>(WM_QUIT));
    EXPECT_EQ(m.wParam, 7);
}

// A window whose class asks for double clicks, keeping each button message
// with its wParam and the right button's state as GetKeyState gives it.
struct ButtonSeen {
    UINT message;
    WPARAM wParam;
    bool rightDown;
    // EXPECT_EQ on two vectors needs this to compare their elements.
    bool operator==(const ButtonSeen &o) const {
        return message == o.message && wParam == o.wParam && rightDown == o.rightDown;
    }
};
// Global because a window procedure is given no pointer to the running test.
std::vector<ButtonSeen> gButtons;

LRESULT ButtonRecorder(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    // The six left and right button messages have numbers in a row, from the left press to the
    // right double click. WM_MOUSEMOVE lies just below them and stays out.
    if (message >= WM_LBUTTONDOWN && message <= WM_RBUTTONDBLCLK)
        gButtons.push_back({message, wParam, GetKeyState(VK_RBUTTON) < 0});
    return DefWindowProc(hwnd, message, wParam, lParam);
}

TEST_F(QueueTest, EachButtonHasItsStateAndItsOwnDoubleClick) {
    WNDCLASS wc{};
    // Without this style the second press of a pair would arrive as an ordinary WM_LBUTTONDOWN or
    // WM_RBUTTONDOWN.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = ButtonRecorder;
    wc.lpszClassName = "Test Buttons";
    RegisterClass(&wc);
    HWND clicked = CreateWindow("Test Buttons", "", WS_CHILD | WS_VISIBLE, 10, 10, 100, 100, child, nullptr, nullptr,
                                nullptr);
    RECT r;
    GetWindowRect(clicked, &r);
    // Scripts take screen coordinates, so the middle of the 100 by 100 window is worked out from
    // its place on the screen.
    const std::string at = std::to_string(r.left + 50) + " " + std::to_string(r.top + 50);
    // At the release the button is already up, so both wParam and the key state are clear.
    const ButtonSeen rDown{WM_RBUTTONDOWN, MK_RBUTTON, true}, rUp{WM_RBUTTONUP, 0, false};
    const ButtonSeen rDouble{WM_RBUTTONDBLCLK, MK_RBUTTON, true};
    const ButtonSeen lDown{WM_LBUTTONDOWN, MK_LBUTTON, false}, lUp{WM_LBUTTONUP, 0, false};
    const ButtonSeen lDouble{WM_LBUTTONDBLCLK, MK_LBUTTON, false};
    // A pair needs the same button twice in a short time. A right click between two left ones
    // breaks it, and so does a wait of 600 ms.
    const struct {
        std::vector<std::string> lines;
        std::vector<ButtonSeen> seen;
    } cases[] = {
        {{"rclick " + at}, {rDown, rUp}},
        {{"rclick " + at, "rclick " + at}, {rDown, rUp, rDouble, rUp}},
        {{"dblclick " + at}, {lDown, lUp, lDouble, lUp}},
        {{"click " + at, "rclick " + at, "click " + at}, {lDown, lUp, rDown, rUp, lDown, lUp}},
        {{"rclick " + at, "wait 600", "rclick " + at}, {rDown, rUp, rDown, rUp}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.lines.back() + " after " + std::to_string(c.lines.size() - 1) + " lines");
        QueueLines({"wait 600"}); // no double click with the case before
        QueueLines(c.lines);
        gButtons.clear();
        MSG m;
        while (gButtons.size() < c.seen.size() && GetMessage(&m, nullptr, 0, 0)) DispatchMessage(&m);
        EXPECT_EQ(gButtons, c.seen);
    }
    // The parent outlives this test, and the window would go on taking clicks meant for it.
    DestroyWindow(clicked);
}

} // namespace
