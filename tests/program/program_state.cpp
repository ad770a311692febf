#include <vector>

#include "core/host.h"
#include "kernel/history_notice.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

// The modules' globals, file-local ones too, as the linker gathered them
// (group_globals.sh); the bounds are the linker's.
extern "C" unsigned char __start_numbrook_data[], __stop_numbrook_data[];
extern "C" unsigned char __start_numbrook_bss[], __stop_numbrook_bss[];

namespace {

struct Block {
    unsigned char *from, *to;
    std::vector<unsigned char> kept;
};
Block gBlocks[] = {{__start_numbrook_data, __stop_numbrook_data, {}}, {__start_numbrook_bss, __stop_numbrook_bss, {}}};

// Byte by byte, unseen by AddressSanitizer: between the globals lie the
// poisoned zones it keeps around each of them.
#if defined(__clang__) || defined(__GNUC__)
__attribute__((no_sanitize("address")))
#endif
void CopyBytes(volatile unsigned char *to, const volatile unsigned char *from, size_t n) {
    for (size_t i = 0; i < n; ++i) to[i] = from[i];
}

void KeepModuleGlobals() {
    for (Block &b : gBlocks) {
        b.kept.resize(static_cast<size_t>(b.to - b.from));
        CopyBytes(b.kept.data(), b.from, b.kept.size());
    }
}

void RestoreModuleGlobals() {
    for (Block &b : gBlocks) CopyBytes(b.from, b.kept.data(), b.kept.size());
}

// Dialogs and windows of tests' own go; the frame with the main window stays,
// with a fresh menu, no timers, and nothing in the queue.
void CloseWhatTestsLeft() {
    HWND frame = GetParent(theWindow);
    // Collected before the first DestroyWindow, since destroying changes the set of top-level
    // windows. A window that already went with its owner is passed over by IsWindow.
    std::vector<HWND> others;
    for (HWND h : w16::user::topLevels())
        if (h != frame) others.push_back(h);
    for (HWND h : others)
        if (IsWindow(h)) DestroyWindow(h);
    w16::user::killTimersOf(theWindow);
    w16::user::killTimersOf(frame);
    // SetMenu does not destroy the menu it replaces, so the old one is destroyed by hand, after
    // the frame has let go of it.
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
