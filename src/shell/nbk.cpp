/*
 * Drives the program from start-up to exit as a tree of blocking menu loops. WINMAIN sets
 * everything up, shows the splash page and the name list, then dispatches main menu choices until
 * item 6 shuts down. The menus go through ShowMenu, which leaves its answer in the shared gChoice,
 * so an answer needed later must be copied before another menu appears.
 */
#include "shell/nbk.h"

#include "interact/focus.h"
#include "interact/miscutil.h"
#include "media/sound.h"
#include "media/strlist.h"
#include "picture/pictutil.h"
#include "print/wksheet.h"
#include "records/namelist.h"
#include "records/progress.h"
#include "shell/globals.h"
#include "shell/module1.h"
#include "shell/module2.h"
#include "shell/nbkinit.h"

#define MENU_BACKDROP 2
#define MAIN_MENU 1000
#define CLASSROOM_MENU 1500
#define COLORING_MENU 1400
#define OPERATION_MENU 1700

// Pale yellow frames once the child has answered a classroom or range menu.
#define ANSWERED_FOCUS_COLOR 0x0056FFFF

void ShowMenu(int listId) {
    HDC hdc = GetDC(theWindow);
    SwitchScreen(hdc, MENU_BACKDROP, listId, 0);
    ReleaseDC(theWindow, hdc);
    WaitForMenu();
}

// An empty gUpdateProc lets MAINWNDPROC repaint from the off-screen page, and an empty
// gAnimationProc keeps a closing menu from restarting the timer.
void ClearActivityHandlers(void) {
    gUpdateProc = NULL;
    gAnimationProc = NULL;
}

void SplashPage(void) {
    char fileName[256];
    HDC hdc = GetDC(theWindow);
    GetIndCString(fileName, 2100, 1);
    PCXtoPicData(hdc, fileName, &ghPalette, &backdrop, 0);
    DrawBackdrop(hdc, NULL);
    SelectPalette(offScreenDC, ghPalette, FALSE);
    RealizePalette(offScreenDC);
    DisplayToOffScreen(hdc);
    FreePicData(&backdrop);
    TimedDelay(2000);
    ReleaseDC(theWindow, hdc);
}

void DoClassroom(void) {
    for (;;) {
        ShowMenu(CLASSROOM_MENU);
        const short choice = gChoice;
        gFocusColor = ANSWERED_FOCUS_COLOR;
        // An answer other than 1 to 3 does nothing and the menu is shown again.
        if (choice == 1) DoModule1();
        else if (choice == 2) DoModule2();
        else if (choice == 3) return;
    }
}

void DoColoringBook(void) {
    for (;;) {
        ShowMenu(COLORING_MENU);
        if (gChoice >= 6) return;
        PrintRexoPic(gChoice);
    }
}

// The range lists by operation; division's starts at 3-7 and has no 1-5.
static const int rangeMenu[4] = {640, 650, 660, 680};

// Division's list lacks the first range, so its items sit one level higher: item 1 gives 0 for
// addition but 1 for division. Item 4 is level 3 for the other operations, while for division it
// is already the way back and gives -1.
int WorkSheetRange(int signOfOperator, int choice) {
    const int division = signOfOperator == 3;
    if (choice >= 1 && choice <= 3) return division ? choice : choice - 1;
    if (choice == 4 && !division) return 3;
    return -1;
}

void DoWorkSheet(void) {
    ShowMenu(OPERATION_MENU);
    // Keeps the index into rangeMenu within 0 to 3.
    if (gChoice < 1 || gChoice > 4) return;
    const int SignOfOperator = gChoice - 1;
    ShowMenu(rangeMenu[SignOfOperator]);
    gFocusColor = ANSWERED_FOCUS_COLOR;
    // The last item, "Return to ...", leads straight back to the main menu.
    const int Range = WorkSheetRange(SignOfOperator, gChoice);
    if (Range < 0) return;
    PrintWorksheet1(SignOfOperator, Range);
}

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
    ghInstance = hInstance;
    // In Win16 this handle is nonzero when another copy is running; leaving here comes before any
    // class is registered or device opened.
    if (hPrevInstance) {
        MessageBox(theWindow, "The program is already running!", "WARNING", MB_ICONHAND | MB_OK);
        return 1;
    }
    if (!Initialize()) return 0;
    // Needs the window made by Initialize, and creates the offScreenDC that SplashPage draws with.
    InitTheRest();
    SplashPage();
    PlayTheme();
    DoNameList(theWindow);

    for (;;) {
        ShowMenu(MAIN_MENU);
        switch (gChoice) {
        case 1: DoClassroom(); break;
        case 2:
            StopTheme();
            DoProgressReport();
            PlayTheme();
            break;
        case 3:
            StopTheme();
            DoColoringBook();
            PlayTheme();
            break;
        case 4:
            StopTheme();
            DoWorkSheet();
            break;
        case 5:
            StopTheme();
            DoParentsPage();
            PlayTheme();
            break;
        case 6: ShutDown(); return 0;
        default: break;
        }
    }
}
