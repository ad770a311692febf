/*
 * Runs a dialog for a test and records what it did. RunDialog queues the test's step with a short
 * timer and enters the modal loop, where the timer calls the step with the active window. Commands
 * pass through RecordingDialogProc into the shared gDialogLog, which tests clear beforehand and
 * read afterwards.
 */
#include "user_dialog_support.h"

#include <cstring>

#include "core/screen.h"

DialogLog gDialogLog;

namespace {

std::vector<std::function<void(HWND)>> gInside; // one for each dialog running

void InsideStep(HWND, UINT, UINT id, DWORD) {
    // The timer goes first: a step may run a nested dialog, whose loop would otherwise fire it
    // again.
    KillTimer(nullptr, id);
    // The step is taken off the stack before it runs, so that a nested dialog's step can take the
    // last place.
    std::function<void(HWND)> step = std::move(gInside.back());
    gInside.pop_back();
    if (step) step(GetActiveWindow());
}

} // namespace

BOOL RecordingDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_INITDIALOG: gDialogLog.initFocusWord = wParam; return TRUE;
    case WM_COMMAND:
        gDialogLog.commands.push_back(DialogCommand{wParam, HIWORD(lParam)});
        if (wParam == IDOK || wParam == IDCANCEL) {
            char text[256];
            // The text must be read before EndDialog, while control 101 still exists.
            GetDlgItemText(dlg, 101, text, sizeof text);
            gDialogLog.textAtEnd = text;
            if (gDialogLog.atEnd) gDialogLog.atEnd(dlg);
            EndDialog(dlg, wParam);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void RunInsideNextDialog(std::function<void(HWND)> inside) {
    gInside.push_back(std::move(inside));
    SetTimer(nullptr, 0, 1, InsideStep);
}

int RunDialog(const DLGTEMPLATEDEF &t, HWND owner, std::function<void(HWND)> inside, DLGPROC proc) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE, sizeof t);
    std::memcpy(GlobalLock(block), &t, sizeof t);
    GlobalUnlock(block);
    // This has to come before the call below, which blocks until the dialog ends.
    RunInsideNextDialog(std::move(inside));
    int result = DialogBoxIndirect(nullptr, block, owner, proc);
    GlobalFree(block);
    return result;
}

std::string CentreOf(HWND control) {
    RECT r;
    GetWindowRect(control, &r);
    return std::to_string((r.left + r.right) / 2) + " " + std::to_string((r.top + r.bottom) / 2);
}

std::vector<WPARAM> CommandIds() {
    std::vector<WPARAM> ids;
    for (const DialogCommand &c : gDialogLog.commands)
        if (c.code == BN_CLICKED) ids.push_back(c.id);
    return ids;
}

void PumpMessages() {
    MSG m;
    while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
}

uint32_t ScreenPixel(int x, int y) { return w16::screen::pixels()[y * w16::screen::kWidth + x]; }
