// Reaching a dialog's controls by id, and what the controls share.
#include <strings.h>

#include "core/handles.h"
#include "user/dialog_internal.h"
#include "user/window_internal.h"

namespace w16::user {

// Finds a dialog's controls by id and translates template class names into window classes. The
// calls that take an id resolve it through GetDlgItem and hand the result, null included, to the
// matching window function. Notices go the other way, from a control to its parent as WM_COMMAND
// with id, handle and code. Class names match without regard to case; a null name counts as a
// static, and an unknown one is passed on unchanged.
std::string controlClassFor(const char *templateClass) {
    struct Known {
        const char *name;
        const char *cls;
    };
    static const Known kKnown[] = {
        {"BUTTON", kButtonClass}, {"STATIC", kStaticClass}, {"LISTBOX", kListBoxClass}, {"EDIT", kEditClass}};
    if (!templateClass) return kStaticClass;
    for (const Known &k : kKnown)
        if (::strcasecmp(templateClass, k.name) == 0) return k.cls;
    return templateClass;
}

std::string controlKind(HWND control) {
    Window *w = find(control);
    if (!w) return "none";
    if (w->className == kButtonClass) return "button";
    if (w->className == kListBoxClass) return "listbox";
    if (w->className == kEditClass) return "edit";
    // The low four style bits hold the kind of static.
    if (w->className == kStaticClass) return (w->style & 0x0F) == SS_ICON ? "icon" : "text";
    return w->className;
}

WPARAM wordOf(HWND hwnd) { return static_cast<WPARAM>(handleValue(hwnd)); }
HWND windowOfWord(WORD value) { return handleOf<HWND>(value); }

void notifyParent(HWND control, WORD code) {
    Window *w = find(control);
    // A window without a parent has nobody to notify.
    if (!w || !w->parent) return;
    SendMessage(w->parent, WM_COMMAND, static_cast<WPARAM>(w->id), MAKELPARAM(wordOf(control), code));
}

POINT pointOf(LPARAM lParam) {
    // Sign extension keeps points left of or above the origin negative: 0xFFFE becomes -2.
    return POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
}

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

HWND GetDlgItem(HWND hwndDlg, int id) {
    Window *d = find(hwndDlg);
    if (!d) return nullptr;
    // Ids are compared as words, so -1 finds a control whose id is kept as 65535. Of several equal
    // ids, the first in the children list is returned.
    for (HWND c : d->children)
        if (Window *w = find(c); w && static_cast<WORD>(w->id) == static_cast<WORD>(id)) return c;
    return nullptr;
}

int GetDlgCtrlID(HWND hwnd) { return static_cast<int>(GetWindowLong(hwnd, GWW_ID)); }
void SetDlgItemText(HWND hwndDlg, int id, LPCSTR text) { SetWindowText(GetDlgItem(hwndDlg, id), text); }
int GetDlgItemText(HWND hwndDlg, int id, LPSTR buf, int cbMax) {
    return GetWindowText(GetDlgItem(hwndDlg, id), buf, cbMax);
}
LRESULT SendDlgItemMessage(HWND hwndDlg, int id, UINT msg, WPARAM wParam, LPARAM lParam) {
    return SendMessage(GetDlgItem(hwndDlg, id), msg, wParam, lParam);
}

// Procedures need no instance thunks here: the address is the procedure.
FARPROC MakeProcInstance(FARPROC proc, HINSTANCE) { return proc; }
void FreeProcInstance(FARPROC) {}

} // extern "C"
