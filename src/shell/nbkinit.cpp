/*
 * Brings the program up in two steps and takes it down again. Initialize registers the frame class
 * and creates the frame, whose WM_CREATE handler makes the child window kept in theWindow.
 * InitTheRest then relies on that child while it sets up drawing contexts, fonts, handler slots,
 * settings and the wave device. ShutDown releases what these steps and the activities left in the
 * shared globals.
 */
#include "shell/nbkinit.h"

#include <stdlib.h>

#include "activities/module1c.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "print/wksheet.h"
#include "resources/menuids.h"
#include "shell/globals.h"
#include "shell/nbkwnd.h"

static const char gszFrameClass[] = "Fullscreen Window";

// ShutDown calls FreeCardPictureData whether or not cards were loaded, so the handles start out
// null.
void InitCardPictureData(void) {
    cardPicData.hPicBitmap = cardPicData.hMaskBitmap = 0;
    backingPicData.hPicBitmap = backingPicData.hMaskBitmap = 0;
}

void FreeCardPictureData(void) {
    FreePicData(&cardPicData);
    FreePicData(&backingPicData);
}

int Initialize(void) {
    WNDCLASS wc = {};
    RECT desk;
    srand(GetRandomSeed());
    wc.style = CS_HREDRAW | CS_VREDRAW;
    wc.lpfnWndProc = FULLWINDOWPROC;
    wc.hInstance = ghInstance;
    wc.hIcon = LoadIcon(ghInstance, "APP_ICON");
    wc.hCursor = LoadCursor(NULL, IDC_ARROW);
    wc.hbrBackground = (HBRUSH)GetStockObject(LTGRAY_BRUSH);
    wc.lpszMenuName = "MAINMENU";
    wc.lpszClassName = gszFrameClass;
    if (!RegisterClass(&wc)) return 0;

    // Cleared before CreateWindow, not after: WM_CREATE arrives during that call, and
    // CreateMainWindow stores the child here.
    theWindow = NULL;
    GetWindowRect(GetDesktopWindow(), &desk);
    // Centres the frame on the desktop: at 1024 by 768 it lands at (192, 144).
    HWND frame = CreateWindow(gszFrameClass, gszAppName, WS_OVERLAPPED | WS_VISIBLE | WS_SYSMENU | WS_MINIMIZEBOX,
                              (desk.left + desk.right - 640) / 2, (desk.top + desk.bottom - 480) / 2, 640, 480, NULL,
                              NULL, ghInstance, NULL);
    ShowWindow(frame, SW_SHOW);
    UpdateWindow(frame);
    return 1;
}

static void SetMenuMarks(void) {
    HWND frame = theWindow ? GetParent(theWindow) : NULL;
    HMENU menu = frame ? GetMenu(frame) : NULL;
    if (!menu) return;
    // The item's id is No Delay's minus speedFactor: 0 marks No Delay itself, the starting value 2
    // the id two below it.
    CheckMenuItem(menu, IDM_SPEED_NO_DELAY - speedFactor, MF_CHECKED);
    if (gSound && gSoundDevice) {
        CheckMenuItem(menu, IDM_SOUND_ON, MF_CHECKED);
        CheckMenuItem(menu, IDM_SOUND_OFF, MF_UNCHECKED);
    }
    if (gVoice) {
        CheckMenuItem(menu, IDM_VOICE_ON, MF_CHECKED);
        CheckMenuItem(menu, IDM_VOICE_OFF, MF_UNCHECKED);
    } else {
        // gVoice is 0 at this point only when InitTheRest could not open the wave device, so both
        // items are greyed.
        EnableMenuItem(menu, IDM_VOICE_ON, MF_GRAYED | MF_DISABLED);
        EnableMenuItem(menu, IDM_VOICE_OFF, MF_GRAYED | MF_DISABLED);
    }
}

int InitTheRest(void) {
    MCI_OPEN_PARMS open = {};
    HDC hdc;

    offScreenDC = backdropDC = 0;
    offScreen.hPicBitmap = backdrop.hPicBitmap = 0;
    hdc = GetDC(theWindow);
    offScreenDC = CreateCompatibleDC(NULL);
    backdropDC = CreateCompatibleDC(NULL);
    SetFGColor(hdc, 0);
    SetBGColor(hdc, 15);
    ReleaseDC(theWindow, hdc);

    InitFonts();
    sfont = 0;
    mfont = 1;
    lfont = 2;
    wfont = 3;
    bfont = 11;

    gWindowHandler = gActivateProc = gSetFocusProc = gKillFocusProc = NULL;
    gKeyProc = gCharProc = gContentProc = gUpdateProc = gAnimationProc = NULL;
    gNextAnimation = 0;

    gSound = 1;
    gVoice = 1;
    gDiskBased = 0;
    open.lpstrDeviceType = "waveaudio";
    // A nonzero result is an error. The device id then stays 0, which also keeps the Sound and
    // Voice commands from turning either setting on later.
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_TYPE | MCI_WAIT, &open)) {
        gSoundDevice = 0;
        gVoice = 0;
        gSound = 0;
    } else {
        gSoundDevice = open.wDeviceID;
    }

    gSoundElement = 0;
    gMenusEnabled = 1;
    studentName[0] = '\0';
    speedFactor = 2;
    // Must follow the sound, voice and speed settings, since the marks are read from them.
    SetMenuMarks();
    GetDefaultPrinterParams();
    InitCardPictureData();
    return 1;
}

void ShutDown(void) {
    MCI_GENERIC_PARMS parms = {};
    int i;
    for (i = 0; i < NFONTS; i++)
        if (gFont[i]) {
            DeleteObject(gFont[i]);
            gFont[i] = 0;
        }
    FreeRectData();
    FreePicData(&beadPicData);
    FreePicData(&digitPicData);
    FreePicData(&oddEvenPicData); // Odd 'n Even's own strip, when the program ends in that game
    FreePicData(&IconPicData);
    ClearSaveRestore(&gFocusSave);
    FreePicData(&animPicData);
    FreeCardPictureData();
    if (offScreenDC) {
        // A bitmap cannot be deleted while a context holds it, so the one kept in hMaskBitmap is
        // selected in place of the page. The field is zeroed before FreePicData so that only the
        // page's own bitmap is left there to free.
        if (offScreen.hMaskBitmap) SelectObject(offScreenDC, offScreen.hMaskBitmap);
        DeleteDC(offScreenDC);
        offScreenDC = 0;
        offScreen.hMaskBitmap = 0;
        FreePicData(&offScreen);
    }
    if (backdropDC) {
        FreePicData(&backdrop);
        DeleteDC(backdropDC);
        backdropDC = 0;
    }
    // The playing element is closed before the wave device, and MCI_WAIT makes each close finish
    // before the next step.
    if (gSoundElement) {
        mciSendCommand(gSoundElement, MCI_CLOSE, MCI_WAIT, &parms);
        gSoundElement = 0;
    }
    if (gSoundDevice) {
        mciSendCommand(gSoundDevice, MCI_CLOSE, MCI_WAIT, &parms);
        gSoundDevice = 0;
    }
    // Comes after the contexts are gone: SplashPage selected this palette into offScreenDC, and a
    // palette must not be deleted while selected.
    if (ghPalette) {
        DeleteObject(ghPalette);
        ghPalette = 0;
    }
}
