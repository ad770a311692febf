// The worksheets' problems, the printer's scaling and font, and the job
// frame's record, without reading what a printer drew.
#include <gtest/gtest.h>

#include <cstdlib>
#include <cstring>
#include <set>
#include <string>
#include <utility>

#include "menu_test_support.h"
#include "picture/pictutil.h"
#include "platform_test_support.h"
#include "print/wksheet.h"
#include "print_test_support.h"
#include "program_test.h"
#include "shell/globals.h"

namespace {

struct RangeCase {
    int oper, level;
    int lo, hi;
};

// Every operation with every range: the problems' ordered pairs are distinct,
// lie in the range, and the third number is the result.
using ProblemGeneration = ProgramTest;

// Each of the 16 kinds of sheet is drawn with three seeds. For addition and multiplication the
// drawn pair is the first two numbers; for subtraction and division it is the second number and
// the result, and the first follows from them: with 3 to 7, the pair 4 and 6 gives 10 - 4 = 6 or
// 24 / 4 = 6.
TEST_F(ProblemGeneration, DistinctOrderedPairsOfTheRangeWithTheirResults) {
    const int bounds[4][2] = {{1, 5}, {3, 7}, {5, 9}, {1, 9}};
    for (int oper = 0; oper < 4; ++oper)
        for (int level = 0; level < 4; ++level)
            for (unsigned seed : {1u, 77u, 2024u}) {
                srand(seed);
                // The level comes first here, the other way round from PrintWorksheet1.
                GenerateProblems(level, oper);
                ASSERT_EQ(nProblems, 24);
                ASSERT_EQ(columnWidth, 6);
                const int lo = bounds[level][0], hi = bounds[level][1];
                std::set<std::pair<int, int>> pairs;
                for (int k = 0; k < nProblems; ++k) {
                    const int a = number1[k], b = number2[k], c = number3[k];
                    int i = a, j = b; // the pair drawn from the range
                    switch (oper) {
                    case 0: EXPECT_EQ(a + b, c); break;
                    case 1:
                        EXPECT_EQ(a - b, c);
                        i = b;
                        j = c;
                        break;
                    case 2: EXPECT_EQ(a * b, c); break;
                    case 3:
                        EXPECT_EQ(a, b * c);
                        i = b;
                        j = c;
                        break;
                    }
                    EXPECT_TRUE(i >= lo && i <= hi && j >= lo && j <= hi)
                        << "oper " << oper << " level " << level << ": " << a << ", " << b << ", " << c;
                    pairs.insert({i, j});
                }
                // 3, 4 and 4, 3 count as two pairs, while a repeated one leaves the set short of
                // 24. A range of five values has just 25 ordered pairs, so such a sheet uses all
                // but one of them.
                EXPECT_EQ(pairs.size(), 24u) << "oper " << oper << " level " << level << " seed " << seed;
            }
}

// The cases the worksheets are known by, each over many seeds.
TEST_F(ProblemGeneration, TheNumbersOfTheNamedSheets) {
    // Gathered over 200 sheets, since a single one leaves out pairs of its range and may miss the
    // extremes checked at the end.
    std::set<int> sums, minuends, dividends, divisors, quotients;
    std::set<std::pair<int, int>> additionPairs;
    for (unsigned seed = 1; seed <= 200; ++seed) {
        srand(seed);
        GenerateProblems(0, 0); // addition 1-5
        for (int k = 0; k < 24; ++k) {
            sums.insert(number3[k]);
            additionPairs.insert({number1[k], number2[k]});
        }
        srand(seed);
        GenerateProblems(2, 1); // subtraction 5-9
        for (int k = 0; k < 24; ++k) {
            minuends.insert(number1[k]);
            EXPECT_GE(number3[k], 5);
            EXPECT_EQ(number1[k] - number2[k], number3[k]);
        }
        srand(seed);
        GenerateProblems(3, 3); // division 1-9, item 3 of the division ranges
        for (int k = 0; k < 24; ++k) {
            EXPECT_EQ(number1[k] % number2[k], 0);
            dividends.insert(number1[k]);
            divisors.insert(number2[k]);
            quotients.insert(number3[k]);
        }
    }
    // The extremes come from the ends of the ranges: 1 + 1 and 5 + 5 for the sums, 5 + 5 and 9 + 9
    // for the minuends, 9 x 9 for the largest dividend.
    EXPECT_EQ(*sums.begin(), 2);
    EXPECT_EQ(*sums.rbegin(), 10);
    EXPECT_EQ(additionPairs.size(), 25u); // over many sheets every pair comes
    EXPECT_EQ(*minuends.begin(), 10);
    EXPECT_EQ(*minuends.rbegin(), 18);
    EXPECT_EQ(*divisors.begin(), 1);
    EXPECT_EQ(*divisors.rbegin(), 9);
    EXPECT_EQ(*quotients.begin(), 1);
    EXPECT_EQ(*quotients.rbegin(), 9);
    EXPECT_TRUE(dividends.count(72));
    EXPECT_EQ(*dividends.rbegin(), 81);
}

TEST_F(ProblemGeneration, TheSameSeedTheSameSheetAnotherSeedAnotherOrder) {
    int first[24], again[24];
    srand(5);
    GenerateProblems(3, 2);
    std::memcpy(first, number1, sizeof first);
    srand(5);
    GenerateProblems(3, 2);
    std::memcpy(again, number1, sizeof again);
    EXPECT_EQ(std::memcmp(first, again, sizeof first), 0);
    srand(6);
    GenerateProblems(3, 2);
    // Level 2 has 25 pairs for 24 places, so two seeds share at least 23 divisions; what differs
    // is mainly the order, seen here in the dividends alone.
    EXPECT_NE(std::memcmp(first, number1, sizeof first), 0);
}

class PrinterScale : public ProgramTest {
protected:
    // The resolutions are globals that the tests set directly; put back to 0, they do not carry
    // over into later tests.
    void TearDown() override { gScreenXDPI = gScreenYDPI = gPrinterXDPI = gPrinterYDPI = 0; }
};

TEST_F(PrinterScale, ScreenPixelsBecomePrinterPixelsTruncated) {
    gScreenXDPI = gScreenYDPI = 96;
    gPrinterXDPI = 600;
    gPrinterYDPI = 300;
    // 10 x 300 / 96 is 31.25 and 10 x 600 / 96 is 62.5, and both lose the fraction. Rounding down
    // would turn -31.25 into -32 instead of -31.
    EXPECT_EQ(ScaleYPixels(10), 31);
    EXPECT_EQ(ScaleXPixels(10), 62);
    EXPECT_EQ(ScaleYPixels(-10), -31); // toward zero
    EXPECT_EQ(ScaleXPixels(0), 0);
    gScreenXDPI = gScreenYDPI = 300;
    EXPECT_EQ(ScaleYPixels(7), 7);
}

TEST_F(PrinterScale, TheWorksheetFontIsASixthOfAnInch) {
    // The height is the resolution divided by 6 without the fraction, so 301 gives 50 like 300. It
    // is negative because Windows then takes it as the height of the characters and not of the
    // whole cell.
    struct Case {
        int dpi, height;
    } cases[] = {{300, -50}, {600, -100}, {96, -16}, {301, -50}};
    for (const Case &c : cases) {
        gPrinterYDPI = c.dpi;
        HFONT font = 0;
        CreatePrinterFont(&font);
        ASSERT_NE(font, HFONT(0));
        LOGFONT lf = {};
        ASSERT_EQ(GetObject(font, sizeof lf, &lf), int(sizeof lf));
        EXPECT_EQ(lf.lfHeight, c.height) << c.dpi << " dpi";
        EXPECT_EQ(lf.lfWidth, 0);
        EXPECT_EQ(lf.lfWeight, 400);
        EXPECT_FALSE(lf.lfItalic || lf.lfUnderline || lf.lfStrikeOut);
        EXPECT_EQ(lf.lfPitchAndFamily, 0x22);
        EXPECT_STREQ(lf.lfFaceName, "MS Sans Serif");
        DeleteObject(font);
    }
}

// The job frame on the run's record: a cancelled dialog starts nothing.
class PrintJobFrame : public ProgramTest {
protected:
    void SetUp() override { StartProgramOnce(); }
    void TearDown() override { ClearScript(); }
};

TEST_F(PrintJobFrame, StartUpAsksForTheDefaultPrinterWithoutADialog) {
    // Values that start-up has to replace: a 7 left in nCopies would by itself push the sum at the
    // end above 5.
    pdlg.Flags = 0;
    pdlg.nCopies = 7;
    menutest::FreshProgram();
    EXPECT_EQ(pdlg.Flags, DWORD(PD_RETURNDEFAULT));
    EXPECT_EQ(pdlg.lStructSize, sizeof(PRINTDLG));
    EXPECT_EQ(pdlg.hwndOwner, HWND(0));
    // PrintDlg accepts PD_RETURNDEFAULT only when both of these handles are null.
    EXPECT_EQ(pdlg.hDevMode, HGLOBAL(0));
    EXPECT_EQ(pdlg.hDevNames, HGLOBAL(0));
    EXPECT_EQ(pdlg.hDC, HDC(0));
    EXPECT_EQ(pdlg.nFromPage + pdlg.nToPage + pdlg.nMinPage + pdlg.nMaxPage + pdlg.nCopies, 5);
}

TEST_F(PrintJobFrame, CancelPrintsNothingAndDrawsNoProblems) {
    // Earlier tests may have left files in the folder, so the set is compared before and after
    // instead of being expected empty.
    const std::set<std::string> before = printtest::PdfFiles();
    // The ranges start at 1, so -1 is in no sheet and any problem drawn would show.
    for (int k = 0; k < MAX_PROBLEMS; ++k) number1[k] = number2[k] = number3[k] = -1;
    nProblems = 0;
    // -1 asks for the report, 0 to 3 for the worksheets of the four operations.
    for (int module = -1; module < 4; ++module) {
        // Queued first, because the dialog opens and closes inside the print call.
        QueueScript({"key ESCAPE"});
        PrintWorksheet1(module, 1);
        ClearScript();
        EXPECT_EQ(ghpdc, HDC(0));
    }
    EXPECT_EQ(nProblems, 0);
    // The AND is -1 only if all three numbers still are; a single 5 among them would make it 5.
    for (int k = 0; k < MAX_PROBLEMS; ++k) ASSERT_EQ(number1[k] & number2[k] & number3[k], -1);
    QueueScript({"key ESCAPE"});
    PrintRexoPic(3);
    EXPECT_EQ(cardPicData.hPicBitmap, HBITMAP(0));
    EXPECT_EQ(printtest::PdfFiles(), before);
}

} // namespace
