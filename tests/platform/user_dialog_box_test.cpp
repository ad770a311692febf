// The dialog manager: placement in dialog units, the modal loop over a
// disabled owner, the keyboard, nesting, and what the trace tells a script.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "core/trace.h"
#include "headless_platform.h"
#include "user_dialog_support.h"
#include "user_test_window.h"

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// As a signed 16-bit number this is -1, which is how the trace test expects to find the label.
constexpr WORD kNoId = 0xFFFF;

// A field, a disabled button, two buttons and OK (the default) and Cancel.
const DLGITEMDEF kFormItems[] = {
    {"STATIC", kNoId, 4, 4, 60, 10, kShown | SS_LEFT, "Name:"},
    {"EDIT", 101, 4, 16, 80, 14, kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, ""},
    {"BUTTON", 102, 4, 36, 40, 14, kShown | WS_TABSTOP | WS_DISABLED, "Off"},
    {"BUTTON", 103, 50, 36, 40, 14, kShown | WS_TABSTOP, "More"},
    {"BUTTON", IDOK, 96, 16, 40, 14, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"},
    {"BUTTON", IDCANCEL, 96, 36, 40, 14, kShown | WS_TABSTOP, "Cancel"},
};
// Position and size are in dialog units, and the last number must equal the count of entries in
// kFormItems. The caption and system menu styles supply the box that one test clicks to close the
// dialog.
const DLGTEMPLATEDEF kForm = {
    DS_MODALFRAME | WS_POPUP | WS_CAPTION | WS_SYSMENU, 20, 10, 142, 56, "Form", kFormItems, 6};

// Messages left from creating the windows are handled before the log is cleared, so a test starts
// with an empty record. The focus goes to the child, which gives the tests a known window to find
// it on again after a dialog.
class DialogBoxTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTestWindows(&frame, &child);
        PumpMessages();
        DropLines();
        gDialogLog = DialogLog{};
        SetFocus(child);
    }
    void TearDown() override { DropLines(); }
    HWND frame = nullptr, child = nullptr;
};

// The rectangles are taken inside the dialog's loop, since the windows are gone once RunDialog
// returns. They are then checked twice: against the template's units and against the text of the
// trace.
TEST_F(DialogBoxTest, ItOpensInItsOwnersClientAreaAtItsDialogUnits) {
    const std::string tracePath = testing::TempDir() + "dialog_box.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    LONG base = GetDialogBaseUnits();
    // The low word is the average character width and the high word its height. Adding half the
    // divisor rounds to the nearest pixel: with a width of 7, 142 units make 994 / 4 = 248.5, and
    // (994 + 2) / 4 gives 249.
    int bx = LOWORD(base), by = HIWORD(base);
    RECT client{}, more{}, dialog{};
    POINT origin{0, 0};
    int result = RunDialog(kForm, child, [&](HWND dlg) {
        POINT c{0, 0};
        // GetClientRect starts at 0,0, so the client area's origin on the screen is added to make
        // it comparable with the window rectangles.
        ClientToScreen(dlg, &c);
        GetClientRect(dlg, &client);
        OffsetRect(&client, c.x, c.y);
        GetWindowRect(GetDlgItem(dlg, 103), &more);
        GetWindowRect(dlg, &dialog);
        EndDialog(dlg, 42);
    });
    // The trace is closed before the file is read back, so that its lines are all there to find.
    w16::trace::close();
    EXPECT_EQ(result, 42);
    ClientToScreen(child, &origin);
    // four units a character across, eight down, each rounded
    EXPECT_EQ(client.left - origin.x, (20 * bx + 2) / 4);
    EXPECT_EQ(client.top - origin.y, (10 * by + 4) / 8);
    EXPECT_EQ(client.right - client.left, (142 * bx + 2) / 4);
    EXPECT_EQ(client.bottom - client.top, (56 * by + 4) / 8);
    EXPECT_EQ(more.left - client.left, (50 * bx + 2) / 4);
    EXPECT_EQ(more.bottom - more.top, (14 * by + 4) / 8);
    EXPECT_EQ(dialog.left, client.left - 4) << "a modal frame is four pixels thick";

    std::ifstream in(tracePath);
    std::stringstream all;
    all << in.rdbuf();
    auto rect = [](const RECT &r) {
        return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
               std::to_string(r.bottom);
    };
    std::string text = all.str();
    // The quotes are empty although the caption is Form, so the caption is not what the trace
    // names a dialog by.
    EXPECT_NE(text.find("dialog \"\" " + rect(dialog)), std::string::npos) << text;
    EXPECT_NE(text.find("dialog-item 103 button " + rect(more) + " \"More\""), std::string::npos) << text;
    EXPECT_NE(text.find("dialog-item -1 text "), std::string::npos) << text;
    EXPECT_NE(text.find("dialog-item 101 edit "), std::string::npos) << text;
    EXPECT_NE(text.find("dialog-end \"\" 42"), std::string::npos) << text;
}

// The owner passed in is the child, yet the window that gets disabled is the frame, the top-level
// window above it. Afterwards the frame is active again and the focus is back on the child inside
// it.
TEST_F(DialogBoxTest, TheOwnerWaitsDisabledAndGetsActivationAndFocusBack) {
    HWND field = nullptr;
    bool ownerEnabled = true;
    HWND active = nullptr;
    RunDialog(kForm, child, [&](HWND dlg) {
        field = GetDlgItem(dlg, 101);
        ownerEnabled = IsWindowEnabled(frame);
        active = GetActiveWindow();
        EXPECT_EQ(GetFocus(), field) << "the first control the keyboard reaches";
        EndDialog(dlg, 0);
    });
    EXPECT_FALSE(ownerEnabled);
    EXPECT_NE(active, frame);
    // The handle is cut down to an int to match the logged word. It is compared as a number only,
    // since the control no longer exists here.
    EXPECT_EQ(gDialogLog.initFocusWord, static_cast<int>(reinterpret_cast<uintptr_t>(field)));
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_EQ(GetActiveWindow(), frame);
    EXPECT_EQ(GetFocus(), child);
    EXPECT_FALSE(IsWindow(field));
}

// Every case has to end in OK or Cancel, or RunDialog would not return. Button 103 is recorded
// without ending the dialog, so those cases add an Escape. Three Tabs from the field go to 103, OK
// and Cancel, because 102 is disabled.
TEST_F(DialogBoxTest, KeysMoveTheFocusAndPressTheButtons) {
    struct Case {
        std::vector<std::string> lines;
        std::vector<WPARAM> commands;
    } cases[] = {
        {{"key RETURN"}, {IDOK}}, // the default button from the field
        {{"key ESCAPE"}, {IDCANCEL}},
        {{"key TAB", "key RETURN", "key ESCAPE"}, {103, IDCANCEL}}, // the disabled button is passed over
        {{"key TAB", "key SPACE", "key ESCAPE"}, {103, IDCANCEL}},
        {{"key TAB", "key TAB", "key TAB", "key RETURN"}, {IDCANCEL}},
        {{"key SHIFT+TAB", "key RETURN"}, {IDCANCEL}}, // backwards round to the last
        {{"key ALT+F4"}, {IDCANCEL}},
        {{"close"}, {IDCANCEL}},
    };
    for (const Case &c : cases) {
        gDialogLog = DialogLog{};
        RunDialog(kForm, frame, [&](HWND) { QueueLines(c.lines); });
        EXPECT_EQ(CommandIds(), c.commands) << c.lines.front() << " ... " << c.lines.back();
        DropLines();
    }
}

TEST_F(DialogBoxTest, TheSystemMenuBoxClosesLikeCancel) {
    int result = RunDialog(kForm, frame, [&](HWND dlg) {
        RECT r;
        GetWindowRect(dlg, &r);
        // Eight pixels across is past the four-pixel frame, so the click lands on the box and not
        // on the border.
        QueueLines({"click " + std::to_string(r.left + 8) + " " + std::to_string(r.top + 10)});
    });
    EXPECT_EQ(result, IDCANCEL);
}

TEST_F(DialogBoxTest, AClickOnAButtonPressesIt) {
    int result = RunDialog(kForm, frame, [&](HWND dlg) {
        QueueLines({"click " + CentreOf(GetDlgItem(dlg, 102)), "click " + CentreOf(GetDlgItem(dlg, 103)),
                    "click " + CentreOf(GetDlgItem(dlg, IDOK))});
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(CommandIds(), (std::vector<WPARAM>{103, IDOK})) << "the disabled button takes no click";
}

// The result -1 is also what a dialog that could not be opened returns. Taking the quit message
// out of the queue proves that it was kept, code and all, and leaves none behind for later tests.
TEST_F(DialogBoxTest, AQuitMetInsideEndsTheDialogAndStaysForTheCaller) {
    int result = RunDialog(kForm, frame, [](HWND) { PostQuitMessage(5); });
    EXPECT_EQ(result, -1);
    EXPECT_TRUE(IsWindowEnabled(frame));
    MSG m;
    ASSERT_TRUE(PeekMessage(&m, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
    EXPECT_EQ(m.wParam, 5);
}

TEST_F(DialogBoxTest, ANestedDialogHoldsTheOuterOneAndGivesItsFocusBack) {
    bool outerEnabledMeanwhile = true;
    int inner = 0;
    HWND more = nullptr;
    RunDialog(kForm, frame, [&](HWND outer) {
        more = GetDlgItem(outer, 103);
        // The focus is moved off the first field on purpose: if the outer dialog merely reset its
        // focus to the first control, the check after the inner one would fail.
        SetFocus(more);
        inner = RunDialog(kForm, outer, [&](HWND dlg) {
            outerEnabledMeanwhile = IsWindowEnabled(outer);
            EndDialog(dlg, 3);
        });
        EXPECT_TRUE(IsWindowEnabled(outer));
        EXPECT_EQ(GetActiveWindow(), outer);
        EXPECT_EQ(GetFocus(), more);
        EXPECT_FALSE(IsWindowEnabled(frame)) << "the outer dialog still holds its owner";
        EndDialog(outer, 0);
    });
    EXPECT_EQ(inner, 3);
    EXPECT_FALSE(outerEnabledMeanwhile);
    EXPECT_TRUE(IsWindowEnabled(frame));
}

// Black is painted straight onto the child, a colour its own painting would not leave. Each pixel
// then tells who drew it last: black is untouched, white is the child's repaint, anything else is
// the dialog.
TEST_F(DialogBoxTest, UncoveringTheOwnerRepaintsWhatTheDialogCovered) {
    HDC hdc = GetDC(child);
    RECT all{0, 0, 510, 382};
    FillRect(hdc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(child, hdc);
    RECT covered{};
    RunDialog(kForm, child, [&](HWND dlg) {
        GetWindowRect(dlg, &covered);
        EndDialog(dlg, 0);
    });
    POINT inside{(covered.left + covered.right) / 2, (covered.top + covered.bottom) / 2};
    // This pixel is read before the queue is pumped, because closing the dialog only marks the
    // area for painting; the dialog's image stays until the paint message is handled.
    EXPECT_NE(ScreenPixel(inside.x, inside.y), 0x000000u) << "the dialog was drawn there";
    PumpMessages();
    EXPECT_EQ(ScreenPixel(inside.x, inside.y), 0xFFFFFFu) << "the child repainted to its class brush";
    EXPECT_EQ(ScreenPixel(covered.left - 3, inside.y), 0x000000u) << "beside the dialog nothing changed";
}

TEST_F(DialogBoxTest, ItemTextsKeepToTheCallersBuffer) {
    RunDialog(kForm, frame, [&](HWND dlg) {
        SetDlgItemText(dlg, 101, "abcdef");
        // Four bytes hold three characters and the closing zero, so abcdef is cut to abc and the
        // count returned leaves the zero out. An unknown control gives 0 and empties the buffer.
        char buf[4] = "xyz";
        EXPECT_EQ(GetDlgItemText(dlg, 101, buf, sizeof buf), 3);
        EXPECT_STREQ(buf, "abc");
        EXPECT_EQ(GetDlgItemText(dlg, 999, buf, sizeof buf), 0);
        EXPECT_STREQ(buf, "");
        EXPECT_EQ(SendDlgItemMessage(dlg, 101, WM_GETTEXTLENGTH, 0, 0), 6);
        EXPECT_EQ(GetDlgCtrlID(GetDlgItem(dlg, 103)), 103);
        EndDialog(dlg, 0);
    });
}

TEST_F(DialogBoxTest, AMessageBoxOverADialogTakesTheKeysAndGivesTheFocusBack) {
    HWND field = nullptr;
    int box = 0;
    RunDialog(kForm, frame, [&](HWND dlg) {
        field = GetDlgItem(dlg, 101);
        // The Enter is queued first because MessageBox does not return until it is answered. The
        // Escape waits until afterwards, so that the dialog's own loop gets it.
        QueueLines({"key RETURN"});
        box = MessageBox(nullptr, "Over the dialog", "", MB_OK);
        EXPECT_EQ(GetActiveWindow(), dlg);
        EXPECT_EQ(GetFocus(), field);
        QueueLines({"key ESCAPE"});
    });
    EXPECT_EQ(box, IDOK);
    EXPECT_EQ(CommandIds(), std::vector<WPARAM>{IDCANCEL}) << "the box's Enter did not reach the dialog";
}

TEST_F(DialogBoxTest, AMissingTemplateFailsAndLeavesTheOwnerAlone) {
    // DialogBox is called directly: RunDialog would also leave behind a step that no dialog loop
    // comes to run.
    EXPECT_EQ(DialogBox(nullptr, "NO_SUCH_DIALOG", frame, RecordingDialogProc), -1);
    EXPECT_TRUE(IsWindowEnabled(frame));
    EXPECT_TRUE(gDialogLog.commands.empty());
}

} // namespace
