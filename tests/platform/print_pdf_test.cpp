// Printer contexts on the PDF file printer, read back with poppler's tools:
// the page and its printable area, searchable text in the screen's faces at
// the printer's size, lines, figures and arcs where the pixels say, and
// bitmaps enlarged into sharp blocks.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>

#include "headless_platform.h"
#include "print_test_support.h"

namespace {

// The PDF file printer's margin: a quarter of an inch, 75 pixels at 300 dpi.
constexpr int kMargin = 75;

// The tests share the process environment, so SetUp fixes the paper before each one: A4 unless the
// test asks for another. Device coordinates start at the printable area's corner, while rendered
// pages start at the paper's corner, so the pixel checks add kMargin to go from one to the other.
class PrintPdfTest : public testing::Test {
protected:
    void SetUp() override {
        StartHeadlessPlatform();
        setenv("CUPS_SERVER", "/nonexistent/cups.sock", 0); // no machine's printers in these tests
        // LC_ALL would override LC_PAPER, so it has to go. LC_PAPER is written with overwrite 1,
        // which also undoes the letter paper that another test leaves set.
        unsetenv("LC_ALL");
        setenv("LC_PAPER", "C", 1);
        folder = UsePrintFolder(testing::UnitTest::GetInstance()->current_test_info()->name());
    }
    // Runs one job of one page drawn by draw; the PDF's path.
    template <class Draw> std::string PrintOnePage(const char *name, Draw &&draw) {
        HDC hdc = DefaultPrinterDC();
        // EXPECT and not ASSERT, because ASSERT can only return from a void function. A failed
        // step is reported and the job runs on.
        EXPECT_NE(hdc, nullptr);
        DOCINFO di{10, name, nullptr};
        EXPECT_GT(StartDoc(hdc, &di), 0);
        EXPECT_GT(StartPage(hdc), 0);
        draw(hdc);
        EXPECT_GT(EndPage(hdc), 0);
        EXPECT_GT(EndDoc(hdc), 0);
        EXPECT_TRUE(DeleteDC(hdc));
        // This is the first name a job gets. If the folder already holds it, the new PDF goes to a
        // numbered name and this path still means the older file.
        return folder + "/" + name + ".pdf";
    }
    std::string folder;
};

TEST_F(PrintPdfTest, AnA4PageHasItsPrintableAreaInPixelsAndMillimetres) {
    HDC hdc = DefaultPrinterDC();
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSY), 300);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2330); // 210 mm less two quarter-inch margins
    // 297 mm at 300 dpi is 3508 pixels, less 150 for the two margins. In millimetres 3358 pixels
    // are 284.3, given as 284 below.
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3358);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 197);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTSIZE), 284);
    DOCINFO di{10, "Worksheet", nullptr};
    ASSERT_GT(StartDoc(hdc, &di), 0);
    for (int page = 0; page < 2; ++page) {
        StartPage(hdc);
        EndPage(hdc);
    }
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    std::string pdf = folder + "/Worksheet.pdf";
    EXPECT_EQ(PdfInfo(pdf, "Pages"), "2");
    EXPECT_EQ(PdfInfo(pdf, "Title"), "Worksheet");
    // The first 21 characters end just after "pts ", which cuts off any paper name that pdfinfo
    // adds. 210 mm is 595.276 points.
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, 21), "595.276 x 841.89 pts ");
}

// The old idiom: the default printer's device mode, turned to landscape and
// handed to CreateDC, gives the page turned; its far corner takes ink.
TEST_F(PrintPdfTest, ALandscapeDeviceModeGivesALandscapePage) {
    PRINTDLG pd{};
    pd.lStructSize = 52;
    // Without PD_RETURNDC only the mode and names blocks come back; the context is made below from
    // the changed mode.
    pd.Flags = PD_RETURNDEFAULT;
    ASSERT_TRUE(PrintDlg(&pd));
    auto *names = static_cast<const char *>(GlobalLock(pd.hDevNames));
    auto *offsets = reinterpret_cast<const DEVNAMES *>(names);
    auto *mode = static_cast<DEVMODE *>(GlobalLock(pd.hDevMode));
    EXPECT_EQ(GlobalSize(pd.hDevMode), sizeof(DEVMODE));
    EXPECT_TRUE(mode->dmFields & DM_ORIENTATION);
    EXPECT_EQ(mode->dmOrientation, DMORIENT_PORTRAIT);
    EXPECT_EQ(mode->dmPaperSize, DMPAPER_A4);
    // Changed in place in the locked block. DM_ORIENTATION is already among dmFields, as checked
    // above, so the new value needs no further flag.
    mode->dmOrientation = DMORIENT_LANDSCAPE;
    // Both names and the mode point into the locked blocks, so these may be unlocked and freed
    // only after this call.
    HDC hdc = CreateDC(names + offsets->wDriverOffset, names + offsets->wDeviceOffset, nullptr, mode);
    GlobalUnlock(pd.hDevMode);
    GlobalUnlock(pd.hDevNames);
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    // Checked after the blocks are freed, so that leaving the test here does not leak them.
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 3358);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 2330);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 284);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTSIZE), 197);
    EXPECT_EQ(GetDeviceCaps(hdc, LOGPIXELSX), 300);
    DOCINFO di{10, "Turned", nullptr};
    ASSERT_GT(StartDoc(hdc, &di), 0);
    StartPage(hdc);
    // The last 100 by 100 pixels of the printable area, ending exactly at HORZRES and VERTRES.
    RECT corner = {3258, 2230, 3358, 2330};
    FillRect(hdc, &corner, HBRUSH(GetStockObject(BLACK_BRUSH)));
    EndPage(hdc);
    ASSERT_GT(EndDoc(hdc), 0);
    DeleteDC(hdc);
    const std::string pdf = folder + "/Turned.pdf";
    EXPECT_EQ(PdfInfo(pdf, "Page size").substr(0, 21), "841.89 x 595.276 pts ");
    GreyPage page = RenderPage(pdf, 1);
    // The whole paper is rendered, margins included: 297 mm gives 3507.9 pixels and 210 mm gives
    // 2480.3, hence the tolerance of one.
    EXPECT_NEAR(page.width, 3508, 1);
    EXPECT_NEAR(page.height, 2480, 1);
    RECT ink = page.darkBox(RECT{0, 0, page.width, page.height});
    // 3258 + 75 = 3333. The right edge comes to 3433, which leaves the other margin of 75 up to
    // 3508.
    EXPECT_EQ(ink.left, 3258 + kMargin);
    EXPECT_EQ(ink.top, 2230 + kMargin);
    EXPECT_EQ(ink.right, 3358 + kMargin);
    EXPECT_EQ(ink.bottom, 2330 + kMargin);
}

// A device mode that asks nothing, and a driver that is none of the printers.
TEST_F(PrintPdfTest, CreateDcWithoutAModeIsPortraitAndAnUnknownDriverGivesNone) {
    HDC hdc = CreateDC("PDF", "PDF file", nullptr, nullptr);
    ASSERT_NE(hdc, nullptr);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2330);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3358);
    DeleteDC(hdc);
    EXPECT_EQ(CreateDC("DISPLAY", "DISPLAY", nullptr, nullptr), nullptr);
}

TEST_F(PrintPdfTest, TheLocalesLetterPaperGivesTheLetterPage) {
    std::string locales = testing::TempDir() + "locales";
    std::filesystem::create_directories(locales);
    // The locale is built in the temporary folder, so the test does not depend on the machine
    // having en_US installed.
    if (std::system(("localedef -i en_US -f UTF-8 '" + locales + "/en_US.UTF-8' >/dev/null 2>&1").c_str()) != 0)
        GTEST_SKIP() << "localedef cannot build en_US.UTF-8 here";
    setenv("LOCPATH", locales.c_str(), 1);
    setenv("LC_PAPER", "en_US.UTF-8", 1);
    HDC hdc = DefaultPrinterDC();
    // Only the making of the context needs LOCPATH. It is cleared before the check, which may
    // leave the test early.
    unsetenv("LOCPATH");
    ASSERT_NE(hdc, nullptr);
    // 8.5 inches are 2550 pixels, less 150 gives 2400; 11 inches are 3300, less 150 gives 3150.
    // The height of 266.7 mm is rounded up to 267.
    EXPECT_EQ(GetDeviceCaps(hdc, HORZRES), 2400);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTRES), 3150);
    EXPECT_EQ(GetDeviceCaps(hdc, HORZSIZE), 203);
    EXPECT_EQ(GetDeviceCaps(hdc, VERTSIZE), 267);
    DOCINFO di{10, "Rexo 1", nullptr};
    StartDoc(hdc, &di);
    StartPage(hdc);
    EndPage(hdc);
    EndDoc(hdc);
    DeleteDC(hdc);
    EXPECT_EQ(PdfInfo(folder + "/Rexo 1.pdf", "Page size"), "612 x 792 pts (letter)");
}

TEST_F(PrintPdfTest, LinesFiguresAndArcsCoverThePixelsTheyName) {
    std::string pdf = PrintOnePage("Shapes", [](HDC hdc) {
        MoveTo(hdc, 100, 200);
        LineTo(hdc, 1100, 200);
        // With the hollow brush Rectangle draws its outline only, which the check of the middle
        // pixel relies on.
        SelectObject(hdc, GetStockObject(NULL_BRUSH));
        Rectangle(hdc, 300, 400, 700, 600);
        // the right half of the ellipse in (1000, 400)-(1200, 800)
        Arc(hdc, 1000, 400, 1200, 800, 1100, 800, 1100, 400);
        HPEN wide = CreatePen(PS_SOLID, 9, RGB(0, 0, 0));
        HGDIOBJ old = SelectObject(hdc, wide);
        MoveTo(hdc, 100, 1000);
        LineTo(hdc, 100, 1500);
        // The old pen goes back first, since a pen must not be deleted while it is selected in a
        // context.
        SelectObject(hdc, old);
        DeleteObject(wide);
    });
    GreyPage page = RenderPage(pdf, 1);
    // A failed rendering has width 0 and no pixels. The test must stop here, because dark() reads
    // the pixels without a range check.
    ASSERT_GE(page.width, 2480);
    // Takes a region in printer coordinates and returns the ink's box in page pixels. The regions
    // are larger than the shapes, so ink outside a shape would widen the box and fail the check.
    auto box = [&](int l, int t, int r, int b) {
        return page.darkBox(RECT{l + kMargin, t + kMargin, r + kMargin, b + kMargin});
    };
    // Only the wanted box gets the margin, as the box found is already in page pixels.
    auto expectBox = [](RECT got, RECT want) {
        EXPECT_EQ(got.left, want.left + kMargin);
        EXPECT_EQ(got.top, want.top + kMargin);
        EXPECT_EQ(got.right, want.right + kMargin);
        EXPECT_EQ(got.bottom, want.bottom + kMargin);
    };
    // The pixels run from x = 100 to 1099 in the single row 200. Right and bottom are exclusive,
    // hence 1100 and 201.
    expectBox(box(0, 150, 1200, 250), RECT{100, 200, 1100, 201}); // the end point left out
    expectBox(box(250, 350, 750, 650), RECT{300, 400, 700, 600});
    EXPECT_FALSE(page.dark(500 + kMargin, 500 + kMargin)) << "a hollow brush leaves the inside";
    // Arc runs counterclockwise from its start at the bottom, (1100, 800), to its end at the top,
    // (1100, 400), and so passes through the right side. The ellipse's middle is x = 1100; the
    // check allows two pixels to its left.
    RECT arc = box(950, 350, 1250, 850);
    EXPECT_GE(arc.left, 1098 + kMargin) << "only the right half";
    EXPECT_EQ(arc.right, 1200 + kMargin);
    EXPECT_NEAR(arc.top, 400 + kMargin, 1);
    EXPECT_NEAR(arc.bottom, 800 + kMargin, 1);
    RECT wideLine = box(50, 950, 150, 1550);
    // Only the pen's width is checked here, not how the nine pixels lie around x = 100.
    EXPECT_EQ(wideLine.right - wideLine.left, 9);
}

// FillRect on a printer covers exactly its rectangle with the brush's
// colour; a hollow brush prints nothing.
TEST_F(PrintPdfTest, FillRectCoversItsRectangleWithTheBrush) {
    std::string pdf = PrintOnePage("Fill", [](HDC hdc) {
        HBRUSH black = CreateSolidBrush(RGB(0, 0, 0));
        RECT filled = {200, 300, 600, 500}, hollow = {800, 300, 1000, 500};
        EXPECT_TRUE(FillRect(hdc, &filled, black));
        EXPECT_TRUE(FillRect(hdc, &hollow, static_cast<HBRUSH>(GetStockObject(NULL_BRUSH))));
        DeleteObject(black);
    });
    GreyPage page = RenderPage(pdf, 1);
    // The region reaches 100 pixels beyond the rectangle on every side, so paint that spills over
    // would show as a larger box.
    RECT got = page.darkBox(RECT{100 + kMargin, 200 + kMargin, 700 + kMargin, 600 + kMargin});
    EXPECT_EQ(got.left, 200 + kMargin);
    EXPECT_EQ(got.top, 300 + kMargin);
    EXPECT_EQ(got.right, 600 + kMargin);
    EXPECT_EQ(got.bottom, 500 + kMargin);
    EXPECT_TRUE(page.dark(400 + kMargin, 400 + kMargin)) << "the inside is filled";
    RECT none = page.darkBox(RECT{750 + kMargin, 250 + kMargin, 1050 + kMargin, 550 + kMargin});
    // darkBox gives an all-zero box when it finds no ink, so left and right are equal.
    EXPECT_TRUE(none.right <= none.left) << "a hollow brush prints nothing";
}

TEST_F(PrintPdfTest, TextIsSearchableAtThePrintersSizeAndMovesTheCurrentPosition) {
    int x0 = 0, extent = 0;
    TEXTMETRIC tm{}, stock{};
    std::string pdf = PrintOnePage("Text", [&](HDC hdc) {
        // Taken before a font is selected, so these are the metrics of the context's default font.
        GetTextMetrics(hdc, &stock);
        LOGFONT lf{};
        lf.lfHeight = -50;
        lf.lfWeight = FW_NORMAL;
        lf.lfPitchAndFamily = VARIABLE_PITCH | FF_SWISS;
        std::strcpy(lf.lfFaceName, "MS Sans Serif");
        HFONT font = CreateFontIndirect(&lf);
        HGDIOBJ old = SelectObject(hdc, font);
        GetTextMetrics(hdc, &tm);
        RECT line{0, 0, GetDeviceCaps(hdc, HORZRES), tm.tmHeight};
        DrawText(hdc, "Worksheet for: Addition Facts with  Addends 1 - 5", -1, &line, DT_CENTER | DT_SINGLELINE);
        // With TA_UPDATECP TextOut ignores the coordinates passed to it, here 0 and 0. It starts
        // at the current position, (100, 300), and moves that by the width of the text.
        SetTextAlign(hdc, TA_UPDATECP);
        MoveTo(hdc, 100, 300);
        TextOut(hdc, 0, 0, "Name:  ", 7);
        // The position comes back packed, with x in the low word. The trailing spaces of "Name:  "
        // have to count both here and in the extent for the two to agree.
        x0 = LOWORD(GetCurrentPosition(hdc));
        extent = LOWORD(GetTextExtent(hdc, "Name:  ", 7));
        // Setting the alignment without TA_UPDATECP makes the next TextOut use its own coordinates
        // again.
        SetTextAlign(hdc, TA_LEFT | TA_TOP);
        TextOut(hdc, 100, 600, "H", 1);
        SelectObject(hdc, old);
        DeleteObject(font);
    });
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 50) << "a height of -50 is 50 printer pixels of character";
    // 16 pixels at the screen's 96 dpi are a sixth of an inch, which is 50 pixels at 300 dpi.
    EXPECT_NEAR(stock.tmHeight, 50, 2) << "the screen's 16-pixel system font keeps its size in inches";
    EXPECT_EQ(x0, 100 + extent);
    std::string text = PdfText(pdf, 1);
    // The printed line has two spaces before "Addends". Its halves are looked up separately, so
    // the spacing in the extracted text does not matter.
    EXPECT_NE(text.find("Worksheet for: Addition Facts with"), std::string::npos) << text;
    EXPECT_NE(text.find("Addends 1 - 5"), std::string::npos) << text;
    EXPECT_NE(text.find("Name:"), std::string::npos) << text;
    GreyPage page = RenderPage(pdf, 1);
    // The capital H of the face stands about 0.73 em tall: 36 pixels of 50.
    RECT h = page.darkBox(RECT{100 + kMargin, 600 + kMargin, 200 + kMargin, 700 + kMargin});
    EXPECT_NEAR(h.bottom - h.top, 36, 2);
    // The baseline lies tmAscent below the given y, and the H rises 36 pixels from it, so its top
    // is tmAscent - 36 below y.
    EXPECT_NEAR(h.top - (600 + kMargin), tm.tmAscent - 36, 2) << "the cell's top at the given y";
}

// The grey poppler renders a colour as.
int GreyOf(COLORREF c) { return (GetRValue(c) * 299 + GetGValue(c) * 587 + GetBValue(c) * 114 + 500) / 1000; }

TEST_F(PrintPdfTest, ABitmapEnlargedInBlackOnWhiteModeKeepsSharpEdges) {
    // Checkerboards of single pixels: every rendered pixel shows the grey of
    // the source pixel it falls in (or, next to a boundary, of the neighbour),
    // never a blend; two-colour pictures also at the colouring pictures' 1.5.
    struct Case {
        int width, height, destW, destH;
        std::vector<COLORREF> colors;
    } cases[] = {
        {4, 4, 400, 400, {RGB(0, 0, 0), RGB(255, 255, 255)}},
        {120, 158, 180, 237, {RGB(0, 0, 0), RGB(255, 255, 255)}},
        {4, 4, 400, 400, {RGB(0, 0, 0), RGB(255, 255, 255), RGB(0, 0, 255)}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << c.width << " by " << c.height << " in " << c.colors.size() << " colours");
        // Going one pixel right or down moves to the next colour, so side neighbours differ. With
        // three colours (0, 0) is black, (1, 0) white and (1, 1) blue.
        auto colorAt = [&](int x, int y) { return c.colors[size_t(x + y) % c.colors.size()]; };
        HDC mem = CreateCompatibleDC(nullptr);
        // No bits are passed, so the contents are undefined until the loop below has set every
        // pixel.
        HBITMAP bm = CreateBitmap(c.width, c.height, 1, 32, nullptr);
        HGDIOBJ oldBm = SelectObject(mem, bm);
        for (int y = 0; y < c.height; ++y)
            for (int x = 0; x < c.width; ++x) SetPixel(mem, x, y, colorAt(x, y));
        std::string pdf = PrintOnePage("Blocks", [&](HDC hdc) {
            SetStretchBltMode(hdc, BLACKONWHITE);
            SetStretchBltMode(mem, BLACKONWHITE);
            StretchBlt(hdc, 300, 400, c.destW, c.destH, mem, 0, 0, c.width, c.height, SRCCOPY);
        });
        SelectObject(mem, oldBm);
        DeleteObject(bm);
        DeleteDC(mem);
        GreyPage page = RenderPage(pdf, 1);
        // The pixels are already in page. If the PDF stayed, the next case would be written as
        // "Blocks (2).pdf" while PrintOnePage returned the path of this one.
        std::filesystem::remove(pdf);
        // Each outer row and column of the boards has a black pixel, so the dark box should span
        // the whole picture. Blue counts as dark too, with a grey of 29.
        RECT all = page.darkBox(RECT{0, 0, page.width, page.height});
        // poppler may round a picture's edge out by a pixel
        EXPECT_NEAR(all.left, 300 + kMargin, 1);
        EXPECT_NEAR(all.top, 400 + kMargin, 1);
        EXPECT_NEAR(all.right, 300 + c.destW + kMargin, 1);
        EXPECT_NEAR(all.bottom, 400 + c.destH + kMargin, 1);
        int blended = 0;
        // The outermost ring is left out, where the edge may be rounded. It also keeps x + dx and
        // y + dy inside the picture, and so the source pixel inside the board.
        for (int y = 1; y < c.destH - 1; ++y)
            for (int x = 1; x < c.destW - 1; ++x) {
                int v = page.at(300 + kMargin + x, 400 + kMargin + y);
                // the source pixels of this one and of its neighbours
                bool near = false;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx) {
                        // At 4 pixels in 400, x = 99 falls in source pixel 0 and x + 1 = 100 in
                        // source pixel 1, so next to that boundary the grey of either one is
                        // accepted.
                        int sx = (x + dx) * c.width / c.destW, sy = (y + dy) * c.height / c.destH;
                        // An even blend of black and white is about 128, far more than 8 from both
                        // 0 and 255, so it is counted.
                        if (std::abs(v - GreyOf(colorAt(sx, sy))) <= 8) near = true;
                    }
                if (!near) ++blended;
            }
        EXPECT_EQ(blended, 0) << "pixels blended between neighbours";
    }
}

TEST_F(PrintPdfTest, ADocumentNeverReplacesAnEarlierFile) {
    std::filesystem::path taken = std::filesystem::path(folder) / "Rexo 3.pdf";
    { std::ofstream(taken) << "kept"; }
    for (int i = 0; i < 2; ++i) PrintOnePage("Rexo 3", [](HDC) {});
    // The list is sorted by character, and a space comes before a full stop, so the numbered names
    // stand ahead of the plain one.
    EXPECT_EQ(FilesIn(folder), (std::vector<std::string>{"Rexo 3 (2).pdf", "Rexo 3 (3).pdf", "Rexo 3.pdf"}));
    std::ifstream in(taken);
    std::string kept;
    in >> kept;
    EXPECT_EQ(kept, "kept");
}

TEST_F(PrintPdfTest, AContextDeletedBeforeItsEndLeavesNoFile) {
    HDC hdc = DefaultPrinterDC();
    DOCINFO di{10, "Worksheet", nullptr};
    ASSERT_GT(StartDoc(hdc, &di), 0);
    StartPage(hdc);
    // Deleted with both the page and the document still open. Neither a PDF nor a temporary file
    // may remain in the folder.
    DeleteDC(hdc);
    EXPECT_TRUE(FilesIn(folder).empty());
    EXPECT_EQ(StartPage(hdc), SP_ERROR) << "the context is gone";
}

} // namespace
