/*
 * Lets the user pick a child from the class, reads that child's games and shows them as charts
 * that can be printed, then puts the earlier screen back. DoProgressOverTime runs the steps in
 * order: ChooseChild opens the dialog, ReadChartData fills a global block, and RunChartScreen
 * draws and waits between SaveUnderScreen and RestoreUnderScreen. The dialog procedure has no
 * parameter for its data, so the class and the chosen child pass through sClass and sChild.
 */
#include "records/progtime.h"

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "print/chartprt.h"
#include "records/classlist.h"
#include "records/histfile.h"
#include "records/overlay.h"
#include "records/progchart.h"
#include "records/progress.h"
#include "shell/globals.h"

#define BOARD_BACKDROP 3
#define REPORT_RECTS 1099 // the progress report's: charts, placard, -, Print, menu icon
#define PLACARD_TEXT 17
#define NAME_LIST 101
#define ONLY_MENU_ICON 0x0002
#define PRINT_ENTRY 1
#define MENU_ENTRY 2
#define TEXT_COLOR 15
#define LINE_COLOR 14

// The class while the dialog is open, and the child chosen in it.
static CLASSLIST *sClass;
static STUDENTDATA sChild;

BOOL CHILDLISTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        for (int i = 0; i < sClass->nStudents; ++i) ListRecord(hDlg, &sClass->students[i], i);
        SendDlgItemMessage(hDlg, NAME_LIST, LB_SETCURSEL, 0, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK) {
            const int line = (int)SendDlgItemMessage(hDlg, NAME_LIST, LB_GETCURSEL, 0, 0);
            // The student's index comes from the line's item data, not from the line number, so
            // the choice does not depend on the order in which the list box shows the names. With
            // no line selected it becomes -1 and the dialog stays open.
            const int which = line == LB_ERR
                                  ? -1
                                  : (int)SendDlgItemMessage(hDlg, NAME_LIST, LB_GETITEMDATA, (WPARAM)line, 0);
            if (which < 0 || which >= sClass->nStudents) return TRUE; // nobody chosen yet
            // The record is copied whole because ChooseChild frees the class as soon as the dialog
            // has closed.
            sChild = sClass->students[which];
            EndDialog(hDlg, 1);
        } else if (wParam == IDCANCEL) EndDialog(hDlg, 0);
        else if (wParam == NAME_LIST && HIWORD(lParam) == LBN_DBLCLK) SendMessage(hDlg, WM_COMMAND, IDOK, 0);
        return TRUE;
    default: return FALSE;
    }
}

// The child chosen from the class into *child; FALSE when none was.
static BOOL ChooseChild(HWND hWnd, STUDENTDATA *child) {
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    // sClass must be set before DialogBox runs, since WM_INITDIALOG already reads it.
    sClass = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    if (!sClass) return FALSE;
    ReadClassList(sClass);
    FARPROC proc = MakeProcInstance((FARPROC)CHILDLISTDLGPROC, ghInstance);
    const int chosen = DialogBox(ghInstance, "CHILD_DLOG", hWnd, (DLGPROC)proc);
    FreeProcInstance(proc);
    GlobalUnlock(hList);
    GlobalFree(hList);
    sClass = NULL;
    *child = sChild;
    // DialogBox returns -1 when it cannot open the dialog, so only 1, the value given for OK,
    // counts as a choice.
    return chosen == 1;
}

static void ShowCharts(HDC hdc, const STUDENTDATA *child, const CHARTDATA *data) {
    char format[STRING_BUFFER_SIZE], text[2 * STRING_BUFFER_SIZE];
    const CHARTSTYLE style = {cgaMap[TEXT_COLOR], cgaMap[TEXT_COLOR], cgaMap[LINE_COLOR], cgaMap[LINE_COLOR], 1};
    SetBkMode(hdc, TRANSPARENT);
    // Comes before sfont is selected, because the plate is labelled in whatever font hdc holds.
    ShowPrintButton(hdc);
    GetIndCString(format, HISTORY_LIST, PLACARD_TEXT);
    wsprintf(text, "%s %s", (LPCSTR)child->name, (LPCSTR)child->lastName);
    wsprintf(format + lstrlen(format) + 1, format, (LPCSTR)text);
    ShowPlacard(hdc, format + lstrlen(format) + 1);
    SelectFont(hdc, sfont);
    // the charts down to the Print plate
    RECT area = {promptArea.left, promptArea.top, promptArea.right, problemPoint.top - 2};
    DrawProgressCharts(hdc, &area, GetFontHeight(hdc, sfont), data, &style);
}

// Takes hdc by address because StashDCData and GrabDCData do; the caller goes on to restore the
// screen and release the context through the same variable.
static void RunChartScreen(HDC *hdc, const STUDENTDATA *child, const CHARTDATA *data) {
    PCXtoPicData(*hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    SwitchScreen(*hdc, BOARD_BACKDROP, 0, REPORT_RECTS);
    GetRect(1, &promptArea);
    GetRect(2, &headerRect);
    GetRect(3, &nxtRect);
    GetRect(4, &problemPoint);
    GetRect(5, &mnuRect);
    ShowCharts(*hdc, child, data);
    focusList[PRINT_ENTRY] = 4 | HiliteWidth(2) | HiliteInflate(2);
    focusList[MENU_ENTRY] = 5 | HiliteWidth(2) | HiliteInflate(2);
    nFocus = 2;
    gExitButton = MENU_ENTRY;
    SetupIcons(*hdc, ONLY_MENU_ICON);
    DisplayToOffScreen(*hdc);
    StashDCData(theWindow, hdc);
    for (;;) {
        WaitForContinue();
        // Prints the data already read, so the paper shows the same games as the screen.
        if (gChoice == PRINT_ENTRY) PrintProgressChart(child, data);
        else if (gChoice == MENU_ENTRY) break;
    }
    GrabDCData(theWindow, hdc);
    FreePicData(&IconPicData);
}

void DoProgressOverTime(HWND hWnd) {
    static BOOL showing = FALSE;
    SCREENSTATE saved;
    STUDENTDATA child;
    // While the charts are up a further request ends here, before a second dialog could overwrite
    // sChild or a second screen the shared rectangles and focus list.
    if (showing || !ChooseChild(hWnd, &child)) return;
    HGLOBAL hCharts = GlobalAlloc(GHND, sizeof(CHARTDATA));
    CHARTDATA *data = hCharts ? (CHARTDATA *)GlobalLock(hCharts) : NULL;
    if (!data) return;
    // After a failed read the data is all zeros, so the screen still opens, with the not-played
    // text in each chart.
    if (!ReadChartData(child.name, child.lastName, data)) TellHistoryNotice(hWnd);
    showing = TRUE;
    UpdateWindow(theWindow); // the screen whole again where the dialog was
    HDC hdc = GetDC(theWindow);
    // The screen is saved before RunChartScreen draws over it, and restored before the context is
    // released.
    SaveUnderScreen(hdc, &saved);
    RunChartScreen(&hdc, &child, data);
    RestoreUnderScreen(hdc, &saved);
    ReleaseDC(theWindow, hdc);
    showing = FALSE;
    GlobalUnlock(hCharts);
    GlobalFree(hCharts);
}
