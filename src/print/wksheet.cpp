// Worksheets with their answer sheets: one job of two pages, the problems
// drawn once for both; the progress report's job of one page.
#include "print/wksheet.h"

#include "media/strlist.h"
#include "picture/fontutil.h"

#define HEADER_TEXTS 900
#define WORKSHEET_TITLE 1
#define ANSWER_SHEET_TITLE 2
#define NAME_FIELD 3
#define DATE_FIELD 4
// Titles and instructions alternate by module: module 2 has title 9 and instruction 10, and module
// 3 ends the run at 12, just before RANGE_TITLE.
#define OPERATION_TITLE 5 // + 2 * module
#define INSTRUCTION 6     // + 2 * module
#define RANGE_TITLE 13    // + 4 * module + level
#define DIVISION 3

// Operator characters of addition, subtraction and multiplication.
static const char operatorChar[3] = {'+', '-', 'x'};

void PrintWorksheet1(int module, int level) {
    if (!StartPrintJob("Worksheet")) return;
    if (module < 0) {
        StartPage(ghpdc);
        PrintProgress(ghpdc);
        EndPage(ghpdc);
    } else {
        // Runs once, before both pages, because each PrintSheet call reads the shared problem
        // arrays; filling them again in between could give answers to other problems.
        GenerateProblems(level, module);
        StartPage(ghpdc);
        PrintSheet(ghpdc, module, level, 1);
        EndPage(ghpdc);
        StartPage(ghpdc);
        PrintSheet(ghpdc, module, level, 0);
        EndPage(ghpdc);
    }
    EndPrintJob(FALSE);
}

void PrintSheet(HDC hpdc, int module, int level, int questionSheet) {
    RECT page, block;
    HFONT printerFont = 0;
    GetPageRect(hpdc, &page);
    CreatePrinterFont(&printerFont);
    HGDIOBJ oldFont = SelectObject(hpdc, printerFont);
    RefreshFontHeight(hpdc);

    const int distance = PrintWorksheetHeader(hpdc, module, level, questionSheet);
    // The 20 is a margin of 10 on each side; the first block starts 10 in from the left.
    const int blockWidth = (page.right - page.left - 20) / columnWidth;
    const int y0 = questionSheet ? distance : distance + 2;
    // Keeps the blocks in the upper half of the page. With a page height of 3000, distance 300 and
    // four rows on a question sheet, each block is (1500 - 300 - 20) / 4 = 295 high, so the last
    // ends at 310 + 1180 = 1490. There must be at least one full row, or this divides by zero.
    const int blockHeight = ((page.bottom - page.top) / 2 - y0 - 20) / (nProblems / columnWidth);
    SetRect(&block, 0, 0, blockWidth, blockHeight);
    OffsetRect(&block, 10, distance + 10);

    for (int k = 0; k < nProblems; ++k) {
        if (module == DIVISION) print_4(hpdc, k, block, questionSheet);
        else print_123(hpdc, module, k, block, questionSheet);
        // After the last column the block returns to the first and drops one row: with 6 columns
        // of width 300, k = 5 moves it 1500 left.
        if (k % columnWidth == columnWidth - 1) OffsetRect(&block, -(columnWidth - 1) * blockWidth, blockHeight);
        else OffsetRect(&block, blockWidth, 0);
    }

    SelectObject(hpdc, oldFont);
    DeleteObject(printerFont);
}

// Draws the label at the current position and a rule from where it ends,
// on the label's bottom line, to xEnd.
static void PrintField(HDC hdc, int index, int y, int xEnd) {
    char label[STRING_BUFFER_SIZE];
    GetIndCString(label, HEADER_TEXTS, index);
    // Under TA_UPDATECP the 0, 0 is ignored: the text starts at the current position and leaves it
    // at the label's end. The caller must therefore set that alignment and MoveTo the start first.
    TextOut(hdc, 0, 0, label, lstrlen(label));
    const int x = LOWORD(GetCurrentPosition(hdc));
    MoveTo(hdc, x, y);
    LineTo(hdc, xEnd, y);
}

int PrintWorksheetHeader(HDC hdc, int module, int level, int questionSheet) {
    // Room for three full strings: sheet title, operation and range.
    char title[3 * STRING_BUFFER_SIZE];
    char part[STRING_BUFFER_SIZE];
    RECT page, r;
    GetPageRect(hdc, &page);
    const int fh = RefreshFontHeight(hdc);

    GetIndCString(title, HEADER_TEXTS, questionSheet ? WORKSHEET_TITLE : ANSWER_SHEET_TITLE);
    GetIndCString(part, HEADER_TEXTS, OPERATION_TITLE + 2 * module);
    lstrcat(title, part);
    // Four range titles per module: module 2 at level 1 reads entry 13 + 8 + 1 = 22.
    GetIndCString(part, HEADER_TEXTS, RANGE_TITLE + 4 * module + level);
    lstrcat(title, part);
    SetRect(&r, page.left, page.top, page.right, page.top + fh);
    DrawText(hdc, title, -1, &r, DT_CENTER | DT_SINGLELINE);

    if (questionSheet) {
        const UINT oldAlign = SetTextAlign(hdc, TA_UPDATECP);
        OffsetRect(&r, 0, 2 * fh);
        const int mid = (r.left + r.right) / 2;
        MoveTo(hdc, r.left, r.top);
        PrintField(hdc, NAME_FIELD, r.top + fh, mid - ScaleXPixels(10));
        MoveTo(hdc, mid, r.top);
        PrintField(hdc, DATE_FIELD, r.top + fh, r.right - ScaleXPixels(10));
        // Restored before the DrawText calls that follow, which place text by rectangle and expect
        // the current position not to be used.
        SetTextAlign(hdc, oldAlign);
    }

    // The double rule across the page.
    OffsetRect(&r, 0, ScaleYPixels(3) + fh);
    MoveTo(hdc, r.left, r.top);
    LineTo(hdc, r.right, r.top);
    MoveTo(hdc, r.left, r.top + ScaleYPixels(2));
    LineTo(hdc, r.right, r.top + ScaleYPixels(2));

    if (questionSheet) {
        OffsetRect(&r, 0, ScaleYPixels(3));
        GetIndCString(part, HEADER_TEXTS, INSTRUCTION + 2 * module);
        // The rectangle is still one line high and DrawText clips to it, so the instruction has to
        // fit on one line.
        DrawText(hdc, part, -1, &r, 0);
        OffsetRect(&r, 0, ScaleYPixels(2) + fh);
    }
    return r.top;
}

// Draws the number right-aligned on one line in box.
static void PrintNumber(HDC hdc, int number, RECT box) {
    char text[16];
    wsprintf(text, "%d", number);
    DrawText(hdc, text, -1, &box, DT_RIGHT | DT_SINGLELINE);
}

void print_123(HDC hdcPrinter, int oper, int which, RECT r, int questionSheet) {
    const int d = CharWidth(hdcPrinter, '9');
    const int fh = RefreshFontHeight(hdcPrinter);
    RECT b, opBox;
    // The table has three entries, so oper must be 0 to 2; PrintSheet sends division to print_4.
    char opText[2] = {operatorChar[oper], '\0'};

    // The numbers get a column three digits wide, with two digit widths to its left for the
    // operator. With d = 20 and r.left = 100, the numbers span 140 to 200, the operator 100 to
    // 140, and the answer rule runs from 200 back to 120.
    SetRect(&b, r.left + 2 * d, r.top, r.left + 5 * d, r.top + fh);
    PrintNumber(hdcPrinter, number1[which], b);
    OffsetRect(&b, 0, fh);
    PrintNumber(hdcPrinter, number2[which], b);

    SetRect(&opBox, b.left - 2 * d, b.top, b.left, b.bottom);
    DrawText(hdcPrinter, opText, -1, &opBox, DT_RIGHT | DT_SINGLELINE);

    // The answer rule under the two numbers.
    OffsetRect(&b, 0, fh + 2);
    MoveTo(hdcPrinter, b.right, b.top);
    LineTo(hdcPrinter, b.right - 4 * d, b.top);

    if (!questionSheet) {
        OffsetRect(&b, 0, 2);
        PrintNumber(hdcPrinter, number3[which], b);
    }
}

void print_4(HDC hdcPrinter, int which, RECT r, int questionSheet) {
    const int d = CharWidth(hdcPrinter, '9');
    const int fh = RefreshFontHeight(hdcPrinter);
    RECT b, e;

    // The divisor, then the dividend to its right.
    SetRect(&b, r.left, r.top + fh, r.left + d + 1, r.top + 2 * fh);
    PrintNumber(hdcPrinter, number2[which], b);
    // With d = 20 and r.left = 100, the divisor's box is 100 to 121 and the dividend's 141 to 182,
    // leaving a gap one digit wide for the bracket.
    OffsetRect(&b, 2 * d + 1, 0);
    b.right = b.left + 2 * d + 1;
    PrintNumber(hdcPrinter, number1[which], b);

    if (!questionSheet) {
        RECT quotient = b;
        // The quotient goes on the block's first line, which the divisor's box left free by
        // starting one line down, and lines up with the dividend's right edge.
        OffsetRect(&quotient, 0, -fh);
        PrintNumber(hdcPrinter, number3[which], quotient);
    }

    // The bar over the dividend.
    MoveTo(hdcPrinter, b.right, b.top - 1);
    LineTo(hdcPrinter, b.left - 6, b.top - 1);

    // The bracket: arcs run counter-clockwise, so from the bottom to the top
    // of the ellipse this is its right half.
    SetRect(&e, b.left - d, b.top - 1, b.left, b.top + fh);
    // In the same example the ellipse spans 121 to 141 and m is 131, so the curve bulges right
    // from midway between the two numbers.
    const int m = (e.left + e.right) / 2;
    Arc(hdcPrinter, e.left, e.top, e.right, e.bottom, m, e.bottom, m, e.top);
}
