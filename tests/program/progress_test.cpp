// The progress report: its table checked against the expected texts drawn
// with the same text routines, for a student of the file and for the guest;
// and its screen, whose Print button waits again and whose menu icon leaves.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstring>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "draw_test_support.h"
#include "interact/focus.h"
#include "interact/iconbar.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "picture/rectutil.h"
#include "program_test.h"
#include "records/progress.h"
#include "records/studfile.h"

namespace {

using menutest::DuringWait;
using menutest::Pixels;
using menutest::Step;

const COLORREF kBoard = RGB(30, 90, 60);
const RECT kTable = {29, 35, 490, 308}; // rectangle 1 of the report's list

// Score pairs, correct then tried, of the eight activities in record order.
using Scores = std::vector<std::pair<int, int>>;

// Builds a record with pair i at results[2i] and results[2i + 1]: the second pair of kPlayed, {1,
// 3}, puts 1 in results[2] and 3 in results[3]. Activities without a pair stay 0/0 through the
// memset. The name has to fit the record's field with its terminating zero, and scores have to fit
// a byte.
STUDENTDATA Record(const char *name, const Scores &scores) {
    STUDENTDATA s;
    memset(&s, 0, sizeof s);
    strcpy(s.name, name);
    for (size_t i = 0; i < scores.size(); ++i) {
        s.results[2 * i] = static_cast<BYTE>(scores[i].first);
        s.results[2 * i + 1] = static_cast<BYTE>(scores[i].second);
    }
    return s;
}

// One line of the table as it should read.
struct Row {
    // Both numbers of `tried` are padded to two places, as in " 1/ 3"; `score` is empty when
    // nothing was tried.
    const char *name, *tried, *score;
};

// The table drawn from its expected texts: white bold small font, rows from
// 10 pixels below the table's top, columns 29-239, 239-344 and 344-449.
void DrawExpectedTable(HDC hdc, const char *heading0, const Row (&rows0)[4], const char *heading1,
                       const Row (&rows1)[4]) {
    SetBkMode(hdc, TRANSPARENT);
    SetFGColor(hdc, 15);
    SelectFont(hdc, sfont);
    TextFace(hdc, 700);
    // Measured after the bold small font is selected, since all row positions below are multiples
    // of this height.
    const int h = GetFontHeight(hdc, sfont);
    const int y0 = kTable.top + 10;
    // Boxes are exactly one text line high; the alignment places the text between the left and
    // right edges.
    auto put = [&](const char *text, int left, int right, int y, int alignment) {
        RECT r = {left, y, right, y + h};
        PrintToBox(hdc, text, &r, alignment);
    };
    // This heading has a box of its own, 199 to 384, which reaches 40 pixels past the right edge
    // of the column below it.
    put("Correct/Tried", 199, 384, y0, ALIGN_RIGHT);
    put("Score", 344, 449, y0, ALIGN_RIGHT);
    const char *headings[2] = {heading0, heading1};
    const Row *rows[2] = {rows0, rows1};
    for (int k = 0; k < 2; ++k) {
        // A block takes seven lines: heading, gap, four rows, gap. With h = 16 and y0 = 45 the
        // first heading is at 45 + 8 + 16 = 69 and its rows start at 45 + 8 + 48 = 101; the second
        // heading is at 181, seven lines below the first.
        put(headings[k], 29, 239, y0 + h / 2 + (1 + 7 * k) * h, ALIGN_CENTER);
        for (int j = 0; j < 4; ++j) {
            const int y = y0 + h / 2 + (3 + 7 * k + j) * h;
            put(rows[k][j].name, 29, 239, y, 0);
            put(rows[k][j].tried, 239, 344, y, ALIGN_RIGHT);
            put(rows[k][j].score, 344, 449, y, ALIGN_RIGHT);
        }
    }
    TextFace(hdc, 400);
}

Pixels CanvasPixels(const Canvas &c) { return menutest::ReadDC(c.hdc, 512, 384); }

class ProgressTableTest : public ProgramTest {
protected:
    void SetUp() override {
        // The fixture's constructor has already made the windows, so this normally returns at
        // once.
        StartProgramOnce();
        savedDir = w16::options().windowsDir;
        std::string pattern = std::string(TestWindowsDir()) + "/report-XXXXXX";
        std::vector<char> name(pattern.begin(), pattern.end());
        name.push_back('\0');
        ASSERT_NE(mkdtemp(name.data()), nullptr);
        dir = name.data();
        // Gives the test a student file of its own. The Windows directory is not among the globals
        // that ResetProgramState restores, so TearDown has to put it back.
        w16::options().windowsDir = dir;
        ::mkdir((dir + "/rexodata").c_str(), 0755);
        savedGuest = gStudent;
        savedStudent = studentNumber;
        // The tests call ShowProgress directly, without the screen around it, so the table's area
        // is set here.
        promptArea = kTable;
    }
    void TearDown() override {
        w16::options().windowsDir = savedDir;
        gStudent = savedGuest;
        studentNumber = savedStudent;
    }
    void WriteStudents(const std::vector<STUDENTDATA> &records) const {
        // Records lie back to back as raw bytes, so a record's place in the vector is its number
        // in the file. An earlier file is replaced.
        std::ofstream out(dir + "/rexodata/nbk.dat", std::ios::binary | std::ios::trunc);
        for (const STUDENTDATA &r : records) out.write(reinterpret_cast<const char *>(&r), sizeof r);
    }
    // The table as ShowProgress draws it and as it should read.
    void ExpectTable(const Row (&rows0)[4], const Row (&rows1)[4]) {
        SavedEngineGlobals engine;
        Canvas shown, expected;
        // Both canvases start from the same colour, so a differing pixel can come only from the
        // drawing itself.
        shown.Fill(kBoard);
        expected.Fill(kBoard);
        SetBkMode(shown.hdc, TRANSPARENT);
        ShowProgress(shown.hdc, 0);
        DrawExpectedTable(expected.hdc, "Number Match", rows0, "Basic Facts", rows1);
        const Pixels a = CanvasPixels(shown), b = CanvasPixels(expected);
        const RECT diff = menutest::Difference(a, b);
        EXPECT_TRUE(IsRectEmpty(&diff)) << "the tables differ in " << diff.left << ", " << diff.top << ", "
                                        << diff.right << ", " << diff.bottom;
        EXPECT_FALSE(a == CanvasPixels(Canvas())) << "nothing was drawn";
    }
    std::string savedDir, dir;
    STUDENTDATA savedGuest;
    int savedStudent;
};

// Chosen to cover the cases of the score column: a full score, a fraction cut down and not rounded
// (2 of 3 is 66%), tries without a success (0%), and no tries at all (blank).
const Scores kPlayed = {{9, 9}, {1, 3}, {12, 12}, {0, 0}, {2, 3}, {0, 5}, {7, 10}, {0, 0}};
const Row kPlayedRows0[4] = {{"Numbers to Objects", " 9/ 9", "100%"},
                             {"Objects to Numbers", " 1/ 3", "33%"},
                             {"Odd 'n Even", "12/12", "100%"},
                             {"Fractions", " 0/ 0", ""}};
const Row kPlayedRows1[4] = {{"Addition Facts", " 2/ 3", "66%"},
                             {"Subtraction Facts", " 0/ 5", "0%"},
                             {"Times Tables", " 7/10", "70%"},
                             {"Division Facts", " 0/ 0", ""}};
const Row kNeverRows0[4] = {{"Numbers to Objects", " 0/ 0", ""},
                            {"Objects to Numbers", " 0/ 0", ""},
                            {"Odd 'n Even", " 0/ 0", ""},
                            {"Fractions", " 0/ 0", ""}};
const Row kNeverRows1[4] = {{"Addition Facts", " 0/ 0", ""},
                            {"Subtraction Facts", " 0/ 0", ""},
                            {"Times Tables", " 0/ 0", ""},
                            {"Division Facts", " 0/ 0", ""}};

TEST_F(ProgressTableTest, AStudentOfTheFileShowsHisOwnRecord) {
    // the neighbours' pairs would show in any other row or record
    WriteStudents({Record("Ann", Scores(8, {3, 4})), Record("Ben", kPlayed), Record("Cy", Scores(8, {5, 6}))});
    // The guest gets 1/1 throughout, which would show if the table read gStudent in place of the
    // file.
    gStudent = Record("", Scores(8, {1, 1}));
    // Records count from 0, so 1 is Ben, with a neighbour on either side.
    studentNumber = 1;
    ExpectTable(kPlayedRows0, kPlayedRows1);
}

TEST_F(ProgressTableTest, TheGuestShowsThePairsOfThisRun) {
    WriteStudents({Record("Ann", Scores(8, {3, 4}))});
    // With -1 the pairs come from gStudent; Ann's 3/4 would show if the file were read.
    studentNumber = -1;
    gStudent = Record("", kPlayed);
    ExpectTable(kPlayedRows0, kPlayedRows1);
    memset(&gStudent, 0, sizeof gStudent);
    ExpectTable(kNeverRows0, kNeverRows1);
}

TEST_F(ProgressTableTest, AStudentWhoNeverPlayedAndAMissingFileShowNoScores) {
    WriteStudents({Record("Ann", Scores(8, {3, 4})), Record("Dot", {})});
    // Record 1 is Dot, whose pairs are all zero.
    studentNumber = 1;
    ExpectTable(kNeverRows0, kNeverRows1);
    ::remove((dir + "/rexodata/nbk.dat").c_str());
    // Without the file the same student number gives the same empty table, not an error.
    ExpectTable(kNeverRows0, kNeverRows1);
}

TEST_F(ProgressTableTest, TheTableLeavesTheTextStateAsItFoundIt) {
    SavedEngineGlobals engine;
    Canvas c;
    // Font and colour both differ from the table's own small font and colour 15, so the checks
    // below can tell what was put back: the colour is, the font is not.
    SelectFont(c.hdc, mfont);
    SetFGColor(c.hdc, 4);
    ShowProgress(c.hdc, 0);
    EXPECT_EQ(GetFGColor(), 4);
    EXPECT_EQ(GetFontNum(), sfont) << "the table's font stays selected, in its normal face";
}

// The screen itself, over a board of coloured squares.
class ProgressScreenTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        pictures = std::make_unique<menutest::TestPictures>();
        // The icons come from the program's real data folder and are handed to the test pictures
        // under the same name.
        std::ifstream in(std::string(NUMBROOK_DATA_DIR) + "/NbkPak/ICONS.PCX", std::ios::binary);
        pictures->Put("ICONS.PCX", pcxtest::Bytes(std::istreambuf_iterator<char>(in), {}));
        savedStudent = studentNumber;
        // Shows the report for the guest, so no student file is needed.
        studentNumber = -1;
    }
    void TearDown() override {
        studentNumber = savedStudent;
        pictures.reset();
    }
    std::unique_ptr<menutest::TestPictures> pictures;
    int savedStudent;
};

// The Print plate as the report should draw it: a plate with "Print" in a
// new context's own font, centred both ways.
Pixels ExpectedPrintPlate(const RECT &plate) {
    Canvas c;
    // Callers compare just the plate's rectangle, so this colour matters only where the plate
    // would fail to cover it.
    c.Fill(RGB(1, 2, 3));
    DrawBeveledRectangle(c.hdc, &plate);
    SetBkMode(c.hdc, TRANSPARENT);
    PrintToBox(c.hdc, "Print", &plate, ALIGN_CENTER | ALIGN_VCENTER);
    return CanvasPixels(c);
}

// Right and bottom edges are exclusive, as in other Windows rectangles.
bool SameIn(const Pixels &a, const Pixels &b, const RECT &r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// A click in the middle of a rectangle the screen fills once it is drawn.
std::function<void()> ClickOn(const RECT *r) {
    // Keeps the pointer and not a copy: the steps are built before the report runs, and the
    // rectangle is read when the step comes up.
    return [r] { QueueScript({menutest::AtCentre("click", *r)}); };
}

// The print dialog is the active window (its caption "Print").
bool PrintDialogShown() {
    // A longer caption is cut to 15 characters and still cannot equal "Print"; a window without a
    // caption gives 0 and so false.
    char title[16] = {};
    return GetWindowText(GetActiveWindow(), title, sizeof title) > 0 && std::string(title) == "Print";
}

TEST_F(ProgressScreenTest, PrintWaitsAgainAndTheMenuIconLeaves) {
    // Both window pictures are taken after a move to this same point, so the pointer's place
    // cannot make them differ.
    const std::string neutral = menutest::At("move", 250, 200);
    Pixels first;
    // The steps have to be set up before DoProgressReport, which returns only once the screen is
    // left; they act and check during its waits.
    DuringWait steps({
        Step({neutral}, {},
             [&] {
                 first = menutest::WindowPixels();
                 EXPECT_EQ(gWindowHandler, WaitContinueHandler);
                 // Stops this lambda if the count is wrong, before entries 1 and 2 are read; the
                 // list is used from index 1.
                 ASSERT_EQ(nFocus, 2);
                 EXPECT_EQ(focusList[1], 4 | 0x1200) << "Print";
                 EXPECT_EQ(focusList[2], 5 | 0x1200) << "the menu icon";
                 // The exit button is given as an index into focusList, here the menu icon's.
                 EXPECT_EQ(gExitButton, 2);
                 EXPECT_TRUE(first == menutest::OffScreenPixels()) << "the page is kept for repaints";
                 EXPECT_TRUE(SameIn(first, ExpectedPrintPlate(problemPoint), problemPoint));
                 EXPECT_NE(IconPicData.hPicBitmap, nullptr);
             }),
        Step({}, ClickOn(&problemPoint), [&] { EXPECT_TRUE(PrintDialogShown()) << "Print opens the print dialog"; }),
        Step({"key ESCAPE"}, {}, [&] { EXPECT_EQ(gWindowHandler, WaitContinueHandler) << "Print waits again"; }),
        Step({neutral}, {},
             [&] { EXPECT_TRUE(first == menutest::WindowPixels()) << "the screen is as it was before Print"; }),
        Step({"key RETURN"}, {}, [&] { EXPECT_TRUE(PrintDialogShown()) << "Enter is Print"; }),
        Step({"key ESCAPE"}, {}, [&] { EXPECT_EQ(gWindowHandler, WaitContinueHandler); }),
        Step({}, ClickOn(&mnuRect)),
    });
    DoProgressReport();
    EXPECT_TRUE(steps.Finished());
    // The icons were loaded while the screen was up; leaving has to release them and clear the
    // handlers, so that nothing of the report is called afterwards.
    EXPECT_EQ(IconPicData.hPicBitmap, nullptr);
    EXPECT_EQ(gUpdateProc, nullptr);
    EXPECT_EQ(gWindowHandler, nullptr);
}

TEST_F(ProgressScreenTest, EscapeLeaves) {
    // Escape goes to the report itself here; in the test above it went to the print dialog and
    // closed just that.
    DuringWait steps({Step({"key ESCAPE"})});
    DoProgressReport();
    EXPECT_TRUE(steps.Finished());
}

} // namespace
