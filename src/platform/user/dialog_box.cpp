// Modal dialog boxes: a template in dialog units made into a window with its
// controls, run in a loop of its own inside DialogBox until EndDialog.
#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "core/handles.h"
#include "core/screen.h"
#include "core/trace.h"
#include "user/dialog_internal.h"
#include "user/modal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// The state of one open dialog. EndDialog only sets ended and result here; the loop in runModal
// watches ended and takes the window down.
struct Dialog {
    DLGPROC proc = nullptr;
    std::string name;
    WORD defId = IDOK;
    HWND focus = nullptr; // the control that had the focus when the dialog was last active
    bool ended = false;
    int result = 0;
};
std::map<HWND, Dialog> gDialogs;

// Null for a window that is no dialog or whose entry is gone. Code that has sent messages looks
// the state up again, since a handler may have destroyed the dialog.
Dialog *dialogState(HWND hwnd) {
    auto it = gDialogs.find(hwnd);
    return it == gDialogs.end() ? nullptr : &it->second;
}

bool isControlOf(HWND dlg, HWND hwnd) {
    Window *w = find(hwnd);
    return w && w->parent == dlg;
}

// Gives the focus back to the control that last had it, or the first one
// the keyboard reaches.
void restoreFocus(HWND dlg, Dialog &d) {
    // The remembered control may have been disabled or destroyed since.
    HWND target = isControlOf(dlg, d.focus) && IsWindowEnabled(d.focus) ? d.focus
                                                                        : GetNextDlgTabItem(dlg, nullptr, FALSE);
    if (target) SetFocus(target);
}

// The dialog's procedure gets the same command as from a click on the button, and it is sent even
// where the template has no control with that id.
void sendCommand(HWND dlg, WORD id) {
    SendMessage(dlg, WM_COMMAND, id, MAKELPARAM(wordOf(GetDlgItem(dlg, id)), BN_CLICKED));
}

// The state is null while the window is being created and after its entry is erased, so the cases
// that use it test it first.
LRESULT defaultProcessing(HWND dlg, Dialog *d, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_ACTIVATE:
        if (!d) break;
        if (wParam == WA_INACTIVE) {
            // Remembered only when the focus is on one of the dialog's own controls.
            if (isControlOf(dlg, GetFocus())) d->focus = GetFocus();
        } else {
            restoreFocus(dlg, *d);
        }
        return 0;
    case WM_SETFOCUS:
        if (d) restoreFocus(dlg, *d);
        return 0;
    case WM_CLOSE: // the system menu's Close, Alt+F4, the window's close button
        sendCommand(dlg, IDCANCEL);
        return 0;
    case WM_NCLBUTTONDOWN:
        // The system menu holds Close alone here, so its box closes at once.
        if (wParam == HT_SYSMENU) return SendMessage(dlg, WM_SYSCOMMAND, SC_CLOSE, lParam);
        break;
    case DM_GETDEFID: return d ? MAKELONG(d->defId, DC_HASDEFID) : 0;
    case DM_SETDEFID:
        if (d) d->defId = wParam;
        // The default button is drawn differently, so the buttons must be repainted.
        invalidatePushButtons(dlg);
        return TRUE;
    case WM_NEXTDLGCTL: {
        // With a nonzero low word in lParam, wParam is the control itself; otherwise wParam gives
        // the direction, nonzero for the previous control.
        HWND target = LOWORD(lParam) ? windowOfWord(wParam) : GetNextDlgTabItem(dlg, GetFocus(), wParam != 0);
        if (target) SetFocus(target);
        return 0;
    }
    default: break;
    }
    return DefWindowProc(dlg, msg, wParam, lParam);
}

void ensureClasses() {
    static bool registered = false;
    if (registered) return;
    WNDCLASS wc{};
    wc.lpfnWndProc = DefDlgProc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.hbrBackground = static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH));
    wc.lpszClassName = kDialogClass;
    RegisterClass(&wc);
    registerButtonClass();
    registerStaticClass();
    registerListBoxClass();
    registerEditClass();
    registered = true;
}

// Dialog units to pixels, rounded as the old platform did.
int unitsAcross(int units) {
    int base = LOWORD(GetDialogBaseUnits());
    // Adding half the divisor rounds to the nearest pixel: with a base of 7, 5 units give (35 + 2)
    // / 4 = 9. Division drops the fraction towards zero, so negative units are rounded as positive
    // ones and negated, giving -9 for -5.
    return units >= 0 ? (units * base + 2) / 4 : -((-units * base + 2) / 4);
}
int unitsDown(int units) {
    int base = HIWORD(GetDialogBaseUnits());
    return units >= 0 ? (units * base + 4) / 8 : -((-units * base + 4) / 8);
}

// The window rectangle on the screen for the template's client area, kept on the screen.
RECT placeDialog(const DLGTEMPLATEDEF &t, HWND owner, DWORD style) {
    RECT r{unitsAcross(t.x), unitsDown(t.y), 0, 0};
    r.right = r.left + unitsAcross(t.cx);
    r.bottom = r.top + unitsDown(t.cy);
    // The template's position counts from the owner's client area, unless the style asks for
    // screen coordinates or there is no owner.
    if (!(t.style & DS_ABSALIGN) && owner) {
        POINT origin{0, 0};
        ClientToScreen(owner, &origin);
        OffsetRect(&r, origin.x, origin.y);
    }
    // The window does not exist yet, so a stand-alone Window carries the two properties set here
    // to frameMetrics.
    Window shape;
    shape.style = style;
    shape.modalFrame = (t.style & DS_MODALFRAME) != 0;
    FrameMetrics m = frameMetrics(shape);
    r.left -= m.border;
    r.right += m.border;
    r.top -= m.border + m.caption;
    r.bottom += m.border;
    int dx = std::max(0, r.right - screen::kWidth), dy = std::max(0, r.bottom - screen::kHeight);
    OffsetRect(&r, -dx, -dy);
    // The left and top are put right last and so win: a dialog 20 pixels wider than the screen is
    // first moved to -20 and then back to 0, which keeps its caption in reach.
    OffsetRect(&r, std::max(0, -r.left), std::max(0, -r.top));
    return r;
}

bool makeControl(HWND dlg, const DLGITEMDEF &item) {
    std::string cls = controlClassFor(item.className);
    int x = unitsAcross(item.x), y = unitsDown(item.y), cx = unitsAcross(item.cx), cy = unitsDown(item.cy);
    // Icons take a fixed size in pixels, whatever the template says.
    if (cls == kStaticClass && (item.style & 0x0F) == SS_ICON) cx = cy = 32;
    HWND h = CreateWindow(cls.c_str(), item.text, (item.style | WS_CHILD) & ~WS_POPUP, x, y, cx, cy, dlg,
                          handleOf<HMENU>(item.id), nullptr, nullptr);
    return h != nullptr;
}

std::string rectText(const RECT &r) {
    return std::to_string(r.left) + " " + std::to_string(r.top) + " " + std::to_string(r.right) + " " +
           std::to_string(r.bottom);
}

} // namespace

// The lines of a list where they are shown, so that a script can pick one.
void traceListLines(HWND list) {
    if (!trace::enabled()) return;
    // Read as signed, so that an id of 0xFFFF is traced as -1.
    int id = static_cast<int16_t>(GetDlgCtrlID(list));
    int n = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    for (int i = 0; i < n; ++i) {
        RECT line;
        int len = static_cast<int>(SendMessage(list, LB_GETTEXTLEN, static_cast<WPARAM>(i), 0));
        // A line that is scrolled out of sight has no place to press and is left out.
        if (len < 0 || !listLineRect(list, i, line)) continue;
        // One byte more for the terminator that LB_GETTEXT writes; it is cut off again below.
        std::string s(static_cast<size_t>(len) + 1, '\0');
        SendMessage(list, LB_GETTEXT, static_cast<WPARAM>(i), reinterpret_cast<LPARAM>(s.data()));
        s.resize(static_cast<size_t>(len));
        trace::line("dialog-line " + std::to_string(id) + " " + std::to_string(i) + " " + rectText(line) + " " +
                    inQuotes(s));
    }
}

namespace {

// What a script needs to press a control where it is drawn.
void traceOpened(HWND dlg, const std::string &name) {
    if (!trace::enabled()) return;
    RECT r;
    GetWindowRect(dlg, &r);
    trace::line("dialog " + inQuotes(name) + " " + rectText(r));
    Window *w = find(dlg);
    std::vector<HWND> controls(w->children.rbegin(), w->children.rend());
    for (HWND c : controls) {
        GetWindowRect(c, &r);
        // Longer texts are cut to 255 characters in the trace.
        char text[256];
        GetWindowText(c, text, sizeof text);
        int id = static_cast<int16_t>(GetDlgCtrlID(c));
        trace::line("dialog-item " + std::to_string(id) + " " + controlKind(c) + " " + rectText(r) + " " +
                    inQuotes(text));
        if (controlKind(c) == "listbox") traceListLines(c);
    }
}

// Builds the window hidden, lets WM_INITDIALOG fill it, shows it and runs messages until
// EndDialog. The result is the one given to EndDialog, or -1 when the dialog could not be made or
// its loop stopped otherwise.
int runModal(const DLGTEMPLATEDEF &t, const std::string &name, HWND owner, DLGPROC proc, LPARAM param = 0) {
    ensureClasses();
    HWND top = topLevelOf(owner);
    // Visibility is held back so that the user does not see the dialog before it is filled.
    DWORD style = (t.style & ~(WS_VISIBLE | WS_CHILD)) | WS_POPUP;
    RECT place = placeDialog(t, owner, style);
    HWND dlg = CreateWindow(kDialogClass, t.caption, style, place.left, place.top, place.right - place.left,
                            place.bottom - place.top, top, nullptr, nullptr, nullptr);
    if (!dlg) return -1;
    // Must match the style used in placeDialog, or the client area would not have the template's
    // size.
    find(dlg)->modalFrame = (t.style & DS_MODALFRAME) != 0;
    Dialog &d = gDialogs[dlg];
    d.name = name;
    for (int i = 0; i < t.nItems; ++i) {
        const DLGITEMDEF &item = t.items[i];
        // The low bits mean different things in different classes, so the class is tested too.
        // With several default buttons the last one wins.
        if ((item.style & 0x0F) == BS_DEFPUSHBUTTON && controlClassFor(item.className) == kButtonClass)
            d.defId = item.id;
        // One control that cannot be made fails the whole dialog.
        if (!makeControl(dlg, item)) {
            DestroyWindow(dlg);
            gDialogs.erase(dlg);
            return -1;
        }
    }
    // Set after the controls exist: the messages of their creation go to the defaults, and the
    // procedure can count on finding each control.
    gDialogs[dlg].proc = proc;

    ModalLoop modal(owner);
    HWND first = GetNextDlgTabItem(dlg, nullptr, FALSE);
    // A procedure that returns FALSE has placed the focus itself.
    if (SendMessage(dlg, WM_INITDIALOG, wordOf(first), param) && first) SetFocus(first);
    // EndDialog may already have been called in WM_INITDIALOG; then the dialog is not shown and
    // the loop below does not start.
    if (Dialog *s = dialogState(dlg); s && !s->ended) {
        if (isControlOf(dlg, GetFocus())) s->focus = GetFocus();
        ShowWindow(dlg, SW_SHOW);
        traceOpened(dlg, name);
    }
    // Looked up afresh on each round, because a dispatched message can destroy the dialog and
    // erase its entry.
    for (Dialog *s = dialogState(dlg); s && !s->ended; s = dialogState(dlg)) {
        MSG msg;
        if (!modal.next(msg)) break;
        // Keys such as Tab and Enter are taken here as dialog navigation; what is left is
        // dispatched as usual.
        if (!IsDialogMessage(dlg, &msg)) {
            TranslateMessage(&msg);
            DispatchMessage(&msg);
        }
    }
    Dialog *s = dialogState(dlg);
    // Read before the entry is erased below.
    int result = s && s->ended ? s->result : -1;
    modal.finish(dlg);
    gDialogs.erase(dlg);
    trace::line("dialog-end " + inQuotes(name) + " " + std::to_string(result));
    return result;
}

} // namespace

int runTemplateDialog(const DLGTEMPLATEDEF &t, const std::string &name, HWND owner, DLGPROC proc, LPARAM param) {
    return runModal(t, name, owner, proc, param);
}

// Null unless the direct parent is a dialog with a live entry.
HWND dialogOf(HWND control) {
    Window *w = find(control);
    return w && w->parent && dialogState(w->parent) ? w->parent : nullptr;
}

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

int DialogBox(HINSTANCE, LPCSTR name, HWND owner, DLGPROC proc) {
    // A template named by number is traced as, for example, "#12"; the pointer then holds the
    // number and must not be read as text.
    std::string label = IS_INTRESOURCE(name) ? "#" + std::to_string(reinterpret_cast<uintptr_t>(name)) : name;
    const void *data = nullptr;
    DWORD size = 0;
    if (!kernel::findResourceData(RT_DIALOG, name, &data, &size) || size < sizeof(DLGTEMPLATEDEF)) {
        trace::line("dialog-failed " + inQuotes(label));
        return -1;
    }
    return runModal(*static_cast<const DLGTEMPLATEDEF *>(data), label, owner, proc);
}

int DialogBoxIndirect(HINSTANCE, HGLOBAL hTemplate, HWND owner, DLGPROC proc) {
    if (GlobalSize(hTemplate) < sizeof(DLGTEMPLATEDEF)) return -1;
    // Copied so that the block can be unlocked before the dialog's loop runs.
    DLGTEMPLATEDEF t = *static_cast<const DLGTEMPLATEDEF *>(GlobalLock(hTemplate));
    GlobalUnlock(hTemplate);
    return runModal(t, "", owner, proc);
}

// The window stays until the current message is done and runModal looks at ended. A second call
// replaces the result, and a window that is no dialog is ignored.
void EndDialog(HWND hwndDlg, int nResult) {
    if (Dialog *d = dialogState(hwndDlg)) {
        d->ended = true;
        d->result = nResult;
    }
}

// The dialog class's procedure: the dialog's own procedure first, then the
// dialog manager's defaults for what it leaves.
LRESULT DefDlgProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Dialog *d = dialogState(hwnd);
    if (d && d->proc) {
        BOOL handled = d->proc(hwnd, msg, wParam, lParam);
        // Returned even when FALSE, as runModal needs the answer to decide about the focus.
        if (msg == WM_INITDIALOG) return handled;
        if (handled) return handled;
        // The procedure may have destroyed the dialog, which leaves the old pointer dangling.
        d = dialogState(hwnd);
    }
    if (msg == WM_NCDESTROY) {
        gDialogs.erase(hwnd);
        return 0;
    }
    return defaultProcessing(hwnd, d, msg, wParam, lParam);
}

// Measured once and kept; the average letter width is in the low word and the height in the high
// word.
LONG GetDialogBaseUnits(void) {
    static LONG units = 0;
    if (!units) {
        HDC hdc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        TEXTMETRIC tm{};
        GetTextMetrics(hdc, &tm);
        // The average over the letters, as the old platform measured it, so
        // that texts laid out for the system font fit whatever face stands in.
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        int letters = LOWORD(GetTextExtent(hdc, kLetters, 52));
        SelectObject(hdc, old);
        ReleaseDC(nullptr, hdc);
        // A width of 390 for the 52 letters gives 390 / 26 = 15, twice the average, and (15 + 1) /
        // 2 = 8 rounds it. Both parts are at least 1, so a measured value is not taken for the
        // unset 0.
        units = MAKELONG(std::max((letters / 26 + 1) / 2, 1), std::max(tm.tmHeight, 1));
    }
    return units;
}

// The window is not used, since one pair of base units serves every dialog.
void MapDialogRect(HWND, LPRECT r) {
    if (!r) return;
    *r = RECT{unitsAcross(r->left), unitsDown(r->top), unitsAcross(r->right), unitsDown(r->bottom)};
}

} // extern "C"
