// The dialog keyboard: Tab and Shift+Tab between controls, Enter for the
// default button, Escape for Cancel; everything else goes to the control.
#include <vector>

#include "user/dialog_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

bool isWithin(HWND dlg, HWND hwnd) {
    for (Window *w = find(hwnd); w; w = find(w->parent))
        if (w->handle == dlg) return true;
    return false;
}

// The dialog's controls in the order of its template.
std::vector<HWND> controlsOf(HWND dlg) {
    Window *w = find(dlg);
    if (!w) return {};
    return std::vector<HWND>(w->children.rbegin(), w->children.rend());
}

// Its own style counts, so that the focus can be given before the dialog shows.
bool reachable(HWND c) {
    LONG style = GetWindowLong(c, GWL_STYLE);
    return (style & WS_VISIBLE) && (style & WS_TABSTOP) && !(style & WS_DISABLED);
}

void moveFocus(HWND dlg, HWND from, bool backwards) {
    HWND to = GetNextDlgTabItem(dlg, from, backwards);
    if (!to || to == from) return;
    SetFocus(to);
    if (SendMessage(to, WM_GETDLGCODE, 0, 0) & DLGC_HASSETSEL) SendMessage(to, EM_SETSEL, 0, MAKELPARAM(0, 0xFFFF));
}

void press(HWND dlg, WORD id) {
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button)) {
        MessageBeep(0);
        return;
    }
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(wordOf(button), BN_CLICKED));
}

WORD defaultId(HWND dlg, HWND focus, UINT focusCode) {
    if (focusCode & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) return static_cast<WORD>(GetDlgCtrlID(focus));
    LRESULT def = SendMessage(dlg, DM_GETDEFID, 0, 0);
    return HIWORD(def) == DC_HASDEFID ? LOWORD(def) : IDOK;
}

} // namespace

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

HWND GetNextDlgTabItem(HWND dlg, HWND from, BOOL previous) {
    std::vector<HWND> controls = controlsOf(dlg);
    int n = static_cast<int>(controls.size());
    int at = -1;
    for (int i = 0; i < n; ++i)
        if (controls[i] == from) at = i;
    if (at < 0) at = previous ? 0 : n - 1; // from none: the first (or, going back, the last)
    for (int step = 1; step <= n; ++step) {
        int i = ((at + (previous ? -step : step)) % n + n) % n;
        if (reachable(controls[i])) return controls[i];
    }
    return nullptr;
}

BOOL IsDialogMessage(HWND dlg, LPMSG msg) {
    if (!msg || !isWithin(dlg, msg->hwnd)) return FALSE;
    if (msg->message == WM_MOUSEWHEEL) {
        // The wheel turns the list under the pointer, wherever the focus is.
        HWND under = WindowFromPoint(
            POINT{static_cast<int16_t>(LOWORD(msg->lParam)), static_cast<int16_t>(HIWORD(msg->lParam))});
        if (under && under != msg->hwnd && isWithin(dlg, under)) {
            SendMessage(under, WM_MOUSEWHEEL, msg->wParam, msg->lParam);
            return TRUE;
        }
        return FALSE;
    }
    if (msg->message != WM_KEYDOWN) return FALSE;
    UINT code = static_cast<UINT>(SendMessage(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg)));
    if (code & DLGC_WANTALLKEYS) return FALSE;
    switch (msg->wParam) {
    case VK_TAB:
        if (code & DLGC_WANTTAB) return FALSE;
        moveFocus(dlg, msg->hwnd, GetKeyState(VK_SHIFT) < 0);
        return TRUE;
    case VK_RETURN: press(dlg, defaultId(dlg, msg->hwnd, code)); return TRUE;
    case VK_ESCAPE: press(dlg, IDCANCEL); return TRUE;
    default: return FALSE;
    }
}

} // extern "C"
