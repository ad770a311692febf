// Printing to a CUPS server through the dialog. These tests run against the
// private scheduler that print_cups_scheduler.sh starts (three queues whose
// backend keeps each job in NUMBROOK_CUPS_JOBS/QUEUE, one of them with a
// driver description for Letter paper); their program runs only under it.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

#include "core/bridge.h"
#include "core/trace.h"
#include "headless_platform.h"
#include "print_test_support.h"
#include "user_dialog_support.h"

namespace {

// Control id of the dialog's printer list box, used to ask for its selection and to open its place
// in the trace to the test.
constexpr WORD kPrinterList = 101;

// A file that cannot be opened gives "", which WaitForJob relies on for a job that never came.
std::string ReadAll(const std::string &path) {
    std::ifstream in(path);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

// The lines of a trace that start with a word.
std::vector<std::string> TraceLines(const std::string &trace, const std::string &word) {
    std::vector<std::string> out;
    std::istringstream in(trace);
    std::string line;
    while (std::getline(in, line)) {
        // Each trace line has a field before its first space; the word is matched after that field
        // and must be followed by a space. So "print-job" does not match "print-job-failed", and
        // the lines returned begin with the word itself.
        size_t sp = line.find(' ');
        if (sp != std::string::npos && line.compare(sp + 1, word.size() + 1, word + " ") == 0)
            out.push_back(line.substr(sp + 1));
    }
    return out;
}

class CupsPrint : public testing::Test {
protected:
    void SetUp() override {
        const char *jobs = std::getenv("NUMBROOK_CUPS_JOBS");
        // A fatal failure here ends SetUp and skips the test body, and it keeps a null from
        // reaching the string below.
        ASSERT_NE(jobs, nullptr) << "runs under the private scheduler of print_cups_scheduler.sh";
        jobsDir = jobs;
        StartHeadlessPlatform();
        w16::options().printDir.clear(); // the server's default printer comes first
        pd.lStructSize = 52;
        pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = pd.nCopies = 1;
    }
    void TearDown() override {
        DropLines();
        // pd keeps these two handles from one dialog to the next within a test, so they are freed
        // only here.
        GlobalFree(pd.hDevMode);
        GlobalFree(pd.hDevNames);
    }
    // One dialog answered by clicking the line that shows `printer`, found in
    // the trace, then OK; one job of `pages` pages named `name`. The trace.
    std::string PrintThroughDialog(const std::string &printer, const char *name, int pages) {
        const std::string tracePath = testing::TempDir() + "cups_print.trace";
        // Opened before the dialog appears, because the positions of the printer lines are read
        // from this trace.
        EXPECT_TRUE(w16::trace::open(tracePath));
        pd.Flags = PD_RETURNDC | PD_PAGENUMS | PD_HIDEPRINTTOFILE;
        pd.hDC = nullptr;
        // PrintDlg does not return until the dialog is answered, so the answer is arranged
        // beforehand. The lambda refers to locals and arguments, which stay alive until PrintDlg
        // returns.
        RunInsideNextDialog([&](HWND dlg) {
            // Read before any click can change the selection.
            selectedAtStart = SendDlgItemMessage(dlg, kPrinterList, LB_GETCURSEL, 0, 0);
            std::string click;
            for (const std::string &l : TraceLines(ReadAll(tracePath), "dialog-line")) {
                std::istringstream in(l);
                std::string word, text;
                // A line holds the word, the control id, the index, four edges and then the quoted
                // text. The text is read to the end of the line because a name such as "PDF file"
                // contains a space.
                int id, index, left, top, right, bottom;
                in >> word >> id >> index >> left >> top >> right >> bottom >> std::ws;
                std::getline(in, text);
                // The quotes are part of the comparison, so the whole name must match. The click
                // goes to the middle: edges 20, 40, 220 and 56 give "click 120 48".
                if (text == "\"" + printer + "\"")
                    click = "click " + std::to_string((left + right) / 2) + " " + std::to_string((top + bottom) / 2);
            }
            EXPECT_FALSE(click.empty()) << printer << " is not offered";
            // The script hands lines over in order, so the printer is chosen before OK closes the
            // dialog.
            QueueLines({click, "click " + CentreOf(GetDlgItem(dlg, IDOK))});
        });
        BOOL ok = PrintDlg(&pd);
        EXPECT_TRUE(ok);
        // The check above does not stop the function, so this keeps a failed dialog from printing
        // on a null context. The measures are copied out because the context is deleted before the
        // tests compare them.
        if (ok) {
            horzRes = GetDeviceCaps(pd.hDC, HORZRES);
            vertRes = GetDeviceCaps(pd.hDC, VERTRES);
            horzSize = GetDeviceCaps(pd.hDC, HORZSIZE);
            vertSize = GetDeviceCaps(pd.hDC, VERTSIZE);
            DOCINFO di{10, name, nullptr};
            StartDoc(pd.hDC, &di);
            for (int p = 0; p < pages; ++p) {
                StartPage(pd.hDC);
                TextOut(pd.hDC, 100, 100, name, int(std::strlen(name)));
                EndPage(pd.hDC);
            }
            EndDoc(pd.hDC);
            DeleteDC(pd.hDC);
        }
        // Closed before the final read, so that the trace is complete with the job's own lines.
        w16::trace::close();
        return ReadAll(tracePath);
    }
    // Waits for job `id` in the queue's folder; its title, or "" when it never came.
    std::string WaitForJob(const std::string &queue, int id) {
        std::string title = jobsDir + "/" + queue + "/" + std::to_string(id) + ".title";
        // The job reaches the folder some time after EndDoc, so this looks every 50 ms up to 200
        // times, about ten seconds. The tests open the job's PDF only after this has returned.
        for (int i = 0; i < 200 && !std::filesystem::exists(title); ++i)
            std::this_thread::sleep_for(std::chrono::milliseconds(50));
        std::string t = ReadAll(title);
        if (!t.empty() && t.back() == '\n') t.pop_back();
        return t;
    }
    static int JobIdIn(const std::string &trace) {
        // The leading space keeps "print-job " from matching. The number starts five characters
        // on, so " job 17" gives 17; a trace without a job gives 0, which the tests take as
        // failure.
        size_t at = trace.find(" job ");
        return at == std::string::npos ? 0 : std::atoi(trace.c_str() + at + 5);
    }
    std::string jobsDir;
    PRINTDLG pd{};
    // Stays LB_ERR if the dialog never runs, so it cannot be mistaken for the first line.
    LRESULT selectedAtStart = LB_ERR;
    int horzRes = 0, vertRes = 0, horzSize = 0, vertSize = 0;
};

TEST_F(CupsPrint, TheDialogOffersTheServersDefaultFirstAndThePdfFileLast) {
    std::string trace = PrintThroughDialog("numbrook-test", "Worksheet", 2);
    std::vector<std::string> lines = TraceLines(trace, "dialog-line");
    // Three queues and the PDF file make four lines.
    ASSERT_EQ(lines.size(), 4u) << trace;
    EXPECT_NE(lines[0].find("\"numbrook-test\""), std::string::npos) << lines[0];
    EXPECT_NE(lines[3].find("\"PDF file\""), std::string::npos) << lines[3];
    EXPECT_EQ(selectedAtStart, 0) << "the default is proposed";
    EXPECT_GT(horzRes, 0);
    int id = JobIdIn(trace);
    ASSERT_GT(id, 0) << trace;
    EXPECT_NE(trace.find("print-job \"Worksheet\" pages 2 to \"numbrook-test\" job " + std::to_string(id)),
              std::string::npos)
        << trace;
    EXPECT_EQ(WaitForJob("numbrook-test", id), "Worksheet");
    std::string pdf = jobsDir + "/numbrook-test/" + std::to_string(id) + ".pdf";
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    // Page 2 is read so that the text is shown to reach the last page, not just the first.
    EXPECT_NE(PdfText(pdf, 2).find("Worksheet"), std::string::npos);
}

TEST_F(CupsPrint, TheNextDialogOffersThePrinterChosenBefore) {
    std::string first = PrintThroughDialog("numbrook-other", "Rexo 5", 1);
    int id = JobIdIn(first);
    ASSERT_GT(id, 0) << first;
    EXPECT_EQ(selectedAtStart, 0);
    std::string second = PrintThroughDialog("numbrook-other", "Rexo 1", 1);
    // Each dialog overwrites selectedAtStart, so this is the second dialog's value; 2 is the place
    // of numbrook-other in the list.
    EXPECT_EQ(selectedAtStart, 2) << "numbrook-other, chosen in the first dialog";
    int id2 = JobIdIn(second);
    ASSERT_GT(id2, 0) << second;
    EXPECT_EQ(WaitForJob("numbrook-other", id), "Rexo 5");
    EXPECT_EQ(WaitForJob("numbrook-other", id2), "Rexo 1");
    EXPECT_EQ(PdfInfo(jobsDir + "/numbrook-other/" + std::to_string(id) + ".pdf", "Pages"), "1");
}

TEST_F(CupsPrint, AQueuesPaperComesFromTheServer) {
    std::string trace = PrintThroughDialog("numbrook-letter", "Rexo 3", 1);
    // Letter less the driver's quarter-inch margins: the page of 2400 by 3150 at 300 dpi.
    EXPECT_EQ(horzRes, 2400);
    // Letter is 8.5 by 11 inches; a quarter inch off each side leaves 8 by 10.5, which at 300 dpi
    // is 2400 by 3150.
    EXPECT_EQ(vertRes, 3150);
    // The same area in millimetres: 8 inches are 203.2 and 10.5 inches are 266.7, rounded to 203
    // and 267.
    EXPECT_EQ(horzSize, 203);
    EXPECT_EQ(vertSize, 267);
    int id = JobIdIn(trace);
    ASSERT_GT(id, 0) << trace;
    EXPECT_EQ(WaitForJob("numbrook-letter", id), "Rexo 3");
    // The PDF page is the full sheet with its margins, at 72 points to the inch: 612 by 792.
    EXPECT_EQ(PdfInfo(jobsDir + "/numbrook-letter/" + std::to_string(id) + ".pdf", "Page size"),
              "612 x 792 pts (letter)");
}

// A landscape device mode on a queue: the queue's paper turned, and the job
// the server takes is that landscape page.
TEST_F(CupsPrint, ALandscapeDeviceModeTurnsTheQueuesPaper) {
    DEVMODE mode{};
    mode.dmSize = sizeof mode;
    // dmFields says which members count, so only the orientation is asked for and the paper
    // remains the queue's own.
    mode.dmFields = DM_ORIENTATION;
    mode.dmOrientation = DMORIENT_LANDSCAPE;
    // The context comes straight from the queue's name, so no dialog or script line is involved.
    HDC hdc = CreateDC("CUPS", "numbrook-letter", nullptr, &mode);
    ASSERT_NE(hdc, nullptr);
    // The portrait values of the same queue with width and height exchanged.
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 3150);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 2400);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 267);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTSIZE), 203);
    const std::string tracePath = testing::TempDir() + "cups_landscape.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    DOCINFO di{10, "Class Report", nullptr};
    StartDoc(hdc, &di);
    StartPage(hdc);
    TextOut(hdc, 100, 100, "Turned", 6);
    EndPage(hdc);
    EndDoc(hdc);
    DeleteDC(hdc);
    w16::trace::close();
    const std::string trace = ReadAll(tracePath);
    int id = JobIdIn(trace);
    ASSERT_GT(id, 0) << trace;
    EXPECT_EQ(WaitForJob("numbrook-letter", id), "Class Report");
    EXPECT_EQ(PdfInfo(jobsDir + "/numbrook-letter/" + std::to_string(id) + ".pdf", "Page size"),
              "792 x 612 pts (letter)");
}

TEST_F(CupsPrint, AJobTheServerRefusesIsReportedAsFailed) {
    // A queue that stops accepting jobs after the dialog: the job ends in failure.
    std::string trace;
    {
        // PD_RETURNDEFAULT gives a context for the default printer without showing a dialog, so no
        // clicks are queued.
        pd.Flags = PD_RETURNDC | PD_RETURNDEFAULT;
        ASSERT_TRUE(PrintDlg(&pd));
        // The queue is closed only after the context exists, so the refusal meets the job itself
        // and not the choice of printer.
        ASSERT_EQ(std::system("cupsreject numbrook-test"), 0);
        const std::string tracePath = testing::TempDir() + "cups_refused.trace";
        ASSERT_TRUE(w16::trace::open(tracePath));
        DOCINFO di{10, "Worksheet", nullptr};
        StartDoc(pd.hDC, &di);
        StartPage(pd.hDC);
        EndPage(pd.hDC);
        // The failure is reported at the end of the document, when the finished job is handed to
        // the server.
        EXPECT_EQ(EndDoc(pd.hDC), SP_ERROR);
        DeleteDC(pd.hDC);
        w16::trace::close();
        // The queue is shared with the other tests, so it is opened again before the trace is
        // checked.
        EXPECT_EQ(std::system("cupsaccept numbrook-test"), 0);
        trace = ReadAll(tracePath);
    }
    // Compared only up to the colon, so the wording of the reason after it is left free.
    EXPECT_NE(trace.find("print-job-failed \"Worksheet\" to \"numbrook-test\": "), std::string::npos) << trace;
}

} // namespace
