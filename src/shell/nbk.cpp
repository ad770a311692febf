#include "shell/nbk.h"

#include "interact/miscutil.h"
#include "media/sound.h"
#include "media/strlist.h"
#include "picture/pictutil.h"
#include "records/namelist.h"
#include "records/progress.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"

// Shows the menu of string list L on the menu backdrop and waits for a choice.
static void ShowMenu(int listId) {
    HDC hdc = GetDC(theWindow);
    SwitchScreen(hdc, 2, listId, 0);
    DisplayToOffScreen(hdc);
    ReleaseDC(theWindow, hdc);
    // Until the choice menus land, a click on the page chooses nothing.
    WaitForClick();
    gChoice = 0;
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

void DoClassroom(void) {}
void DoColoringBook(void) {}
void DoWorkSheet(void) {}

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR, int) {
    ghInstance = hInstance;
    if (hPrevInstance) {
        MessageBox(theWindow, "The program is already running!", "WARNING", MB_ICONHAND | MB_OK);
        return 1;
    }
    if (!Initialize()) return 0;
    InitTheRest();
    SplashPage();
    PlayTheme();
    DoNameList(theWindow);

    for (;;) {
        ShowMenu(1000);
        switch (gChoice) {
        case 1:
            DoClassroom();
            break;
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
        case 6:
            ShutDown();
            return 0;
        default:
            break;
        }
    }
}
