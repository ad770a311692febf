/*
 * Prints one child's charts on a single landscape page, under a centred title made of the child's
 * name and today's date; the page is drawn on ghpdc, so the print job has to be started first.
 */
#include "print/chartprt.h"

#include "media/strlist.h"
#include "print/classprt.h"
#include "print/wksheet.h"
#include "records/histfile.h"

#define DOCUMENT_NAME 16
#define PRINT_TITLE 20
#define INK RGB(0, 0, 0)
#define LINE_INK RGB(0, 0, 160)

static void PrintChartPage(HDC hdc, const STUDENTDATA *child, const CHARTDATA *data) {
    char date[32], name[2 * HISTORY_NAME_SIZE], format[STRING_BUFFER_SIZE], text[2 * STRING_BUFFER_SIZE];
    HFONT font;
    RECT page;
    FormatPrintDate(date);
    // Comes before the font and the line style: GetPageRect runs GetPrinterParams, and
    // ScaleXPixels is valid only after that.
    GetPageRect(hdc, &page);
    CreatePrinterFont(&font);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    const int h = RefreshFontHeight(hdc);
    // lines as wide as two screen pixels, so that the games stand out on paper
    const CHARTSTYLE style = {INK, INK, LINE_INK, LINE_INK, ScaleXPixels(2) > 0 ? ScaleXPixels(2) : 1};
    StartPage(hdc);
    wsprintf(name, "%s %s", (LPCSTR)child->name, (LPCSTR)child->lastName);
    GetIndCString(format, HISTORY_LIST, PRINT_TITLE);
    wsprintf(text, format, (LPCSTR)name, (LPCSTR)date);
    RECT title = {page.left, page.top, page.right, page.top + h};
    DrawText(hdc, text, -1, &title, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    // With h at 100, the title fills 0 to 100 and the charts start at 300, two rows lower.
    RECT area = {page.left + h, page.top + 3 * h, page.right, page.bottom};
    DrawProgressCharts(hdc, &area, h, data, &style);
    EndPage(hdc);
    // A font still selected into a device context must not be deleted.
    SelectObject(hdc, oldFont);
    DeleteObject(font);
}

void PrintProgressChart(const STUDENTDATA *child, const CHARTDATA *data) {
    char name[STRING_BUFFER_SIZE];
    GetIndCString(name, HISTORY_LIST, DOCUMENT_NAME);
    if (!StartOrientedPrintJob(name, DMORIENT_LANDSCAPE)) return;
    PrintChartPage(ghpdc, child, data);
    EndPrintJob(FALSE);
}
