/*
 * Runs the class table as a paged screen over whatever the program was showing. DoClassReport
 * reads the class, saves the screen and calls RunClassReport, which lays the table out once and
 * then draws a page and waits on it in turn until the wait gives -1. Rectangles, icons and the
 * choice made travel through shared globals, so they are set up before the first page.
 */
#include "records/classrpt.h"

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "records/classtbl.h"
#include "records/overlay.h"
#include "records/progress.h"
#include "shell/globals.h"

#define BOARD_BACKDROP 3
#define SHEET_RECTS 1098 // the Parent's Page's: sheet, placard, Back, More, menu icon
#define TEACHER_LIST 29950
#define PLACARD_TEXT 1
#define BACK_RECT 3
#define MORE_RECT 4
#define MENU_RECT 5
#define BACK_ENTRY 1
#define MORE_ENTRY 2
#define ONLY_MENU_ICON 0x0002

// Draws page `page` of the class on the sheet.
static void ShowClassPage(HDC hdc, const CLASSTABLE *table, const CLASSLIST *list, int page) {
    RECT sheet = promptArea;
    EraseRect(hdc, &sheet);
    SelectFont(hdc, sfont);
    DrawClassTable(hdc, table, list, page);
}

// Waits on the page shown: the page to show next, or -1 to leave.
static int WaitForClassPage(HDC *hdc, int page, int nPages) {
    for (;;) {
        const BOOL last = page == nPages - 1;
        UnshowBackMore(*hdc, page == 0 ? BACK_MORE_FIRST : last ? BACK_MORE_LAST : BACK_MORE_MIDDLE);
        SetupIcons(*hdc, ONLY_MENU_ICON);
        // Back gets 0 in place of its rectangle on the first page, and so does More on the last of
        // several. With a single page More keeps its rectangle, but choosing it only goes round
        // the loop again.
        if (!SetupContinue(theWindow, hdc, 0, 3, page == 0 ? 0 : BACK_RECT, last && page != 0 ? 0 : MORE_RECT,
                           -MENU_RECT))
            return -1;
        if (gChoice == BACK_ENTRY && page > 0) return page - 1;
        if (gChoice == MORE_ENTRY && !last) return page + 1;
    }
}

static void RunClassReport(HDC *hdc, const CLASSLIST *list) {
    CLASSTABLE table;
    SwitchScreen(*hdc, BOARD_BACKDROP, 0, SHEET_RECTS);
    PCXtoPicData(*hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    GetRect(1, &promptArea);
    GetRect(2, &headerRect);
    GetRect(BACK_RECT, &yesRect);
    GetRect(MORE_RECT, &noRect);
    GetRect(MENU_RECT, &mnuRect);
    ShowHeader(*hdc, TEACHER_LIST, PLACARD_TEXT);
    ShowSheet(*hdc);
    ShowBackMore(*hdc, 0);
    // The layout measures the names in the font that hdc holds, so the font is selected first.
    SelectFont(*hdc, sfont);
    RECT area = promptArea;
    InflateRect(&area, -6, -4);
    LayoutClassTable(*hdc, &area, GetFontHeight(*hdc, sfont), list, &table);
    // 25 students at 12 rows a page make (25 + 11) / 12 = 3 pages, numbered 0 to 2; an empty class
    // still has one.
    const int nPages = ClassTablePages(&table, list->nStudents);
    for (int page = 0; page >= 0; page = WaitForClassPage(hdc, page, nPages)) ShowClassPage(*hdc, &table, list, page);
    FreePicData(&IconPicData);
}

void DoClassReport(void) {
    static BOOL showing = FALSE;
    SCREENSTATE saved;
    // A call made while the report is up returns at once.
    if (showing) return;
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    CLASSLIST *list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    if (!list) return;
    // Without a file the list holds no students, and the page shows just the headings and the
    // legend.
    ReadClassList(list);
    showing = TRUE;
    HDC hdc = GetDC(theWindow);
    SaveUnderScreen(hdc, &saved);
    RunClassReport(&hdc, list);
    RestoreUnderScreen(hdc, &saved);
    ReleaseDC(theWindow, hdc);
    showing = FALSE;
    GlobalUnlock(hList);
    GlobalFree(hList);
}
