/*
 * Lays out the class table on landscape pages and prints it, either through the print dialog or
 * without one to a given output path on the default printer. Both routes read the students into a
 * global memory block, pass a device context and that list to the same page loop, and free the
 * block at the end. They differ in the device context: the dialog route draws on the shared ghpdc
 * and finishes with EndPrintJob, while the other creates and deletes its own.
 */
#include "print/classprt.h"

#include "media/strlist.h"
#include "print/wksheet.h"
#include "records/classtbl.h"
#include "records/scorecsv.h"

#define TEACHER_LIST 29950
#define PRINT_TITLE 2
#define PAGE_NUMBER 3
#define DOCUMENT_NAME 1

void FormatPrintDate(LPSTR date) {
    SYSTEMTIME now;
    GetLocalTime(&now);
    wsprintf(date, "%04d-%02d-%02d", now.wYear, now.wMonth, now.wDay);
}

static void PrintTitle(HDC hdc, LPCRECT page, int h, int pageNumber, int nPages) {
    char date[32], format[STRING_BUFFER_SIZE], text[2 * STRING_BUFFER_SIZE];
    FormatPrintDate(date);
    RECT row = {page->left, page->top, page->right, page->top + h};
    GetIndCString(format, TEACHER_LIST, PRINT_TITLE);
    wsprintf(text, format, date);
    DrawText(hdc, text, -1, &row, DT_CENTER | DT_SINGLELINE | DT_NOPREFIX);
    OffsetRect(&row, 0, h);
    GetIndCString(format, TEACHER_LIST, PAGE_NUMBER);
    wsprintf(text, format, pageNumber, nPages);
    DrawText(hdc, text, -1, &row, DT_RIGHT | DT_SINGLELINE | DT_NOPREFIX);
}

// Every page of the report on printer hdc, in the worksheet font; the
// columns share the page's width, landscape or portrait.
static void PrintClassPages(HDC hdc, const CLASSLIST *list) {
    HFONT font;
    RECT page, area;
    CLASSTABLE table;
    GetPageRect(hdc, &page);
    CreatePrinterFont(&font);
    HGDIOBJ oldFont = SelectObject(hdc, font);
    const int h = RefreshFontHeight(hdc);
    // The title and the page number take the first two rows and the third stays blank: with h at
    // 100, the table starts at 300.
    SetRect(&area, page.left, page.top + 3 * h, page.right, page.bottom);
    LayoutClassTable(hdc, &area, h, list, &table);
    // Counted before the loop because the title rows show the total; p starts at 0, so the first
    // of four pages prints 1 and 4.
    const int nPages = ClassTablePages(&table, list->nStudents);
    for (int p = 0; p < nPages; ++p) {
        StartPage(hdc);
        PrintTitle(hdc, &page, h, p + 1, nPages);
        DrawClassTable(hdc, &table, list, p);
        EndPage(hdc);
    }
    SelectObject(hdc, oldFont);
    DeleteObject(font);
}

// The class of the students' file, in a block the caller frees; 0 when there
// is no file.
static HGLOBAL ReadClass(CLASSLIST **list) {
    // GHND zeroes the block; a failed allocation gives the caller 0, just as a failed read does.
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    *list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    if (*list && ReadClassList(*list)) return hList;
    if (hList) GlobalFree(hList);
    return 0;
}

static void FreeClass(HGLOBAL hList) {
    GlobalUnlock(hList);
    GlobalFree(hList);
}

void PrintClassReport(void) {
    char name[STRING_BUFFER_SIZE];
    CLASSLIST *list;
    HGLOBAL hList = ReadClass(&list);
    if (!hList) return;
    GetIndCString(name, TEACHER_LIST, DOCUMENT_NAME);
    if (StartOrientedPrintJob(name, DMORIENT_LANDSCAPE)) {
        PrintClassPages(ghpdc, list);
        EndPrintJob(FALSE);
    }
    FreeClass(hList);
}

int PrintClassReportTo(LPCSTR path) {
    char name[STRING_BUFFER_SIZE];
    CLASSLIST *list;
    PRINTDLG pd = {};
    DOCINFO info;
    HGLOBAL hList = ReadClass(&list);
    if (!hList) return SCORES_NO_STUDENTS;
    pd.lStructSize = sizeof pd;
    // Fetches the default printer's records without showing a dialog, which requires hDevMode and
    // hDevNames to be null on entry, as the zeroed pd leaves them.
    pd.Flags = PD_RETURNDEFAULT;
    int result = SCORES_CANNOT_WRITE;
    if (PrintDlg(&pd) && (pd.hDC = CreatePrinterOf(&pd, DMORIENT_LANDSCAPE)) != 0) {
        GetIndCString(name, TEACHER_LIST, DOCUMENT_NAME);
        info.cbSize = sizeof info;
        info.lpszDocName = name;
        info.lpszOutput = path;
        if (StartDoc(pd.hDC, &info) != SP_ERROR) {
            PrintClassPages(pd.hDC, list);
            // Success is set only once the document has ended properly; a failure in an earlier
            // printing step keeps SCORES_CANNOT_WRITE.
            if (EndDoc(pd.hDC) != SP_ERROR) result = SCORES_WRITTEN;
        }
        DeleteDC(pd.hDC);
    }
    // PrintDlg allocates these two blocks and the caller owns them, so they are freed even when
    // printing failed.
    if (pd.hDevMode) GlobalFree(pd.hDevMode);
    if (pd.hDevNames) GlobalFree(pd.hDevNames);
    FreeClass(hList);
    return result;
}
