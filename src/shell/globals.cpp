/*
 * Holds the single copy of the state shared by the window procedures, menus and activities;
 * whatever has no initial value starts at zero, so the handler slots begin empty.
 */
#include "shell/globals.h"

HINSTANCE ghInstance;
HWND theWindow;
const char gszAppName[] = "Quillo Numbrook";

short gChoice;
short gActivity;
short gPresentation;
DWORD gGameStart;
COLORREF gFocusColor = 0x00FFFFFF;

HANDLERPROC gWindowHandler;
HANDLERPROC gActivateProc;
HANDLERPROC gSetFocusProc;
HANDLERPROC gKillFocusProc;
HANDLERPROC gKeyProc;
HANDLERPROC gCharProc;
HANDLERPROC gContentProc;
HANDLERPROC gUpdateProc;
HANDLERPROC gAnimationProc;

int gMenusEnabled = 1;
// 2 is Normal: IDM_SPEED_NO_DELAY - 2 = 103.
int speedFactor = 2;
UINT gTimer;
LONG gNextAnimation;
short gAnimationStage;

short gSound = 1;
short gVoice = 1;
short gThemePlaying;
UINT gSoundDevice;
UINT gSoundElement;
short gDiskBased;

int studentNumber = -1;
char studentName[32];
char lastName[32];
short problemNumber;
short nCorrect;
short nTried;
int s_array[120];

short gWhichAnimation;
char talk[15];
