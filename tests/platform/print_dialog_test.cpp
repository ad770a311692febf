// The print dialog: defaults without a dialog, Cancel and OK by mouse, the
// choice carried to the next dialog of the run, and what the trace shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <sstream>

#include "core/trace.h"
#include "headless_platform.h"
#include "print_test_support.h"
#include "user_dialog_support.h"

namespace {

// Control ids in the dialog. The trace checks below spell 101 out as text, so a new id has to be
// changed there too.
constexpr WORD kPrinterList = 101, kCopies = 102;

// The record pd holds what PrintDlg hands back, and TearDown releases it. A test that deletes the
// context itself must therefore set pd.hDC to null.
class PrintDialogTest : public testing::Test {
protected:
    void SetUp() override {
        StartHeadlessPlatform();
        // The last argument 0 leaves a CUPS_SERVER already in the environment as it is.
        setenv("CUPS_SERVER", "/nonexistent/cups.sock", 0);
        folder = UsePrintFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
        pd.lStructSize = 52;
        pd.Flags = PD_RETURNDC | PD_PAGENUMS | PD_HIDEPRINTTOFILE;
        pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = pd.nCopies = 1;
    }
    void TearDown() override {
        DropLines();
        if (pd.hDC) DeleteDC(pd.hDC);
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
    }
    // Runs the dialog; `inside` sees it and queues the input that answers it.
    BOOL RunPrintDialog(std::function<void(HWND)> inside) {
        // PrintDlg comes back only after the dialog has been answered, so the callback must be in
        // place before the call.
        RunInsideNextDialog(std::move(inside));
        return PrintDlg(&pd);
    }
    std::string folder;
    PRINTDLG pd{};
};

// The place is read from the live window, so this is called inside the dialog's callback and not
// before.
std::string Click(HWND dlg, int id) { return "click " + CentreOf(GetDlgItem(dlg, id)); }

// The block begins with WORD offsets counted from its own start: index 0 leads to the driver's
// name, index 1 to the device's. The name is copied before the block is unlocked.
std::string DeviceName(HGLOBAL names) {
    auto *base = static_cast<const char *>(GlobalLock(names));
    std::string name = base + reinterpret_cast<const WORD *>(base)[1];
    GlobalUnlock(names);
    return name;
}

std::string ReadAll(const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST_F(PrintDialogTest, ReturnDefaultGivesThePdfFileWithoutADialog) {
    const std::string tracePath = testing::TempDir() + "print_default.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    // Assigned, not added, so the page flags of SetUp are gone for this call.
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    EXPECT_TRUE(PrintDlg(&pd));
    w16::trace::close();
    EXPECT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSY), 300);
    EXPECT_EQ(DeviceName(pd.hDevNames), "PDF file");
    EXPECT_EQ(ReadAll(tracePath).find("dialog"), std::string::npos) << "no dialog is shown";
    // A record that holds a choice already is refused, as the old dialog did.
    DeleteDC(pd.hDC);
    // Null keeps TearDown from deleting the context twice and lets the last check see whether the
    // refused call made one. The mode and names blocks stay set: they are the choice that gets the
    // second call refused.
    pd.hDC = nullptr;
    EXPECT_FALSE(PrintDlg(&pd));
    EXPECT_EQ(pd.hDC, nullptr);
}

TEST_F(PrintDialogTest, CancelReturnsNothingAndPrintsNothing) {
    BOOL ok = RunPrintDialog([](HWND dlg) { QueueLines({Click(dlg, IDCANCEL)}); });
    EXPECT_FALSE(ok);
    EXPECT_EQ(pd.hDC, nullptr);
    EXPECT_TRUE(FilesIn(folder).empty());
}

TEST_F(PrintDialogTest, OkGivesAPrinterContextAndTheTraceShowsWhereToClick) {
    const std::string tracePath = testing::TempDir() + "print_dialog.trace";
    const std::string shot = testing::TempDir() + "print_dialog.png";
    ASSERT_TRUE(w16::trace::open(tracePath));
    std::string listLine;
    // Starts as TRUE so that a callback that never ran fails the check for a disabled field.
    BOOL copiesEnabled = TRUE;
    char copiesShown[8] = {};
    BOOL ok = RunPrintDialog([&](HWND dlg) {
        RECT r;
        GetWindowRect(GetDlgItem(dlg, kPrinterList), &r);
        // A point 20 pixels right of the list's corner and 8 below it, meant for the top row,
        // index 0.
        listLine = std::to_string(r.left + 20) + " " + std::to_string(r.top + 8);
        copiesEnabled = IsWindowEnabled(GetDlgItem(dlg, kCopies));
        GetDlgItemText(dlg, kCopies, copiesShown, sizeof copiesShown);
        // The PDF file is written once: its copies field shows 1 and takes no typing.
        QueueLines({"shot " + shot, "click " + listLine, "dblclick " + CentreOf(GetDlgItem(dlg, kCopies)), "type 3",
                    Click(dlg, IDOK)});
    });
    w16::trace::close();
    ASSERT_TRUE(ok);
    ASSERT_NE(pd.hDC, nullptr);
    EXPECT_EQ(GetDeviceCaps(pd.hDC, LOGPIXELSX), 300);
    EXPECT_FALSE(copiesEnabled);
    EXPECT_STREQ(copiesShown, "1");
    // The queued "type 3" went to the copies field and must not have reached the record.
    EXPECT_EQ(pd.nCopies, 1);
    std::string trace = ReadAll(tracePath);
    EXPECT_NE(trace.find("dialog \"PRINTDLG\" "), std::string::npos) << trace;
    EXPECT_NE(trace.find("dialog-item 101 listbox "), std::string::npos) << trace;
    EXPECT_NE(trace.find("dialog-item 1 button "), std::string::npos) << trace;
    EXPECT_NE(trace.find("dialog-line 101 0 "), std::string::npos) << trace;
    EXPECT_NE(trace.find(" \"PDF file\"\n"), std::string::npos) << trace;
    // The closing 1 is IDOK, the same id as the button's in the check above.
    EXPECT_NE(trace.find("dialog-end \"PRINTDLG\" 1"), std::string::npos) << trace;
    EXPECT_TRUE(std::ifstream(shot).good());
}

TEST_F(PrintDialogTest, TheNextDialogStartsFromTheChoiceKeptInTheRecord) {
    ASSERT_TRUE(RunPrintDialog([](HWND dlg) { QueueLines({Click(dlg, IDOK)}); }));
    EXPECT_EQ(DeviceName(pd.hDevNames), "PDF file");
    // Only the context is dropped. The mode and names blocks stay in the record and carry the
    // choice into the second dialog.
    DeleteDC(pd.hDC);
    pd.hDC = nullptr;
    // LB_ERR is also what LB_GETCURSEL answers when no row is selected, so the check for 0 passes
    // only with the first row really selected.
    LRESULT selected = LB_ERR;
    ASSERT_TRUE(RunPrintDialog([&](HWND dlg) {
        selected = SendDlgItemMessage(dlg, kPrinterList, LB_GETCURSEL, 0, 0);
        QueueLines({Click(dlg, IDOK)});
    }));
    EXPECT_EQ(selected, 0);
    EXPECT_NE(pd.hDC, nullptr);
}

} // namespace
