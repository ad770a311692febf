// Shared types and the globals the whole program reads.
#pragma once

#include "win16.h"

typedef struct tagPICDATA {
    HBITMAP hPicBitmap;  // the image, transparent pixels black
    HBITMAP hMaskBitmap; // monochrome mask, or 0
} PICDATA, *PPICDATA, *LPPICDATA;

typedef struct tagSAVEDATA {
    HBITMAP hSaveBitmap;
    RECT saveRect;
} SAVEDATA, *PSAVEDATA, *LPSAVEDATA;

typedef struct tagDCDATA {
    int font;
    int fgColor;
    int bgColor;
} DCDATA, *PDCDATA, *LPDCDATA;

typedef struct tagSTUDENTDATA {
    char name[32];
    char lastName[32];
    BYTE results[128];
} STUDENTDATA, *PSTUDENTDATA, *LPSTUDENTDATA;

// The handler type of the slots.
typedef LRESULT (*HANDLERPROC)(HWND, UINT, WPARAM, LPARAM);

extern HINSTANCE ghInstance;
extern HWND theWindow;
extern const char gszAppName[];

// Results of waits and the choices the activities read.
extern short gChoice;
extern short gActivity;
extern short gPresentation;
// When the game under way began (GetTickCount).
extern DWORD gGameStart;
extern COLORREF gFocusColor;

// Handler slots of the main window.
extern HANDLERPROC gWindowHandler;
extern HANDLERPROC gActivateProc;
extern HANDLERPROC gSetFocusProc;
extern HANDLERPROC gKillFocusProc;
extern HANDLERPROC gKeyProc;
extern HANDLERPROC gCharProc;
extern HANDLERPROC gContentProc;
extern HANDLERPROC gUpdateProc;
extern HANDLERPROC gAnimationProc;

// Menu-bar settings and the one timer.
extern int gMenusEnabled;
extern int speedFactor;
extern UINT gTimer;
extern LONG gNextAnimation;
extern short gAnimationStage;

// Sound state.
extern short gSound;
extern short gVoice;
extern short gThemePlaying;
extern UINT gSoundDevice;
extern UINT gSoundElement;
extern short gDiskBased;

// The chosen student and the current game.
extern int studentNumber;
extern char studentName[32];
extern char lastName[32];
extern short problemNumber;
extern short nCorrect;
extern short nTried;
extern int s_array[120];

// The mascot on screen (0 red, 1 green, 2 yellow, 3 blue; only mod 4 counts)
// and the file name of the next speech, built by the callers of the voice.
extern short gWhichAnimation;
extern char talk[15];
