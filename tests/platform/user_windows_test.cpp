// Windows on the one screen: uncovering invalidates and repaints, the menu
// bar's notices, message boxes.
#include <gtest/gtest.h>

#include "core/screen.h"
#include "headless_platform.h"
#include "user_test_window.h"

namespace {

// Checks what shows on the screen and what the windows are told: pixels are read straight from the
// screen's memory, messages from the record in gSeen. Painting happens when messages are
// dispatched, so a test draws or uncovers something, calls Pump, and only then looks at the
// pixels. Menus and message boxes run loops of their own, so their input has to be queued before
// they open. The windows and their menu are shared, so tests put back the item states and colours
// they change.
class WindowsTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTestWindows(&frame, &child);
        Pump();
        DropLines();
        // Cleared last, since the messages that Pump dispatches are recorded as well.
        gSeen.clear();
    }
    void TearDown() override { DropLines(); }
    static void Pump() {
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    // The pixels lie row by row, kWidth to a row, and the caller must keep x and y within the
    // screen.
    static uint32_t ScreenAt(int x, int y) { return w16::screen::pixels()[y * w16::screen::kWidth + x]; }
    HWND frame = nullptr, child = nullptr;
};

TEST_F(WindowsTest, UncoveringAWindowRepaintsJustThatPart) {
    HDC hdc = GetDC(child);
    RECT all{0, 0, 510, 382};
    // Black is not the child's own background, so wherever white shows later the child has been
    // erased.
    FillRect(hdc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(child, hdc);
    WNDCLASS wc{};
    wc.lpfnWndProc = DefWindowProc;
    wc.hbrBackground = (HBRUSH)GetStockObject(DKGRAY_BRUSH);
    wc.lpszClassName = "Cover";
    RegisterClass(&wc);
    // a popup over the child's screen area 200..300 by 200..260
    HWND cover = CreateWindow("Cover", "", WS_POPUP | WS_VISIBLE, 200, 200, 100, 60, frame, nullptr, nullptr, nullptr);
    Pump();
    EXPECT_EQ(ScreenAt(250, 230), 0x808080u) << "the cover is drawn";
    DestroyWindow(cover);
    RECT update;
    // Must be read before Pump, as painting empties the update region.
    ASSERT_TRUE(GetUpdateRect(child, &update, FALSE));
    POINT origin{0, 0};
    // The update rectangle is in the child's client coordinates; adding the origin makes it
    // comparable with the cover's place on the screen.
    ClientToScreen(child, &origin);
    EXPECT_EQ(update.left + origin.x, 200);
    EXPECT_EQ(update.top + origin.y, 200);
    EXPECT_EQ(update.right + origin.x, 300);
    EXPECT_EQ(update.bottom + origin.y, 260);
    Pump();
    EXPECT_EQ(ScreenAt(250, 230), 0xFFFFFFu) << "erased to the child's class brush";
    // Ten pixels left of the cover: still black, so the repaint did not spread beyond the
    // uncovered part.
    EXPECT_EQ(ScreenAt(190, 230), 0x000000u) << "the rest of the child is left alone";
    EXPECT_FALSE(GetUpdateRect(child, &update, FALSE));
}

TEST_F(WindowsTest, ADeviceContextDrawsOnlyWhereItsWindowShows) {
    HDC hdc = GetDC(frame);
    RECT all{0, 0, 640, 480};
    FillRect(hdc, &all, (HBRUSH)GetStockObject(DKGRAY_BRUSH));
    ReleaseDC(frame, hdc);
    POINT inChild{70, 80}, inFrame{30, 200};
    EXPECT_NE(ScreenAt(inChild.x, inChild.y), 0x808080u) << "the child is clipped out of its parent";
    EXPECT_EQ(ScreenAt(inFrame.x, inFrame.y), 0x808080u);
    // Asks for the frame to be erased again, which checks its background and removes the grey for
    // the tests that follow.
    InvalidateRect(frame, nullptr, TRUE);
    Pump();
    EXPECT_EQ(ScreenAt(inFrame.x, inFrame.y), 0xC0C0C0u);
}

TEST_F(WindowsTest, OpeningAndClosingTheMenuSendsItsNotices) {
    // The two ESCAPE keys take back the menu opened by the first click. The last click is a
    // marker: its WM_LBUTTONDOWN ends the loop below once the menu is done.
    QueueLines({"click 17 29", "key ESCAPE", "key ESCAPE", "click 300 300"});
    MSG m;
    do {
        ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
        TranslateMessage(&m);
        DispatchMessage(&m);
    } while (m.message != WM_LBUTTONDOWN);
    std::vector<UINT> frameMessages;
    LPARAM lastSelect = 0;
    for (const Seen &s : gSeen) {
        if (s.hwnd != frame) continue;
        if (s.message == WM_INITMENU || s.message == WM_MENUSELECT || s.message == WM_COMMAND)
            frameMessages.push_back(s.message);
        // Overwritten each time, so the last notice remains.
        if (s.message == WM_MENUSELECT) lastSelect = s.lParam;
    }
    ASSERT_GE(frameMessages.size(), 2u);
    EXPECT_EQ(frameMessages.front(), static_cast<UINT>(WM_INITMENU));
    EXPECT_EQ(frameMessages.back(), static_cast<UINT>(WM_MENUSELECT));
    // The 16-bit WM_MENUSELECT carries the flags in the low word of lParam, and 0xFFFF there says
    // that the menu has closed.
    EXPECT_EQ(LOWORD(lastSelect), 0xFFFF) << "the closing notice";
    EXPECT_EQ(std::count(frameMessages.begin(), frameMessages.end(), WM_COMMAND), 0);
}

// Each case plays its lines and then a click on the child, which shows that the menu is closed and
// input reaches the window again. F10, RIGHT, DOWN and RETURN lead to the same item as ALT+H and
// RETURN: over to the second menu, open it, take its first item.
TEST_F(WindowsTest, MenuChoicesByMouseAndKeyboard) {
    struct Case {
        std::vector<std::string> lines;
        WPARAM command; // 0: none
    } cases[] = {
        {{"click 17 29", "click 30 49"}, 201},        {{"key ALT+F", "key X"}, 203},
        {{"key ALT+H", "key RETURN"}, 204},           {{"key F10", "key RIGHT", "key DOWN", "key RETURN"}, 204},
        {{"key ALT+F", "key DOWN", "key RETURN"}, 0}, // the greyed item is not chosen
        {{"click 17 29", "click 400 300"}, 0},        // a click elsewhere closes the menu
    };
    for (const Case &c : cases) {
        gSeen.clear();
        QueueLines(c.lines);
        QueueLines({"click 300 300"});
        MSG m;
        do {
            ASSERT_TRUE(GetMessage(&m, nullptr, 0, 0));
            TranslateMessage(&m);
            DispatchMessage(&m);
        } while (!(m.message == WM_LBUTTONDOWN && m.hwnd == child));
        // Stays 0 when no command came, which is what the last two cases expect.
        WPARAM got = 0;
        for (const Seen &s : gSeen)
            if (s.hwnd == frame && s.message == WM_COMMAND) got = s.wParam;
        EXPECT_EQ(got, c.command) << c.lines.front() << " " << c.lines.back();
        DropLines();
    }
}

// Both calls return the state from before the change. Each pair ends where it began, and it must:
// the menu is shared, and another test counts on a greyed item.
TEST_F(WindowsTest, CheckAndEnableGiveThePreviousState) {
    HMENU menu = GetMenu(frame);
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_CHECKED), MF_UNCHECKED);
    EXPECT_EQ(CheckMenuItem(menu, 201, MF_UNCHECKED), MF_CHECKED);
    EXPECT_EQ(EnableMenuItem(menu, 202, MF_ENABLED), MF_GRAYED);
    EXPECT_EQ(EnableMenuItem(menu, 202, MF_GRAYED), MF_ENABLED);
    // No item has the number 999, and -1 cannot be mistaken for a state.
    EXPECT_EQ(CheckMenuItem(menu, 999, MF_CHECKED), -1);
    EXPECT_EQ(GetMenuState(menu, 999, MF_BYCOMMAND), static_cast<UINT>(-1));
}

TEST_F(WindowsTest, AMessageBoxIsModalOverItsOwner) {
    // Set beforehand so that the check at the end can tell whether the focus came back to this
    // very window.
    SetFocus(child);
    // Queued first, because MessageBox does not return until it is answered: the click tries to
    // reach the owner, then RETURN presses OK.
    QueueLines({"click 300 300", "key RETURN"});
    gSeen.clear();
    int result = MessageBox(child, "Something to say", "Caption", MB_OK | MB_ICONHAND);
    EXPECT_EQ(result, IDOK);
    for (const Seen &s : gSeen) EXPECT_NE(s.message, static_cast<UINT>(WM_LBUTTONDOWN)) << "the owner got no click";
    // The box was given the child as owner, but it is the top-level window that must be usable and
    // active again.
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), child);
    Pump();
}

RECT gBoxRect;
// Runs from the timer inside the box's own loop, the one time when the box is the active window
// and can be measured. It stops its timer at once, or a later call could measure the frame
// instead.
void CALLBACK NoteActiveWindow(HWND, UINT, UINT id, DWORD) {
    GetWindowRect(GetActiveWindow(), &gBoxRect);
    KillTimer(nullptr, id);
}

// A text too long for a line is broken onto more (a path at its folder
// separators, a word without blanks wherever it must), so that the box
// stands inside the screen with a margin and the whole text is shown.
TEST_F(WindowsTest, AMessageBoxOfALongPathStaysInsideTheScreen) {
    // A run of 40 separators, so that breaking at each one meets pieces with nothing in them.
    const std::string folders = "/home/teacher" + std::string(40, '/') + "/Documents";
    std::string deep;
    // Comes to 290 characters with a separator at least every ten, while the 700 letters of the
    // next text offer no place to break.
    for (int i = 0; i < 30; ++i) deep += "/folder-" + std::to_string(i);
    const std::string cases[] = {
        "The scores were saved in " + deep + "/Numbrook scores.csv.",
        "The scores could not be saved in /" + std::string(700, 'x') + " (file name too long).",
        "Short.",
        folders,
    };
    for (const std::string &text : cases)
        for (UINT icon : {0u, static_cast<UINT>(MB_ICONHAND)}) {
            // Emptied each time: if the timer never came, left would be 0 and fail the margin
            // check, instead of passing on the last box's numbers.
            gBoxRect = RECT{};
            // The wait lets the 1 ms timer come before RETURN closes the box.
            QueueLines({"wait 5", "key RETURN"});
            // With no window the number passed is ignored and a new one is given, which the
            // callback receives as its id.
            SetTimer(nullptr, 0, 1, NoteActiveWindow);
            EXPECT_EQ(MessageBox(child, text.c_str(), "Export Scores", MB_OK | icon), IDOK);
            EXPECT_GE(gBoxRect.left, 8) << text;
            EXPECT_LE(gBoxRect.right, 640 - 8) << text;
            EXPECT_GT(gBoxRect.right - gBoxRect.left, 64) << text;
            Pump();
        }
}

} // namespace
