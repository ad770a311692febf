// Print jobs on the PDF file printer, in processor time, with the size of the
// file each writes (the counter "bytes"): a text page as a worksheet prints
// it, and a colouring picture of 1200 by 1576 pixels enlarged to fill three
// quarters of a Letter page.
#include <benchmark/benchmark.h>

#include <sys/stat.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "core/bridge.h"
#include "win16.h"

namespace {

std::string gFolder;

HDC PdfPrinter() {
    PRINTDLG pd{};
    pd.lStructSize = 52;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    pd.nCopies = 1;
    if (!PrintDlg(&pd)) return nullptr;
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    return pd.hDC;
}

double FileBytes(const char *name) {
    struct stat st {};
    std::string path = gFolder + "/" + name + ".pdf";
    double size = ::stat(path.c_str(), &st) == 0 ? double(st.st_size) : 0;
    std::remove(path.c_str());
    return size;
}

// 24 problems of two numbers, an operator and a rule, under a title, a name
// and a date line and a double rule; on two pages.
void DrawSheet(HDC hdc) {
    HFONT font = CreateFont(-50, 0, 0, 0, FW_NORMAL, 0, 0, 0, 0, 0, 0, 0, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    HGDIOBJ old = SelectObject(hdc, font);
    int width = GetDeviceCaps(hdc, HORZRES);
    RECT title{0, 0, width, 60};
    DrawText(hdc, "Worksheet for: Addition Facts with  Addends 1 - 5", -1, &title, DT_CENTER | DT_SINGLELINE);
    SetTextAlign(hdc, TA_UPDATECP);
    MoveTo(hdc, 0, 120);
    TextOut(hdc, 0, 0, "Name:  ", 7);
    LineTo(hdc, width / 2 - 31, 180);
    MoveTo(hdc, width / 2, 120);
    TextOut(hdc, 0, 0, "Date:  ", 7);
    LineTo(hdc, width - 31, 180);
    SetTextAlign(hdc, TA_LEFT | TA_TOP);
    MoveTo(hdc, 0, 200);
    LineTo(hdc, width, 200);
    MoveTo(hdc, 0, 206);
    LineTo(hdc, width, 206);
    char digits[4];
    for (int k = 0; k < 24; ++k) {
        int x = 10 + (k % 6) * 380, y = 300 + (k / 6) * 350;
        for (int line = 0; line < 2; ++line) {
            RECT box{x + 60, y + line * 58, x + 150, y + (line + 1) * 58};
            std::snprintf(digits, sizeof digits, "%d", 1 + (k * 7 + line) % 9);
            DrawText(hdc, digits, -1, &box, DT_RIGHT | DT_SINGLELINE);
        }
        RECT op{x, y + 58, x + 60, y + 116};
        DrawText(hdc, "+", 1, &op, DT_RIGHT | DT_SINGLELINE);
        MoveTo(hdc, x + 150, y + 118);
        LineTo(hdc, x + 30, y + 118);
        Arc(hdc, x + 200, y, x + 230, y + 58, x + 215, y + 58, x + 215, y);
    }
    SelectObject(hdc, old);
    DeleteObject(font);
}

void BM_WorksheetJob(benchmark::State &state) {
    double bytes = 0;
    for (auto _ : state) {
        HDC hdc = PdfPrinter();
        DOCINFO di{10, "Worksheet", nullptr};
        StartDoc(hdc, &di);
        for (int page = 0; page < 2; ++page) {
            StartPage(hdc);
            DrawSheet(hdc);
            EndPage(hdc);
        }
        EndDoc(hdc);
        DeleteDC(hdc);
        bytes = FileBytes("Worksheet");
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_WorksheetJob)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Black outlines on white: rings and bars, as the colouring pictures are.
void BM_ColoringPictureJob(benchmark::State &state) {
    const int w = 1200, h = 1576;
    HDC mem = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(w, h, 1, 32, nullptr);
    HGDIOBJ oldBm = SelectObject(mem, bm);
    PatBlt(mem, 0, 0, w, h, WHITENESS);
    HPEN pen = CreatePen(PS_SOLID, 5, RGB(0, 0, 0));
    HGDIOBJ oldPen = SelectObject(mem, pen);
    SelectObject(mem, GetStockObject(NULL_BRUSH));
    for (int r = 40; r < 600; r += 45) Ellipse(mem, 600 - r, 788 - r, 600 + r, 788 + r);
    for (int x = 50; x < w; x += 150) Rectangle(mem, x, 100, x + 90, 300);
    double bytes = 0;
    for (auto _ : state) {
        HDC hdc = PdfPrinter();
        DOCINFO di{10, "Rexo 1", nullptr};
        StartDoc(hdc, &di);
        StartPage(hdc);
        int pw = GetDeviceCaps(hdc, HORZRES), ph = GetDeviceCaps(hdc, VERTRES);
        SetStretchBltMode(hdc, BLACKONWHITE);
        SetStretchBltMode(mem, BLACKONWHITE);
        StretchBlt(hdc, pw / 8, ph / 8, pw - 2 * (pw / 8), ph - 2 * (ph / 8), mem, 0, 0, w, h, SRCCOPY);
        EndPage(hdc);
        EndDoc(hdc);
        DeleteDC(hdc);
        bytes = FileBytes("Rexo 1");
    }
    state.counters["bytes"] = bytes;
    SelectObject(mem, oldPen);
    DeleteObject(pen);
    SelectObject(mem, oldBm);
    DeleteObject(bm);
    DeleteDC(mem);
}
BENCHMARK(BM_ColoringPictureJob)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv) {
    // The PDF file printer into a scratch folder; no machine's printers.
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 0);
    const char *tmp = std::getenv("TMPDIR");
    gFolder = std::string(tmp && *tmp ? tmp : "/tmp") + "/numbrook-bench-print";
    ::mkdir(gFolder.c_str(), 0755);
    w16::options().printDir = gFolder;
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
