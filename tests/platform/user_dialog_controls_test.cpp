// The controls of dialogs: list boxes, edit fields and push buttons, driven
// through the script as a user would, and their messages.
#include <gtest/gtest.h>

#include "headless_platform.h"
#include "user_dialog_support.h"
#include "user_test_window.h"

namespace {

constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;
// The three bytes of each colour are equal, so comparing pixels does not depend on the order of
// red and blue.
constexpr uint32_t kWhite = 0xFFFFFF, kBlack = 0x000000, kFace = 0xC0C0C0;

// A field, a sorted notifying list eight lines high, a second field, OK and Cancel.
const DLGITEMDEF kItems[] = {
    {"EDIT", 101, 4, 4, 80, 14, kShown | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL, ""},
    {"LISTBOX", 102, 4, 22, 80, 66, kShown | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP, ""},
    {"EDIT", 103, 90, 60, 40, 14, kShown | WS_BORDER | WS_TABSTOP, "second"},
    {"BUTTON", IDOK, 90, 4, 40, 14, kShown | WS_TABSTOP | BS_DEFPUSHBUTTON, "OK"},
    {"BUTTON", IDCANCEL, 90, 22, 40, 14, kShown | WS_TABSTOP, "Cancel"},
};
// The final 5 is the number of entries in kItems and has to change with them. With no caption
// style, the dialog has no title bar.
const DLGTEMPLATEDEF kDialog = {DS_MODALFRAME | WS_POPUP, 10, 10, 136, 92, "", kItems, 5};
// Eight dialog units make one character height, so the list's 66 units are eight and a quarter
// rows. Less the border, eight whole rows fit, and the paging and scrolling results below are
// worked out from that.
constexpr int kRowsShown = 8;

LRESULT List(HWND dlg, UINT msg, WPARAM w = 0, LPARAM l = 0) { return SendDlgItemMessage(dlg, 102, msg, w, l); }
LRESULT Add(HWND dlg, const char *text) { return List(dlg, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(text)); }
// The buffer starts out empty, so a request that writes nothing yields an empty string and not
// stray bytes.
std::string LineText(HWND dlg, int i) {
    char buf[128] = "";
    List(dlg, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(buf));
    return buf;
}
void AddLines(HWND dlg, int n) {
    for (int i = 0; i < n; ++i) {
        char text[16];
        wsprintf(text, "line %02d", i);
        Add(dlg, text);
    }
}
int Notices(WPARAM id, WORD code) {
    int n = 0;
    // Each comparison adds 1 or 0, so n ends as the number of commands with both this id and this
    // code.
    for (const DialogCommand &c : gDialogLog.commands) n += c.id == id && c.code == code;
    return n;
}
// The screen point of row `row` of the list, a little in from its left.
std::string RowPoint(HWND dlg, int row) {
    RECT r;
    GetWindowRect(GetDlgItem(dlg, 102), &r);
    int h = HIWORD(GetDialogBaseUnits());
    // One pixel is for the border and half a row aims at the middle: at 16 pixels a row, row 2 is
    // 1 + 32 + 8 = 41 below the top. Rows count from the top of the box, so they match line
    // numbers only while the list is not scrolled.
    return std::to_string(r.left + 20) + " " + std::to_string(r.top + 1 + row * h + h / 2);
}

// The log outlives a test and can hold an atEnd that refers to variables of the last one, so it is
// replaced before each test.
class ControlsTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTestWindows(&frame, &child);
        PumpMessages();
        DropLines();
        gDialogLog = DialogLog{};
    }
    void TearDown() override { DropLines(); }
    HWND frame = nullptr, child = nullptr;
};

TEST_F(ControlsTest, ASortedListKeepsItsSelectionOnTheSameLine) {
    RunDialog(kDialog, frame, [](HWND dlg) {
        EXPECT_EQ(Add(dlg, "pear"), 0);
        EXPECT_EQ(Add(dlg, "Apple"), 0);
        EXPECT_EQ(Add(dlg, "banana"), 1);
        EXPECT_EQ(Add(dlg, "apple"), 1) << "after the line it equals, case aside";
        EXPECT_EQ(LineText(dlg, 0), "Apple");
        EXPECT_EQ(List(dlg, LB_SETCURSEL, 2), 2);
        EXPECT_EQ(Add(dlg, "Cherry"), 3);
        EXPECT_EQ(Add(dlg, "aardvark"), 0);
        EXPECT_EQ(List(dlg, LB_GETCURSEL), 3);
        EXPECT_EQ(LineText(dlg, 3), "banana");
        EXPECT_EQ(List(dlg, LB_DELETESTRING, 0), 5) << "the count that is left";
        EXPECT_EQ(List(dlg, LB_GETCURSEL), 2);
        EXPECT_EQ(List(dlg, LB_DELETESTRING, 2), 4);
        EXPECT_EQ(List(dlg, LB_GETCURSEL), LB_ERR) << "deleting the selected line leaves none";
        EXPECT_EQ(List(dlg, LB_DELETESTRING, 9), LB_ERR);
        EXPECT_EQ(List(dlg, LB_GETTEXTLEN, 1), 5);
        EXPECT_EQ(List(dlg, LB_GETTEXT, 7), LB_ERR);
        // A start of -1 searches from the first line. The match is on the beginning of the line
        // and ignores case, so CH finds Cherry.
        EXPECT_EQ(List(dlg, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("CH")), 2);
        EXPECT_EQ(List(dlg, LB_GETCURSEL), 2);
        EXPECT_EQ(List(dlg, LB_SELECTSTRING, 2, reinterpret_cast<LPARAM>("a")), 0) << "the search goes round";
        EXPECT_EQ(List(dlg, LB_SELECTSTRING, static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>("kiwi")), LB_ERR);
        EXPECT_EQ(List(dlg, LB_GETCURSEL), 0) << "a failed search keeps the selection";
        // Clearing the selection returns LB_ERR although it works; the next check shows that it
        // took effect.
        EXPECT_EQ(List(dlg, LB_SETCURSEL, static_cast<WPARAM>(-1)), LB_ERR);
        EXPECT_EQ(List(dlg, LB_GETCURSEL), LB_ERR);
        EndDialog(dlg, 0);
    });
    EXPECT_EQ(Notices(102, LBN_SELCHANGE), 0) << "selections made by messages are not announced";
}

TEST_F(ControlsTest, KeysMoveTheSelectionAndScrollItIntoView) {
    struct Case {
        std::vector<std::string> keys;
        int selected, top, notices;
    } cases[] = {
        {{"key DOWN", "key DOWN", "key DOWN"}, 3, 0, 3},
        {{"key END"}, 19, 20 - kRowsShown, 1},
        {{"key END", "key HOME"}, 0, 0, 2},
        {{"key NEXT"}, kRowsShown - 1, 0, 1},
        {{"key NEXT", "key NEXT"}, 2 * (kRowsShown - 1), kRowsShown - 1, 2},
        {{"key UP"}, 0, 0, 0},
        {{"key L", "key 9"}, 1, 0, 1}, // a typed character finds the next line that begins with it
    };
    for (const Case &c : cases) {
        gDialogLog = DialogLog{};
        // -2 stands for never set, since LB_ERR, a result the list can really give, is -1.
        int selected = -2, top = -2;
        // The list is asked from atEnd because its window no longer exists once RunDialog returns.
        gDialogLog.atEnd = [&](HWND dlg) {
            selected = static_cast<int>(List(dlg, LB_GETCURSEL));
            top = static_cast<int>(List(dlg, LB_GETTOPINDEX));
        };
        RunDialog(kDialog, frame, [&](HWND dlg) {
            AddLines(dlg, 20);
            List(dlg, LB_SETCURSEL, 0);
            SetFocus(GetDlgItem(dlg, 102));
            QueueLines(c.keys);
            QueueLines({"key ESCAPE"});
        });
        EXPECT_EQ(selected, c.selected) << c.keys.back();
        EXPECT_EQ(top, c.top) << c.keys.back();
        EXPECT_EQ(Notices(102, LBN_SELCHANGE), c.notices) << c.keys.back();
        DropLines();
    }
}

// The single click selects row 2 and the double click row 1, making two selection notices. The
// focus notice comes once, as the list already has the focus at the second click.
TEST_F(ControlsTest, AClickSelectsALineAndADoubleClickAnnouncesIt) {
    int selected = -2;
    bool listFocused = false;
    gDialogLog.atEnd = [&](HWND dlg) {
        selected = static_cast<int>(List(dlg, LB_GETCURSEL));
        listFocused = GetFocus() == GetDlgItem(dlg, 102);
    };
    RunDialog(kDialog, frame, [&](HWND dlg) {
        AddLines(dlg, 5);
        QueueLines({"click " + RowPoint(dlg, 2)});
        // The pause outlasts the usual half second for a double click, so the first click is not
        // paired with what follows.
        QueueLines({"wait 600", "dblclick " + RowPoint(dlg, 1), "key ESCAPE"});
    });
    EXPECT_EQ(selected, 1);
    EXPECT_TRUE(listFocused);
    EXPECT_EQ(Notices(102, LBN_SELCHANGE), 2);
    EXPECT_EQ(Notices(102, LBN_DBLCLK), 1);
    EXPECT_EQ(Notices(102, LBN_SETFOCUS), 1);
}

// One wheel notch is 120 and scrolls three lines, so -240 gives 6. The arrow moves one line and
// the track a page of seven. A position of 99 is held to 12, the last top line that still fills
// the box.
TEST_F(ControlsTest, TheListScrollsByWheelAndByItsBar) {
    struct Case {
        const char *what;
        std::function<void(HWND)> act;
        int top;
    } cases[] = {
        {"the wheel at the list", [](HWND dlg) { List(dlg, WM_MOUSEWHEEL, static_cast<WPARAM>(-120)); }, 3},
        {"the wheel over the list, the focus elsewhere",
         [](HWND dlg) {
             RECT r;
             GetWindowRect(GetDlgItem(dlg, 102), &r);
             // Wheel messages carry screen coordinates. This one is posted to the field with a
             // point over the list, and the list must be what scrolls.
             PostMessage(GetDlgItem(dlg, 101), WM_MOUSEWHEEL, static_cast<WPARAM>(-240),
                         MAKELPARAM((r.left + r.right) / 2, (r.top + r.bottom) / 2));
         },
         6},
        {"the down arrow",
         [](HWND dlg) {
             RECT r;
             GetWindowRect(GetDlgItem(dlg, 102), &r);
             QueueLines({"click " + std::to_string(r.right - 9) + " " + std::to_string(r.bottom - 9)});
         },
         1},
        {"the track under the thumb",
         [](HWND dlg) {
             RECT r;
             GetWindowRect(GetDlgItem(dlg, 102), &r);
             QueueLines({"click " + std::to_string(r.right - 9) + " " + std::to_string(r.bottom - 30)});
         },
         kRowsShown - 1},
        {"a position past the end", [](HWND dlg) { List(dlg, WM_VSCROLL, SB_THUMBPOSITION, 99); }, 20 - kRowsShown},
    };
    for (const Case &c : cases) {
        gDialogLog = DialogLog{};
        int top = -2;
        gDialogLog.atEnd = [&](HWND dlg) { top = static_cast<int>(List(dlg, LB_GETTOPINDEX)); };
        RunDialog(kDialog, frame, [&](HWND dlg) {
            AddLines(dlg, 20);
            // The action comes before the Escape is queued, so input it queues or posts is handled
            // while the dialog is still open.
            c.act(dlg);
            QueueLines({"key ESCAPE"});
        });
        EXPECT_EQ(top, c.top) << c.what;
        DropLines();
    }
}

TEST_F(ControlsTest, TheBarShowsOnlyWhileTheLinesDoNotFit) {
    for (int lines : {3, 20}) {
        uint32_t inBar = 0;
        gDialogLog = DialogLog{};
        gDialogLog.atEnd = [&](HWND dlg) {
            RECT r;
            GetWindowRect(GetDlgItem(dlg, 102), &r);
            // This point is in the bar's column, in the lower half. With three lines it is below
            // the text, so the list's white shows when no bar is drawn.
            inBar = ScreenPixel(r.right - 9, (r.top + r.bottom) / 2 + 20);
        };
        RunDialog(kDialog, frame, [&](HWND dlg) {
            AddLines(dlg, lines);
            QueueLines({"key ESCAPE"});
        });
        EXPECT_EQ(inBar, lines > kRowsShown ? kFace : kWhite) << lines << " lines";
    }
}

TEST_F(ControlsTest, ARedrawSwitchedOffHoldsThePaintingBack) {
    RunDialog(kDialog, frame, [](HWND dlg) {
        HWND list = GetDlgItem(dlg, 102);
        RECT update;
        // Painting still due from the opening is cleared first, or the check for an empty update
        // region would fail whatever the list did.
        ValidateRect(list, nullptr);
        List(dlg, WM_SETREDRAW, FALSE);
        AddLines(dlg, 4);
        List(dlg, LB_SETCURSEL, 2);
        EXPECT_FALSE(GetUpdateRect(list, &update, FALSE));
        // Switching redraw on again has to mark the list for painting, since the changes made
        // meanwhile marked nothing.
        List(dlg, WM_SETREDRAW, TRUE);
        EXPECT_TRUE(GetUpdateRect(list, &update, FALSE));
        EXPECT_EQ(List(dlg, LB_GETCOUNT), 4);
        EndDialog(dlg, 0);
    });
}

// The first field has the focus when the dialog opens, so typing goes there, and Escape makes the
// log take its text. In the last case Shift+Home selects ab, and Right drops the selection at its
// right end, so c lands after b.
TEST_F(ControlsTest, TheFieldEditsAsTyped) {
    struct Case {
        std::vector<std::string> lines;
        std::string text;
    } cases[] = {
        {{"type Zoë"}, "Zo\xEB"}, // kept in Windows-1252
        {{"type a☃b"}, "ab"},     // no code there: left out
        {{"type ab", "key LEFT", "type X"}, "aXb"},
        {{"type abc", "key HOME", "key DELETE"}, "bc"},
        {{"type abc", "key BACK"}, "ab"},
        {{"type abc", "key END", "key LEFT", "key LEFT", "key LEFT", "key RIGHT", "type -"}, "a-bc"},
        {{"type abcd", "key SHIFT+LEFT", "key SHIFT+LEFT", "type Z"}, "abZ"},
        {{"type abc", "key HOME", "key SHIFT+END", "key BACK"}, ""},
        {{"type ab", "key SHIFT+HOME", "key RIGHT", "type c"}, "abc"},
    };
    for (const Case &c : cases) {
        gDialogLog = DialogLog{};
        RunDialog(kDialog, frame, [&](HWND) {
            QueueLines(c.lines);
            QueueLines({"key ESCAPE"});
        });
        EXPECT_EQ(gDialogLog.textAtEnd, c.text) << c.lines.front() << " ... " << c.lines.back();
        DropLines();
    }
}

// Three characters go in, each with a change notice. Then d, e, f and the Z typed at the front are
// refused, four in all, so the limit counts the whole text wherever the caret is.
TEST_F(ControlsTest, TheFieldRefusesWhatGoesPastItsLimit) {
    RunDialog(kDialog, frame, [](HWND dlg) {
        SendDlgItemMessage(dlg, 101, EM_LIMITTEXT, 3, 0);
        QueueLines({"type abcdef", "key HOME", "type Z", "key ESCAPE"});
    });
    EXPECT_EQ(gDialogLog.textAtEnd, "abc");
    EXPECT_EQ(Notices(101, EN_MAXTEXT), 4);
    EXPECT_EQ(Notices(101, EN_CHANGE), 3);
}

TEST_F(ControlsTest, TabIntoAFieldSelectsItsTextAndAClickPlacesTheCaret) {
    std::string second;
    gDialogLog.atEnd = [&](HWND dlg) {
        char buf[32];
        GetDlgItemText(dlg, 103, buf, sizeof buf);
        second = buf;
    };
    RunDialog(kDialog, frame, [&](HWND dlg) {
        RECT first;
        GetWindowRect(GetDlgItem(dlg, 101), &first);
        std::string leftEdge = std::to_string(first.left + 3) + " " + std::to_string((first.top + first.bottom) / 2);
        // The first Tab goes to the list and the second to the other field, where X replaces the
        // selected word. The click on the first field only sets the caret before the a and selects
        // nothing, so abcdef survives.
        QueueLines({"type abcdef", "key TAB", "key TAB", "type X", "click " + leftEdge, "type >", "key ESCAPE"});
    });
    EXPECT_EQ(second, "X") << "the typing took the place of the selected text";
    EXPECT_EQ(gDialogLog.textAtEnd, ">abcdef");
}

TEST_F(ControlsTest, TheDefaultButtonIsDrawnHeavierAndFollowsTheFocus) {
    // one pixel in from the left edge: black in a default button's double outline
    auto innerRing = [](HWND button) {
        RECT r;
        GetWindowRect(button, &r);
        return ScreenPixel(r.left + 1, (r.top + r.bottom) / 2);
    };
    uint32_t okFirst = 0, cancelFirst = 0, okLater = 0, cancelLater = 0;
    gDialogLog.atEnd = [&](HWND dlg) {
        okLater = innerRing(GetDlgItem(dlg, IDOK));
        cancelLater = innerRing(GetDlgItem(dlg, IDCANCEL));
    };
    RunDialog(kDialog, frame, [&](HWND dlg) {
        okFirst = innerRing(GetDlgItem(dlg, IDOK));
        cancelFirst = innerRing(GetDlgItem(dlg, IDCANCEL));
        // Shift+Tab from the first field goes round to Cancel. Return then presses it, so atEnd
        // looks at the buttons while Cancel has the focus.
        QueueLines({"key SHIFT+TAB", "key RETURN"}); // to Cancel, which is then pressed
    });
    EXPECT_EQ(okFirst, kBlack);
    EXPECT_NE(cancelFirst, kBlack);
    EXPECT_NE(okLater, kBlack) << "the focused button is the default meanwhile";
    EXPECT_EQ(cancelLater, kBlack);
    EXPECT_EQ(CommandIds(), std::vector<WPARAM>{IDCANCEL});
}

// Points are relative to the button, so -20 is outside its left edge. Letting go there must
// release the mouse and send nothing; the second press is released a pixel from where it began and
// counts. Sent messages are handled at once, so the checks need no loop.
TEST_F(ControlsTest, AButtonClicksOnlyWhenReleasedOverIt) {
    int result = RunDialog(kDialog, frame, [](HWND dlg) {
        HWND ok = GetDlgItem(dlg, IDOK);
        SendMessage(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessage(ok, WM_MOUSEMOVE, MK_LBUTTON, MAKELPARAM(-20, 5));
        SendMessage(ok, WM_LBUTTONUP, 0, MAKELPARAM(-20, 5));
        EXPECT_TRUE(CommandIds().empty());
        EXPECT_EQ(GetCapture(), nullptr);
        SendMessage(ok, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(5, 5));
        SendMessage(ok, WM_LBUTTONUP, 0, MAKELPARAM(6, 5));
    });
    EXPECT_EQ(result, IDOK);
    EXPECT_EQ(CommandIds(), std::vector<WPARAM>{IDOK});
}

} // namespace
