/*
 * Pumps window messages one at a time and builds blocking waits on that pump. A wait installs its
 * handlers in shared globals, pumps until a handler sets gChoice to 1, then clears the handlers
 * again. Separate helpers remove stale mouse and key messages from the queue by their time stamp.
 */
#include "interact/miscutil.h"

#include "shell/globals.h"
#include "shell/nbkinit.h"

void MainEvent(void) {
    MSG msg;
    if (GetMessage(&msg, NULL, 0, 0)) {
        TranslateMessage(&msg);
        DispatchMessage(&msg);
        return;
    }
    // GetMessage gives 0 for WM_QUIT, so no wait below has to test for it: the process ends here.
    ShutDown();
    ExitProcess(msg.wParam);
}

LRESULT delayHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    switch (iMessage) {
    case WM_USER:
        gTimer = SetTimer(hWnd, 1, wParam, NULL);
        // without a timer the delay could never end: let it end at once
        gChoice = gTimer ? 0 : 1;
        gMenusEnabled = gTimer ? 0 : 1;
        return 0;
    case WM_TIMER:
        KillTimer(hWnd, 1);
        gChoice = 1;
        gMenusEnabled = 1;
        return 0;
    case WM_LBUTTONDOWN: return 0;
    default: return DefWindowProc(hWnd, iMessage, wParam, lParam);
    }
}

void TimedDelay(int nMilliseconds) {
    gWindowHandler = delayHandler;
    PostMessage(theWindow, WM_USER, (WPARAM)nMilliseconds, 0);
    // The posted WM_USER runs only once the loop pumps it, so this reset cannot wipe out its
    // result.
    gChoice = 0;
    do {
        MainEvent();
    } while (gChoice == 0);
    gWindowHandler = NULL;
}

// A tick counts as 16 ms, so 60 ticks wait 960 ms.
void Delay60ths(int nTicks) { TimedDelay(nTicks * 16); }

LRESULT WaitClickContent(HWND, UINT, WPARAM, LPARAM) {
    gChoice = 1;
    return 1;
}

LRESULT WaitClickKey(HWND, UINT, WPARAM wParam, LPARAM) {
    if (wParam == VK_RETURN) gChoice = 1;
    return 0;
}

void WaitForClick(void) {
    gContentProc = WaitClickContent;
    gKeyProc = WaitClickKey;
    gChoice = -1;
    while (gChoice <= 0) MainEvent();
    gContentProc = NULL;
    gKeyProc = NULL;
}

static void DropRangeBefore(UINT first, UINT last, DWORD time) {
    MSG msg;
    // The signed difference still orders the times correctly when the tick count wraps round.
    while (PeekMessage(&msg, NULL, first, last, PM_NOREMOVE) && (LONG)(msg.time - time) < 0)
        PeekMessage(&msg, NULL, first, last, PM_REMOVE);
}

void DropInputBefore(DWORD time) {
    DropRangeBefore(WM_MOUSEFIRST, WM_MOUSELAST, time);
    DropRangeBefore(WM_KEYDOWN, WM_CHAR, time);
}

void DropQueuedInput(void) { DropInputBefore(GetTickCount() + 1); } // none is made later than now
