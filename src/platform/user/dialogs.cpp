// Dialog boxes. No dialog template is built yet, so a dialog fails to open
// the way the old platform's did for a missing template: DialogBox gives -1.
#include "core/bridge.h"
#include "user/window_internal.h"

extern "C" {

int DialogBox(HINSTANCE, LPCSTR, HWND, DLGPROC) { return -1; }
void EndDialog(HWND, int) {}
HWND GetDlgItem(HWND, int) { return nullptr; }
int GetDlgCtrlID(HWND hwnd) { return static_cast<int>(GetWindowLong(hwnd, GWW_ID)); }
void SetDlgItemText(HWND hwndDlg, int id, LPCSTR text) { SetWindowText(GetDlgItem(hwndDlg, id), text); }
int GetDlgItemText(HWND hwndDlg, int id, LPSTR buf, int cbMax) { return GetWindowText(GetDlgItem(hwndDlg, id), buf, cbMax); }
LRESULT SendDlgItemMessage(HWND hwndDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(hwndDlg, id), msg, wParam, lParam);
}
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) { return DefWindowProc(hwnd, msg, wParam, lParam); }

// Procedures need no instance thunks here: the address is the procedure.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

} // extern "C"
