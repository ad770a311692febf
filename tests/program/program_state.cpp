#include <vector>

#include "core/host.h"
#include "kernel/history_notice.h"
#include "module_globals.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

namespace {

// Dialogs and windows of tests' own go; the frame with the main window stays,
// with a fresh menu, no timers, and nothing in the queue.
void CloseWhatTestsLeft() {
    HWND frame = GetParent(theWindow);
    std::vector<HWND> others;
    for (HWND h : w16::user::topLevels())
        if (h != frame) others.push_back(h);
    for (HWND h : others)
        if (IsWindow(h)) DestroyWindow(h);
    w16::user::killTimersOf(theWindow);
    w16::user::killTimersOf(frame);
    HMENU old = GetMenu(frame);
    SetMenu(frame, LoadMenu(ghInstance, "MAINMENU"));
    if (old) DestroyMenu(old);
}

} // namespace

void ResetProgramState() {
    ClearScript();
    w16::host::setSoundHardware(true);
    w16::kernel::forgetHistoryNotices();
    if (theWindow) {
        ShutDown();
        CloseWhatTestsLeft();
    }
    MSG msg; // a paint stays queued until its window is painted or validated
    while (PeekMessage(&msg, NULL, 0, 0, PM_REMOVE))
        if (msg.message == WM_PAINT) ValidateRect(msg.hwnd, NULL);
    // the globals as the windows' making leaves them, kept the first time
    static bool kept = false;
    if (kept) {
        RestoreModuleGlobals();
        if (!IsWindow(theWindow)) ADD_FAILURE() << "a test destroyed the program's window";
    } else if (Initialize()) {
        KeepModuleGlobals();
        kept = true;
    } else {
        ADD_FAILURE() << "the program's windows cannot be made";
    }
    InitTheRest();
    SetFocus(theWindow);
}
