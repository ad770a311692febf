// Printed worksheets, the printed report and the colouring pictures, read
// back from the PDF files of the print folder.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <regex>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "pcx_test_files.h"
#include "picture/pictutil.h"
#include "platform_test_support.h"
#include "print/classprt.h"
#include "print/wksheet.h"
#include "print_test_support.h"
#include "program_test.h"
#include "records/studfile.h"
#include "shell/globals.h"

namespace {

using printtest::Gray;
using printtest::Word;

const double kA4Width = 595.28, kA4Height = 841.89; // points
const double kLetterWidth = 612, kLetterHeight = 792;

// The paper of the jobs printed while it lives, the locale's: A4 as the C
// locale has it, or US letter from a locale compiled into the scratch folder.
class LocalePaper {
public:
    explicit LocalePaper(bool letter) {
        if (const char *all = std::getenv("LC_ALL")) savedAll_ = all;
        unsetenv("LC_ALL"); // it would win over LC_PAPER
        if (letter) {
            static const std::string dir = std::string(TestWindowsDir()) + "/locale";
            std::filesystem::create_directories(dir);
            if (!std::filesystem::exists(dir + "/en_US.UTF-8"))
                printtest::Run("localedef -i en_US -f UTF-8 " + dir + "/en_US.UTF-8 2>&1");
            setenv("LOCPATH", dir.c_str(), 1);
        }
        setenv("LC_PAPER", letter ? "en_US.UTF-8" : "C", 1);
    }
    ~LocalePaper() {
        unsetenv("LC_PAPER");
        unsetenv("LOCPATH");
        if (!savedAll_.empty()) setenv("LC_ALL", savedAll_.c_str(), 1);
    }

private:
    std::string savedAll_;
};

class PrintedPages : public ProgramTest {
protected:
    void SetUp() override {
        StartProgramOnce();
        studentNumber = -1;
    }
    void TearDown() override {
        ClearScript();
        std::memset(&gStudent, 0, sizeof gStudent);
        studentNumber = -1;
    }
    LocalePaper a4{false};
};

// Runs of blanks made one, as the text tools show them.
std::string OneBlankApart(const std::string &s) { return std::regex_replace(s, std::regex(" {2,}"), " "); }

bool IsNumber(const std::string &s) { return std::regex_match(s, std::regex(R"(\d+)")); }

std::string Trimmed(const std::string &s) {
    const size_t a = s.find_first_not_of(" \f");
    if (a == std::string::npos) return "";
    return s.substr(a, s.find_last_not_of(" \f") - a + 1);
}

// The lines of a page that hold only numbers and operators: the problems.
std::vector<std::vector<Word>> ProblemLines(const std::vector<Word> &page) {
    std::vector<std::vector<Word>> lines;
    for (const auto &line : printtest::Lines(page)) {
        bool problem = true;
        for (const Word &w : line)
            problem = problem && (IsNumber(w.text) || w.text == "+" || w.text == "-" || w.text == "x");
        if (problem) lines.push_back(line);
    }
    return lines;
}

std::vector<std::string> Numbers(const int *values, int first) {
    std::vector<std::string> texts;
    for (int k = first; k < first + 6; ++k) texts.push_back(std::to_string(values[k]));
    return texts;
}

// What each printed row of problems reads, for the problem set now held.
std::vector<std::vector<std::string>> ExpectedRows(int module, bool answers) {
    static const char *const ops[3] = {"+", "-", "x"};
    std::vector<std::vector<std::string>> rows;
    for (int row = 0; row < 4; ++row) {
        const int first = row * 6;
        if (module == 3) {
            if (answers) rows.push_back(Numbers(number3, first));
            std::vector<std::string> line;
            for (int k = first; k < first + 6; ++k) {
                line.push_back(std::to_string(number2[k]));
                line.push_back(std::to_string(number1[k]));
            }
            rows.push_back(line);
        } else {
            rows.push_back(Numbers(number1, first));
            std::vector<std::string> line;
            for (int k = first; k < first + 6; ++k) {
                line.push_back(ops[module]);
                line.push_back(std::to_string(number2[k]));
            }
            rows.push_back(line);
            if (answers) rows.push_back(Numbers(number3, first));
        }
    }
    return rows;
}

struct SheetCase {
    int module, level;
    const char *title, *instruction;
};

const SheetCase kSheets[] = {
    {0, 0, "Addition Facts with  Addends 1 - 5", "Add:"},
    {1, 2, "Subtraction Facts with  Differences 5 - 9", "Subtract:"},
    {2, 3, "Multiplication Facts with  Factors 1 - 9", "Mulitpy:"},
    {3, 1, "Division Facts with  Quotients 3 - 7", "Divide:"},
    {3, 3, "Division Facts with  Quotients 1 - 9", "Divide:"},
};

TEST_F(PrintedPages, AWorksheetAndItsAnswerSheetHoldTheSameProblems) {
    for (const SheetCase &c : kSheets) {
        SCOPED_TRACE(c.title);
        srand(unsigned(100 + c.module * 4 + c.level));
        const std::string pdf = printtest::PrintToFile([&] { PrintWorksheet1(c.module, c.level); });
        ASSERT_FALSE(pdf.empty());
        const printtest::PdfInfo info = printtest::Info(pdf);
        EXPECT_EQ(info.pages, 2);
        EXPECT_EQ(info.title, "Worksheet");
        EXPECT_NEAR(info.width, kA4Width, 0.5);
        EXPECT_NEAR(info.height, kA4Height, 0.5);

        // The title exactly, then Name and Date on the worksheet only.
        const std::vector<std::string> sheet = printtest::LayoutLines(pdf, 1);
        const std::vector<std::string> answers = printtest::LayoutLines(pdf, 2);
        ASSERT_FALSE(sheet.empty());
        ASSERT_FALSE(answers.empty());
        EXPECT_EQ(Trimmed(sheet[0]), OneBlankApart(std::string("Worksheet for: ") + c.title));
        EXPECT_EQ(Trimmed(answers[0]), OneBlankApart(std::string("Answer sheet for: ") + c.title));

        const auto pages = printtest::Words(pdf);
        ASSERT_EQ(pages.size(), 2u);
        const auto sheetLines = printtest::Lines(pages[0]);
        ASSERT_GE(sheetLines.size(), 3u);
        // The text tools show one blank where the title has two: they are
        // seen in the space between the words instead.
        for (const auto &page : pages) {
            const auto title = printtest::Lines(page).front();
            size_t with = 1;
            while (with + 1 < title.size() && title[with].text != "with") ++with;
            ASSERT_LT(with + 1, title.size());
            const double oneBlank = title[with].xMin - title[with - 1].xMax;  // "Facts with"
            const double twoBlanks = title[with + 1].xMin - title[with].xMax; // "with  Addends"
            EXPECT_NEAR(twoBlanks / oneBlank, 2, 0.25);
        }
        EXPECT_EQ(printtest::Texts(sheetLines[1]), (std::vector<std::string>{"Name:", "Date:"}));
        EXPECT_EQ(printtest::Texts(sheetLines[2]), std::vector<std::string>{c.instruction});
        for (const Word &w : pages[1]) EXPECT_TRUE(w.text != "Name:" && w.text != "Date:" && w.text != c.instruction);

        // 24 problems, in the same order on both pages, all in the upper half.
        for (int page = 0; page < 2; ++page) {
            const auto lines = ProblemLines(pages[size_t(page)]);
            const auto expected = ExpectedRows(c.module, page == 1);
            ASSERT_EQ(lines.size(), expected.size()) << "page " << page + 1;
            for (size_t i = 0; i < lines.size(); ++i) {
                EXPECT_EQ(printtest::Texts(lines[i]), expected[i]) << "page " << page + 1 << " line " << i;
                for (const Word &w : lines[i]) EXPECT_LT(w.yMax, info.height / 2);
            }
        }
    }
}

// The answers printed are the results of the problems printed.
TEST_F(PrintedPages, EveryAnswerIsRight) {
    for (int module = 0; module < 4; ++module) {
        srand(unsigned(7 + module));
        const std::string pdf = printtest::PrintToFile([&] { PrintWorksheet1(module, 3); });
        const auto pages = printtest::Words(pdf);
        ASSERT_EQ(pages.size(), 2u);
        const auto lines = ProblemLines(pages[1]);
        const size_t perRow = module == 3 ? 2 : 3;
        ASSERT_EQ(lines.size(), 4 * perRow);
        for (size_t row = 0; row < 4; ++row)
            for (size_t col = 0; col < 6; ++col) {
                const auto &first = lines[row * perRow];
                const auto &second = lines[row * perRow + 1];
                if (module == 3) { // the quotient above divisor and dividend
                    const int quotient = std::stoi(first.at(col).text);
                    EXPECT_EQ(std::stoi(second.at(2 * col + 1).text), std::stoi(second.at(2 * col).text) * quotient);
                    continue;
                }
                const int a = std::stoi(first.at(col).text);
                const int b = std::stoi(second.at(2 * col + 1).text);
                const int answer = std::stoi(lines[row * perRow + 2].at(col).text);
                const int want = module == 0 ? a + b : module == 1 ? a - b : a * b;
                EXPECT_EQ(answer, want) << "module " << module << " row " << row << " column " << col;
            }
    }
}

// The values in order, each within 3 of the one kept before it dropped: the
// rows or columns the runs stand in.
std::vector<int> DistinctValues(std::vector<int> values) {
    std::sort(values.begin(), values.end());
    std::vector<int> distinct;
    for (int v : values)
        if (distinct.empty() || v - distinct.back() > 3) distinct.push_back(v);
    return distinct;
}

TEST_F(PrintedPages, TheDoubleRuleAndTheAnswerRules) {
    srand(3);
    const std::string pdf = printtest::PrintToFile([] { PrintWorksheet1(0, 1); });
    for (int page = 1; page <= 2; ++page) {
        SCOPED_TRACE("page " + std::to_string(page));
        const Gray g = printtest::Render(pdf, page);
        ASSERT_GT(g.width, 0);

        // Across the page: the double rule, two lines 2 screen pixels apart.
        const auto across = printtest::MergeThickLines(printtest::DarkRuns(g, g.width * 8 / 10));
        ASSERT_EQ(across.size(), 2u);
        EXPECT_NEAR(across[1].y - across[0].y, 2 * 300 / 96, 1);

        // Below it, one answer rule a problem: 4 rows of 6, all as long.
        std::vector<printtest::Run1> rules;
        for (const auto &r : printtest::MergeThickLines(printtest::DarkRuns(g, 40)))
            if (r.y > across[1].y && r.length() < g.width / 8) rules.push_back(r);
        ASSERT_EQ(rules.size(), 24u);
        std::vector<int> ys, xs;
        for (const auto &r : rules) {
            ys.push_back(r.y);
            xs.push_back(r.x0);
            EXPECT_NEAR(r.length(), rules[0].length(), 2);
            EXPECT_LT(r.y, g.height / 2);
        }
        EXPECT_EQ(DistinctValues(ys).size(), 4u);
        EXPECT_EQ(DistinctValues(xs).size(), 6u);

        // On the worksheet the name and date rules, left and right of the middle.
        std::vector<printtest::Run1> fields;
        for (const auto &r : printtest::MergeThickLines(printtest::DarkRuns(g, g.width / 8)))
            if (r.y < across[0].y && r.length() < g.width / 2) fields.push_back(r);
        if (page == 2) {
            EXPECT_TRUE(fields.empty());
            continue;
        }
        ASSERT_EQ(fields.size(), 2u);
        EXPECT_EQ(fields[0].y, fields[1].y);
        const auto &name = fields[0].x0 < fields[1].x0 ? fields[0] : fields[1];
        const auto &date = fields[0].x0 < fields[1].x0 ? fields[1] : fields[0];
        EXPECT_LT(name.x1, g.width / 2);
        EXPECT_GT(date.x0, g.width / 2);
    }
}

// Each division's bar over the dividend, with the bracket below its left end
// bulging to the right, towards the dividend.
TEST_F(PrintedPages, TheDivisionBracketBulgesRight) {
    srand(4);
    const std::string pdf = printtest::PrintToFile([] { PrintWorksheet1(3, 3); });
    const Gray g = printtest::Render(pdf, 1);
    ASSERT_GT(g.width, 0);
    const auto across = printtest::MergeThickLines(printtest::DarkRuns(g, g.width * 8 / 10));
    ASSERT_EQ(across.size(), 2u);
    std::vector<printtest::Run1> bars;
    for (const auto &r : printtest::MergeThickLines(printtest::DarkRuns(g, 30)))
        if (r.y > across[1].y && r.length() < g.width / 12) bars.push_back(r);
    ASSERT_EQ(bars.size(), 24u);
    for (const auto &bar : bars) {
        const int d = (bar.length() - 7) / 2; // the bar is 2 digits and 7 pixels long
        const int dividendLeft = bar.x0 + 5;
        // Between the divisor and the dividend only the bracket is drawn.
        const int left = dividendLeft - d + 3, right = dividendLeft - 1;
        auto leftmost = [&](int y) {
            for (int x = left; x <= right; ++x)
                if (g.dark(x, y)) return x;
            return -1;
        };
        int bottom = bar.y + 3;
        while (bottom < bar.y + 4 * d && leftmost(bottom + 1) >= 0) ++bottom;
        const int height = bottom - bar.y;
        ASSERT_GT(height, d) << "no bracket under the bar at " << bar.x0 << ", " << bar.y;
        const int middle = leftmost(bar.y + height / 2);
        const int low = leftmost(bottom - 1);
        EXPECT_GT(middle, (left + right) / 2) << "at " << bar.x0 << ", " << bar.y;
        EXPECT_GT(middle - low, d / 4) << "at " << bar.x0 << ", " << bar.y;
    }
}

// The report of a record: the title, the name line, the rule, the headings
// and the eight activities.
std::vector<std::string> ReportLines(const std::string &pdf) {
    std::vector<std::string> lines;
    for (const std::string &line : printtest::LayoutLines(pdf, 1))
        if (!Trimmed(line).empty()) lines.push_back(line);
    return lines;
}

TEST_F(PrintedPages, TheGuestsReport) {
    gStudent.results[0] = 3; // Numbers to Objects 3 of 4
    gStudent.results[1] = 4;
    gStudent.results[10] = 12; // Subtraction Facts 12 of 12
    gStudent.results[11] = 12;
    gStudent.results[14] = 1; // Division Facts 1 of 3
    gStudent.results[15] = 3;
    const std::string pdf = printtest::PrintToFile([] { PrintWorksheet1(-1, -1); });
    const printtest::PdfInfo info = printtest::Info(pdf);
    EXPECT_EQ(info.pages, 1);
    EXPECT_EQ(info.title, "Worksheet");

    const std::vector<std::string> lines = ReportLines(pdf);
    const std::vector<std::string> want = {
        "Progress Report for Numbrook",
        "Correct/Tried Score",
        "Number Match",
        "Numbers to Objects 3/ 4 75%",
        "Objects to Numbers 0/ 0",
        "Odd 'n Even 0/ 0",
        "Fractions 0/ 0",
        "Basic Facts",
        "Addition Facts 0/ 0",
        "Subtraction Facts 12/12 100%",
        "Times Tables 0/ 0",
        "Division Facts 1/ 3 33%",
    };
    ASSERT_EQ(lines.size(), want.size());
    for (size_t i = 0; i < want.size(); ++i) EXPECT_EQ(OneBlankApart(Trimmed(lines[i])), want[i]);
    // The blank before a one-digit count stays.
    EXPECT_NE(lines[4].find(" 0/ 0"), std::string::npos) << lines[4];

    // The title, an empty name line, then the rule, above the headings.
    const Gray g = printtest::Render(pdf, 1);
    const auto pages = printtest::Words(pdf);
    ASSERT_EQ(pages.size(), 1u);
    const auto wordLines = printtest::Lines(pages[0]);
    const double toPixels = 300.0 / 72;
    const Word &title = wordLines[0].front();
    const Word &heading = wordLines[1].front();
    const auto rules = printtest::MergeThickLines(printtest::DarkRuns(g, g.width * 8 / 10));
    ASSERT_EQ(rules.size(), 1u);
    const double lineHeight = title.yMax - title.yMin;
    EXPECT_GT(rules[0].y, (title.yMax + lineHeight) * toPixels);
    EXPECT_LT(rules[0].y, heading.yMin * toPixels);
    // The title centred on the page.
    EXPECT_NEAR((wordLines[0].front().xMin + wordLines[0].back().xMax) / 2, info.width / 2, 2);
}

TEST_F(PrintedPages, AStudentsReportNamesTheStudent) {
    STUDENTDATA ann = {};
    std::strcpy(ann.name, "Ann");
    std::strcpy(ann.lastName, "Lee");
    ann.results[4] = 9; // Odd 'n Even 9 of 9
    ann.results[5] = 9;
    const std::string folder = std::string(TestWindowsDir()) + "/rexodata";
    std::filesystem::create_directories(folder);
    std::ofstream(folder + "/nbk.dat", std::ios::binary | std::ios::trunc).close();
    ASSERT_TRUE(WriteStudentRecord(0, &ann));
    studentNumber = 0;
    const std::string pdf = printtest::PrintToFile([] { PrintWorksheet1(-1, -1); });
    const std::vector<std::string> lines = ReportLines(pdf);
    ASSERT_GE(lines.size(), 6u);
    EXPECT_EQ(Trimmed(lines[1]), "Ann Lee");
    EXPECT_EQ(OneBlankApart(Trimmed(lines[6])), "Odd 'n Even 9/ 9 100%");
    std::filesystem::remove(folder + "/nbk.dat");
}

// A picture of 60 by 40 pixels: a black frame one pixel wide around white
// and black squares of 5 pixels.
pcxtest::Bytes FramedSquares() {
    const int w = 60, h = 40;
    pcxtest::Bytes pixels(size_t(w * h), 1);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x)
            if (x == 0 || y == 0 || x == w - 1 || y == h - 1 || (x / 5 + y / 5) % 2) pixels[size_t(y * w + x)] = 0;
    return pcxtest::Picture1(w, h, pixels);
}

// The bounds of the dark pixels: left, top, right, bottom (exclusive).
RECT DarkBounds(const Gray &g) {
    RECT r = {g.width, g.height, 0, 0};
    for (int y = 0; y < g.height; ++y)
        for (int x = 0; x < g.width; ++x)
            if (g.dark(x, y)) {
                r.left = std::min<int>(r.left, x);
                r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1);
                r.bottom = std::max<int>(r.bottom, y + 1);
            }
    return r;
}

TEST_F(PrintedPages, AColouringPictureFillsTheMiddleOfTheLetterPage) {
    pcxtest::ScratchDataDir data;
    data.Put("REXO5.PCX", FramedSquares());
    LocalePaper letter(true);
    EnableWindow(theWindow, FALSE);
    for (int which = 1; which <= 5; ++which) {
        SCOPED_TRACE("picture " + std::to_string(which));
        const std::string pdf = printtest::PrintToFile([&] { PrintRexoPic(which); });
        const printtest::PdfInfo info = printtest::Info(pdf);
        EXPECT_EQ(info.title, "Rexo " + std::to_string(which));
        EXPECT_EQ(info.pages, 1);
        EXPECT_NEAR(info.width, kLetterWidth, 0.5);
        EXPECT_NEAR(info.height, kLetterHeight, 0.5);
        EXPECT_TRUE(IsWindowEnabled(theWindow));
        EXPECT_EQ(GetFocus(), theWindow);
        EXPECT_EQ(cardPicData.hPicBitmap, HBITMAP(0));
        const Gray g = printtest::Render(pdf, 1);
        ASSERT_EQ(g.width, 2550);
        ASSERT_EQ(g.height, 3300);
        const RECT dark = DarkBounds(g);
        if (which < 5) { // no such file here: a blank page
            EXPECT_TRUE(dark.right == 0) << dark.left << ", " << dark.top;
            continue;
        }
        // The printable area is 2400 by 3150 pixels a quarter inch in from
        // the paper's edges; the picture covers (300, 393) size 1800 by 2364.
        const int margin = 75;
        EXPECT_NEAR(dark.left, margin + 300, 1);
        EXPECT_NEAR(dark.top, margin + 393, 1);
        EXPECT_NEAR(dark.right - dark.left, 1800, 1);
        EXPECT_NEAR(dark.bottom - dark.top, 2364, 1);
        // Sharp edges: each picture pixel a block of 30 by 59.1 page pixels,
        // with at most one grey pixel where two blocks meet.
        const int y = margin + 393 + 2364 * 7 / 40 + 20; // in the eighth row of picture pixels
        int grey = 0;
        for (int x = dark.left; x < dark.right; ++x) grey += g.at(x, y) > 40 && g.at(x, y) < 215;
        EXPECT_LE(grey, 12 + 2) << "grey pixels along a row crossing 12 squares";
        EXPECT_LT(g.at(margin + 300 + 15, y), 40);           // in the frame
        EXPECT_GT(g.at(margin + 300 + 30 * 7 + 15, y), 215); // in a white square
    }
}

// The device named by a dialog record's names block.
std::string DeviceName(HGLOBAL names) {
    if (!names) return "";
    const char *base = static_cast<const char *>(GlobalLock(names));
    if (!base) return "";
    WORD offset = 0;
    std::memcpy(&offset, base + sizeof(WORD), sizeof offset); // wDeviceOffset
    std::string name = base + offset;
    GlobalUnlock(names);
    return name;
}

// The record of the run hands the printer of one dialog to the next.
std::string gOfferedPrinter;
void SeeOfferedPrinter(HWND, UINT, UINT, DWORD) {
    char title[16] = "";
    GetWindowText(GetActiveWindow(), title, sizeof title);
    if (std::strcmp(title, "Print") == 0 && gOfferedPrinter.empty()) gOfferedPrinter = DeviceName(pdlg.hDevNames);
}

TEST_F(PrintedPages, TheNextDialogIsOfferedThePrinterOfTheLast) {
    printtest::PrintToFile([] { PrintWorksheet1(0, 0); });
    EXPECT_EQ(DeviceName(pdlg.hDevNames), "PDF file");
    ASSERT_NE(pdlg.hDevMode, HGLOBAL(0));
    gOfferedPrinter.clear();
    const UINT timer = SetTimer(NULL, 0, 5, SeeOfferedPrinter);
    printtest::PrintToFile([] { PrintRexoPic(1); }, {"wait 20", "key RETURN"});
    KillTimer(NULL, timer);
    EXPECT_EQ(gOfferedPrinter, "PDF file");
}

// The class report asks the printer for landscape pages; a worksheet printed
// after it in the same run is on portrait pages, as before.
TEST_F(PrintedPages, TheClassReportIsLandscapeAndTheNextWorksheetPortrait) {
    const std::string saved = w16::options().windowsDir;
    const std::string dir = NewWindowsDir("class-print");
    ASSERT_FALSE(dir.empty());
    std::filesystem::create_directories(dir + "/rexodata");
    STUDENTDATA ann{};
    std::strcpy(ann.name, "Ann");
    std::strcpy(ann.lastName, "Lee");
    std::ofstream(dir + "/rexodata/nbk.dat", std::ios::binary).write(reinterpret_cast<const char *>(&ann), sizeof ann);
    w16::options().windowsDir = dir;
    const std::string report = printtest::PrintToFile([] { PrintClassReport(); });
    w16::options().windowsDir = saved;
    const std::string sheet = printtest::PrintToFile([] { PrintWorksheet1(0, 0); });
    const printtest::PdfInfo turned = printtest::Info(report), upright = printtest::Info(sheet);
    EXPECT_EQ(turned.title, "Class Report");
    EXPECT_NEAR(turned.width, kA4Height, 0.01);
    EXPECT_NEAR(turned.height, kA4Width, 0.01);
    EXPECT_NEAR(upright.width, kA4Width, 0.01);
    EXPECT_NEAR(upright.height, kA4Height, 0.01);
}

} // namespace
