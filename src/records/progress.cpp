/*
 * Shows the score table of the current student with a Print plate and a menu icon, and waits there
 * until the menu is chosen. DoProgressReport loads the screen and fills the shared rectangles with
 * GetRect before anything is drawn, because ShowProgress lays its table out in promptArea and
 * ShowPrintButton draws at problemPoint. ShowProgress reads the record once and moves a single
 * ReportRow down the page, and ShowActivity prints one line of it.
 */
#include "records/progress.h"

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "print/wksheet.h"
#include "records/studfile.h"
#include "shell/globals.h"

#define BOARD_BACKDROP 3
#define REPORT_RECTS 1099
#define REPORT_LIST 29900
#define CORRECT_TRIED_TEXT 2
#define SCORE_TEXT 3
#define MODULE_NAME_TEXT 4 // the first module's; the second's follows
#define PRINT_TEXT 8
#define PLACARD_TEXT 11
#define ACTIVITY_LISTS 1100 // the first module's; the second's is 100 further
#define ONLY_MENU_ICON 0x0002
#define TABLE_COLOR 15
// These entries index focusList and are also the values gChoice takes when the child picks one.
#define PRINT_ENTRY 1
#define MENU_ENTRY 2

void ShowHeader(HDC hdc, int whichString, int whichIndex) {
    char msg[STRING_BUFFER_SIZE];
    SetBkMode(hdc, TRANSPARENT);
    GetIndCString(msg, whichString, whichIndex);
    ShowPlacard(hdc, msg);
}

// The three columns of one row: name, correct/tried, score.
struct ReportRow {
    RECT name, tried, score;
};

static void MoveRow(ReportRow *row, int dy) {
    OffsetRect(&row->name, 0, dy);
    OffsetRect(&row->tried, 0, dy);
    OffsetRect(&row->score, 0, dy);
}

// Module and activity count from 0 here. Each activity has a pair of results, correct then tried,
// and a module has eight: module 1, activity 2 reads results 12 and 13. With nothing tried the
// score column stays blank, which also avoids a division by zero.
static void ShowActivity(HDC hdc, const ReportRow &row, int module, int activity, const STUDENTDATA &record) {
    char text[STRING_BUFFER_SIZE];
    const int correct = record.results[8 * module + 2 * activity];
    const int tried = record.results[8 * module + 2 * activity + 1];
    GetIndCString(text, ACTIVITY_LISTS + 100 * module, activity + 1);
    PrintToBox(hdc, text, &row.name, 0);
    wsprintf(text, "%2d/%2d", correct, tried);
    PrintToBox(hdc, text, &row.tried, ALIGN_RIGHT);
    if (tried != 0) {
        wsprintf(text, "%d%%", correct * 100 / tried);
        PrintToBox(hdc, text, &row.score, ALIGN_RIGHT);
    }
}

void ShowProgress(HDC hdc, int startModule) {
    char text[STRING_BUFFER_SIZE];
    STUDENTDATA record;
    // A negative studentNumber gives the guest record, and a record that cannot be read comes back
    // as zeros, so the table then shows 0/0 on each line.
    ReadStudentRecord(studentNumber, &record);
    const int oldColor = SwapFGColor(hdc, TABLE_COLOR);
    SelectFont(hdc, sfont);
    const int h = GetFontHeight(hdc, sfont);

    RECT r = {promptArea.left, promptArea.top, promptArea.right, promptArea.top + h};
    OffsetRect(&r, 0, 10);
    // The name column gets two widths and the others one each: an area 440 wide gives w = 100,
    // columns ending at 200, 300 and 400, and 40 left over.
    const int w = (r.right - r.left - 40) / 4;
    ReportRow row = {{r.left, r.top, r.left + 2 * w, r.bottom},
                     {r.left + 2 * w, r.top, r.left + 3 * w, r.bottom},
                     {r.left + 3 * w, r.top, r.left + 4 * w, r.bottom}};

    TextFace(hdc, 700);
    RECT wideTried = row.tried;
    InflateRect(&wideTried, 40, 0);
    GetIndCString(text, REPORT_LIST, CORRECT_TRIED_TEXT);
    PrintToBox(hdc, text, &wideTried, ALIGN_RIGHT);
    GetIndCString(text, REPORT_LIST, SCORE_TEXT);
    PrintToBox(hdc, text, &row.score, ALIGN_RIGHT);
    // From the heading line at 0, the first module's name falls at 1.5h and its activities at 3.5h
    // to 6.5h; the second module's name falls at 8.5h and its activities at 10.5h to 13.5h.
    MoveRow(&row, h / 2);

    for (int module = startModule; module <= startModule + 1; ++module) {
        MoveRow(&row, h);
        GetIndCString(text, REPORT_LIST, MODULE_NAME_TEXT + module);
        PrintToBox(hdc, text, &row.name, ALIGN_CENTER);
        MoveRow(&row, 2 * h);
        for (int activity = 0; activity < 4; ++activity) {
            ShowActivity(hdc, row, module, activity, record);
            MoveRow(&row, h);
        }
    }
    TextFace(hdc, 400);
    SetFGColor(hdc, oldColor);
}

void ShowPrintButton(HDC hdc) {
    char label[STRING_BUFFER_SIZE];
    DrawBeveledRectangle(hdc, &problemPoint);
    GetIndCString(label, REPORT_LIST, PRINT_TEXT);
    PrintToBox(hdc, label, &problemPoint, ALIGN_CENTER | ALIGN_VCENTER);
}

void DoProgressReport(void) {
    HDC hdc = GetDC(theWindow);
    PCXtoPicData(hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    SwitchScreen(hdc, BOARD_BACKDROP, 0, REPORT_RECTS);
    GetRect(1, &promptArea);
    GetRect(2, &headerRect);
    GetRect(3, &nxtRect);
    GetRect(4, &problemPoint);
    GetRect(5, &mnuRect);
    SetBkMode(hdc, TRANSPARENT);

    ShowPrintButton(hdc);
    ShowHeader(hdc, REPORT_LIST, PLACARD_TEXT);
    ShowProgress(hdc, 0);

    // 4 and 5 are the numbers under which GetRect gave problemPoint and mnuRect.
    focusList[PRINT_ENTRY] = 4 | HiliteWidth(2) | HiliteInflate(2);
    focusList[MENU_ENTRY] = 5 | HiliteWidth(2) | HiliteInflate(2);
    nFocus = 2;
    gExitButton = MENU_ENTRY;
    SetupIcons(hdc, ONLY_MENU_ICON);
    DisplayToOffScreen(hdc);
    StashDCData(theWindow, &hdc);

    // Printing returns to the wait, so the report can be printed again; hdc is not used until
    // GrabDCData has handled it.
    for (;;) {
        WaitForContinue();
        if (gChoice == PRINT_ENTRY) PrintWorksheet1(-1, -1);
        else if (gChoice == MENU_ENTRY) break;
    }

    GrabDCData(theWindow, &hdc);
    FreePicData(&IconPicData);
    gUpdateProc = NULL;
    ReleaseDC(theWindow, hdc);
}
