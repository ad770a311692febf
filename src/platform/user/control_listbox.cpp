// List boxes: one selection among lines of text, kept sorted when asked,
// with a vertical scroll bar while the lines do not fit.
#include <algorithm>
#include <cstring>
#include <map>
#include <string>
#include <vector>

#include "kernel/ansi.h"
#include "user/colors.h"
#include "user/dialog_internal.h"
#include "user/scrollbar.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Keeps a ListBox record per window in gLists, whose selection, caret and top line are indexes
// into two parallel vectors. listProc sends the list box messages to listMessage and handles
// input, painting and focus through the other functions. Choosing a line goes through select and
// scrolling through setTop; both clamp and then call changed, which asks for a repaint unless
// redrawing is off. A press of the mouse sets a mode that later moves, timer ticks and the release
// act on until mouseUp returns it to Idle.
constexpr UINT kRepeatTimer = 1;
constexpr UINT kRepeatDelay = 400, kRepeatRate = 50;
constexpr int kWheelLines = 3;

// items and data must stay the same length. The caret outlives the selection: clearing sel leaves
// it in place, so the keyboard can go on from there, and in an empty list it is 0.
struct ListBox {
    std::vector<std::string> items;
    std::vector<DWORD> data; // each line's item data, beside it
    int sel = -1;            // the selected line, -1 for none
    int caret = 0;           // the line the focus frame is on
    int top = 0;             // the first line shown
    bool redraw = true;
    bool focused = false;
    // Selecting follows the pointer over the lines, Scrolling repeats a held bar part by timer,
    // and Dragging moves the thumb. The modes other than Idle go with a mouse capture.
    enum { Idle, Selecting, Scrolling, Dragging } mouse = Idle;
    // The part pressed when Scrolling began; the timer compares it with the part now under the
    // pointer.
    VScrollBar::Part held = VScrollBar::None;
    int grab = 0; // Dragging: from the pointer to the thumb's top
};
std::map<HWND, ListBox> gLists;

int lineHeight() { return HIWORD(GetDialogBaseUnits()); }

RECT listClient(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// Counts whole lines: 100 pixels with lines of 16 give 6. The minimum of 1 keeps paging and
// showLine working in a window lower than one line.
int rowsShown(HWND hwnd) { return std::max(1, (listClient(hwnd).bottom) / lineHeight()); }
int count(const ListBox &lb) { return static_cast<int>(lb.items.size()); }
int maxTop(HWND hwnd, const ListBox &lb) { return std::max(0, count(lb) - rowsShown(hwnd)); }
bool barShown(HWND hwnd, const ListBox &lb) {
    return (GetWindowLong(hwnd, GWL_STYLE) & WS_VSCROLL) && count(lb) > rowsShown(hwnd);
}

// Built afresh from the list's state for each use, so position and range need no updating when
// lines come or go.
VScrollBar barOf(HWND hwnd, const ListBox &lb) {
    RECT c = listClient(hwnd);
    VScrollBar bar;
    bar.rect = RECT{c.right - kScrollBarWidth, 0, c.right, c.bottom};
    bar.pos = lb.top;
    bar.maxPos = maxTop(hwnd, lb);
    return bar;
}

RECT itemArea(HWND hwnd, const ListBox &lb) {
    RECT c = listClient(hwnd);
    if (barShown(hwnd, lb)) c.right -= kScrollBarWidth;
    return c;
}

void changed(HWND hwnd, const ListBox &lb) {
    // While redrawing is off the state still changes; WM_SETREDRAW repaints the whole window when
    // it is turned on again.
    if (lb.redraw) InvalidateRect(hwnd, nullptr, FALSE);
}

void setTop(HWND hwnd, ListBox &lb, int top) {
    top = std::clamp(top, 0, maxTop(hwnd, lb));
    if (top == lb.top) return;
    lb.top = top;
    changed(hwnd, lb);
}

void showLine(HWND hwnd, ListBox &lb, int i) {
    if (i < lb.top) setTop(hwnd, lb, i);
    else if (i >= lb.top + rowsShown(hwnd)) setTop(hwnd, lb, i - rowsShown(hwnd) + 1);
}

void select(HWND hwnd, ListBox &lb, int i, bool byUser) {
    // Clamping lets callers pass targets beyond either end, such as a page past the last line. An
    // empty list gives -1 and nothing happens.
    i = count(lb) ? std::clamp(i, 0, count(lb) - 1) : -1;
    if (i < 0) return;
    showLine(hwnd, lb, i);
    // Compared before sel is overwritten, so choosing the selected line again sends no
    // LBN_SELCHANGE.
    bool moved = i != lb.sel;
    lb.sel = lb.caret = i;
    changed(hwnd, lb);
    if (byUser && moved && (GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY)) notifyParent(hwnd, LBN_SELCHANGE);
}

bool startsWith(const std::string &s, const char *prefix) {
    // An empty prefix matches any line.
    size_t n = std::strlen(prefix);
    if (s.size() < n) return false;
    for (size_t i = 0; i < n; ++i)
        if (kernel::ansiLower(static_cast<unsigned char>(s[i])) !=
            kernel::ansiLower(static_cast<unsigned char>(prefix[i])))
            return false;
    return true;
}

// The first line after `start` (-1: from the top) that begins with prefix, going round.
int findPrefix(const ListBox &lb, int start, const char *prefix) {
    int n = count(lb);
    if (start < -1 || start >= n) start = -1;
    for (int k = 1; k <= n; ++k) {
        // The start line itself is tried last: from 3 among 5 lines the order is 4, 0, 1, 2, 3,
        // and from -1 it begins at 0. With no lines the loop does not run, so there is no division
        // by zero.
        int i = (start + k) % n;
        if (startsWith(lb.items[i], prefix)) return i;
    }
    return LB_ERR;
}

int insert(HWND hwnd, ListBox &lb, int at, const char *text) {
    std::string s = text ? text : "";
    // A position out of range means the list chooses: in order with LBS_SORT, else at the end.
    if (at < 0 || at > count(lb)) {
        if (GetWindowLong(hwnd, GWL_STYLE) & LBS_SORT) {
            // upper_bound places a line after its equals, so equal texts keep their order of
            // arrival. It relies on the lines being sorted already by the same comparison.
            auto pos = std::upper_bound(
                lb.items.begin(), lb.items.end(), s,
                [](const std::string &a, const std::string &b) { return lstrcmpi(a.c_str(), b.c_str()) < 0; });
            at = static_cast<int>(pos - lb.items.begin());
        } else {
            at = count(lb);
        }
    }
    lb.items.insert(lb.items.begin() + at, s);
    lb.data.insert(lb.data.begin() + at, 0);
    if (lb.sel >= at) ++lb.sel;
    // count already includes the new line, so the first line put into an empty list leaves the
    // caret at 0.
    if (lb.caret >= at && count(lb) > 1) ++lb.caret;
    changed(hwnd, lb);
    return at;
}

int erase(HWND hwnd, ListBox &lb, int at) {
    if (at < 0 || at >= count(lb)) return LB_ERR;
    lb.items.erase(lb.items.begin() + at);
    lb.data.erase(lb.data.begin() + at);
    // Deleting the selected line leaves no selection, and the parent is not notified.
    if (lb.sel == at) lb.sel = -1;
    else if (lb.sel > at) --lb.sel;
    if (lb.caret > at) --lb.caret;
    // Deleting the last of three lines with the caret on it moves the caret from 2 to 1; an
    // emptied list gives 0.
    lb.caret = std::clamp(lb.caret, 0, std::max(0, count(lb) - 1));
    lb.top = std::clamp(lb.top, 0, maxTop(hwnd, lb));
    changed(hwnd, lb);
    return count(lb);
}

void scroll(HWND hwnd, ListBox &lb, int code, int thumbPos = 0) {
    // A page is one line less than the view, so one line stays visible as a link: 6 rows move by
    // 5.
    int page = std::max(1, rowsShown(hwnd) - 1);
    switch (code) {
    case SB_LINEUP: setTop(hwnd, lb, lb.top - 1); break;
    case SB_LINEDOWN: setTop(hwnd, lb, lb.top + 1); break;
    case SB_PAGEUP: setTop(hwnd, lb, lb.top - page); break;
    case SB_PAGEDOWN: setTop(hwnd, lb, lb.top + page); break;
    case SB_THUMBPOSITION:
    case SB_THUMBTRACK: setTop(hwnd, lb, thumbPos); break;
    case SB_TOP: setTop(hwnd, lb, 0); break;
    case SB_BOTTOM: setTop(hwnd, lb, maxTop(hwnd, lb)); break;
    default: break;
    }
}

int scrollCodeOf(VScrollBar::Part part) {
    switch (part) {
    case VScrollBar::LineUp: return SB_LINEUP;
    case VScrollBar::LineDown: return SB_LINEDOWN;
    case VScrollBar::PageUp: return SB_PAGEUP;
    case VScrollBar::PageDown: return SB_PAGEDOWN;
    // The thumb and None end here, and scroll ignores this code.
    default: return SB_ENDSCROLL;
    }
}

// The line under a point of the item area, or -1.
int lineAt(const ListBox &lb, POINT p) {
    // Checked first because division rounds toward zero: -5 / 16 is 0 and would name the top line.
    if (p.y < 0) return -1;
    int i = lb.top + p.y / lineHeight();
    return i < count(lb) ? i : -1;
}

void paintList(HWND hwnd, ListBox &lb) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    HGDIOBJ oldFont = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    RECT area = itemArea(hwnd, lb);
    int h = lineHeight();
    bool enabled = IsWindowEnabled(hwnd);
    SetBkMode(hdc, TRANSPARENT);
    // Runs on past the last item and through a partly visible row, since nothing else clears the
    // background. A height of 100 with lines of 16 paints 7 rows.
    for (int row = 0; row * h < area.bottom; ++row) {
        int i = lb.top + row;
        RECT line{area.left, row * h, area.right, (row + 1) * h};
        bool selected = i == lb.sel;
        fillSolid(hdc, line, selected ? color::kHighlight : color::kWhite);
        if (i < count(lb)) {
            SetTextColor(hdc, !enabled ? color::kGrayText : selected ? color::kWhite : color::kBlack);
            const std::string &s = lb.items[i];
            TextOut(hdc, line.left + 2, line.top, s.c_str(), static_cast<int>(s.size()));
        }
        if (lb.focused && i == lb.caret) DrawFocusRect(hdc, &line);
    }
    if (barShown(hwnd, lb)) barOf(hwnd, lb).draw(hdc, enabled);
    SelectObject(hdc, oldFont);
    EndPaint(hwnd, &ps);
}

void keyDown(HWND hwnd, ListBox &lb, WPARAM vk) {
    int page = std::max(1, rowsShown(hwnd) - 1);
    int from = lb.sel >= 0 ? lb.sel : lb.caret;
    switch (vk) {
    // With nothing selected, the first arrow key selects the caret's line instead of moving off
    // it.
    case VK_UP: select(hwnd, lb, lb.sel >= 0 ? from - 1 : from, true); break;
    case VK_DOWN: select(hwnd, lb, lb.sel >= 0 ? from + 1 : from, true); break;
    case VK_PRIOR: select(hwnd, lb, from - page, true); break;
    case VK_NEXT: select(hwnd, lb, from + page, true); break;
    case VK_HOME: select(hwnd, lb, 0, true); break;
    case VK_END: select(hwnd, lb, count(lb) - 1, true); break;
    default: break;
    }
}

void mouseDown(HWND hwnd, ListBox &lb, POINT p, bool doubleClick) {
    SetFocus(hwnd);
    // The bar is tested before the lines, because lineAt looks only at the height of the point.
    if (barShown(hwnd, lb)) {
        VScrollBar bar = barOf(hwnd, lb);
        VScrollBar::Part part = bar.partAt(p);
        if (part == VScrollBar::Thumb) {
            lb.mouse = ListBox::Dragging;
            // Remembers where the thumb was gripped, so it does not jump: a press at 50 on a thumb
            // whose top is 42 gives 8, which mouseMove subtracts again.
            lb.grab = p.y - bar.thumbRect().top;
            SetCapture(hwnd);
            return;
        }
        if (part != VScrollBar::None) {
            lb.mouse = ListBox::Scrolling;
            lb.held = part;
            scroll(hwnd, lb, scrollCodeOf(part));
            // The first step was made just above; the next waits 400 ms, and WM_TIMER then
            // shortens the interval to 50 ms.
            SetTimer(hwnd, kRepeatTimer, kRepeatDelay, nullptr);
            SetCapture(hwnd);
            return;
        }
    }
    int i = lineAt(lb, p);
    if (i < 0) return;
    select(hwnd, lb, i, true);
    // Ends without a capture, so a double click on a line starts no drag.
    if (doubleClick) {
        if (GetWindowLong(hwnd, GWL_STYLE) & LBS_NOTIFY) notifyParent(hwnd, LBN_DBLCLK);
        return;
    }
    lb.mouse = ListBox::Selecting;
    SetCapture(hwnd);
}

void mouseMove(HWND hwnd, ListBox &lb, POINT p) {
    if (lb.mouse == ListBox::Dragging) {
        scroll(hwnd, lb, SB_THUMBTRACK, barOf(hwnd, lb).posForThumbTop(p.y - lb.grab));
    } else if (lb.mouse == ListBox::Selecting) {
        RECT area = itemArea(hwnd, lb);
        int row = p.y < 0 ? -1 : p.y >= area.bottom ? rowsShown(hwnd) : p.y / lineHeight();
        select(hwnd, lb, lb.top + row, true);
    }
}

void mouseUp(HWND hwnd, ListBox &lb) {
    // Also reached when the focus is lost, so without a press in progress it must not release a
    // capture.
    if (lb.mouse == ListBox::Idle) return;
    lb.mouse = ListBox::Idle;
    lb.held = VScrollBar::None;
    KillTimer(hwnd, kRepeatTimer);
    ReleaseCapture();
}

// A typed character selects the next line that begins with it.
void charTyped(HWND hwnd, ListBox &lb, WPARAM c) {
    if (c < ' ') return;
    char prefix[2] = {static_cast<char>(c), 0};
    // The search starts after the selection, so typing the same letter again steps through the
    // lines that begin with it.
    int i = findPrefix(lb, lb.sel, prefix);
    if (i != LB_ERR) select(hwnd, lb, i, true);
}

LRESULT listMessage(HWND hwnd, ListBox &lb, UINT msg, WPARAM wParam, LPARAM lParam) {
    // The low word is read as signed, so 0xFFFF arrives as -1.
    int index = static_cast<int16_t>(wParam);
    switch (msg) {
    case LB_ADDSTRING: return insert(hwnd, lb, -1, reinterpret_cast<LPCSTR>(lParam));
    case LB_INSERTSTRING:
        // A negative index means the end here. The position handed on is always valid, so insert
        // does not sort this line in.
        return insert(hwnd, lb, index < 0 ? count(lb) : std::min(index, count(lb)), reinterpret_cast<LPCSTR>(lParam));
    case LB_DELETESTRING: return erase(hwnd, lb, index);
    case LB_RESETCONTENT:
        lb.items.clear();
        lb.data.clear();
        lb.sel = -1;
        lb.caret = lb.top = 0;
        changed(hwnd, lb);
        return LB_OKAY;
    case LB_SETCURSEL:
        // An index of -1 is the way to clear the selection, and it too returns LB_ERR. The caret
        // stays where it was.
        if (index < 0 || index >= count(lb)) {
            if (lb.sel != -1) changed(hwnd, lb);
            lb.sel = -1;
            return LB_ERR;
        }
        select(hwnd, lb, index, false);
        return index;
    case LB_GETCURSEL: return lb.sel >= 0 ? lb.sel : LB_ERR;
    case LB_GETCOUNT: return count(lb);
    case LB_GETTEXTLEN: return index >= 0 && index < count(lb) ? static_cast<LRESULT>(lb.items[index].size()) : LB_ERR;
    case LB_GETTEXT:
        // the caller's buffer holds LB_GETTEXTLEN characters and the NUL
        if (index < 0 || index >= count(lb) || !lParam) return LB_ERR;
        std::memcpy(reinterpret_cast<char *>(lParam), lb.items[index].c_str(), lb.items[index].size() + 1);
        return static_cast<LRESULT>(lb.items[index].size());
    case LB_FINDSTRING:
    case LB_SELECTSTRING: {
        if (!lParam || lb.items.empty()) return LB_ERR;
        int i = findPrefix(lb, index, reinterpret_cast<LPCSTR>(lParam));
        if (i != LB_ERR && msg == LB_SELECTSTRING) select(hwnd, lb, i, false);
        return i;
    }
    case LB_GETITEMDATA: return index >= 0 && index < count(lb) ? static_cast<LRESULT>(lb.data[index]) : LB_ERR;
    case LB_SETITEMDATA:
        if (index < 0 || index >= count(lb)) return LB_ERR;
        lb.data[index] = static_cast<DWORD>(lParam);
        return LB_OKAY;
    case LB_GETTOPINDEX: return lb.top;
    case LB_SETTOPINDEX:
        // The minimum of 1 lets index 0 succeed on an empty list. A valid index may still be
        // clamped: 20 lines in 6 rows stop at 14.
        if (index < 0 || index >= std::max(1, count(lb))) return LB_ERR;
        setTop(hwnd, lb, index);
        return LB_OKAY;
    default: return LB_ERR;
    }
}

LRESULT listProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg >= LB_ADDSTRING && msg <= LB_SETITEMDATA) return listMessage(hwnd, gLists[hwnd], msg, wParam, lParam);
    ListBox &lb = gLists[hwnd];
    switch (msg) {
    case WM_PAINT: paintList(hwnd, lb); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTARROWS | DLGC_WANTCHARS;
    case WM_SETREDRAW:
        lb.redraw = wParam != 0;
        if (lb.redraw) InvalidateRect(hwnd, nullptr, TRUE);
        return 0;
    case WM_VSCROLL: scroll(hwnd, lb, wParam, static_cast<int16_t>(LOWORD(lParam))); return 0;
    case WM_MOUSEWHEEL: {
        // A notch is 120, and a positive turn scrolls up: -240 gives -2 notches and moves top down
        // by 6 lines.
        int notches = static_cast<int16_t>(wParam) / 120;
        setTop(hwnd, lb, lb.top - notches * kWheelLines);
        return 0;
    }
    case WM_LBUTTONDOWN: mouseDown(hwnd, lb, pointOf(lParam), false); return 0;
    case WM_LBUTTONDBLCLK: mouseDown(hwnd, lb, pointOf(lParam), true); return 0;
    case WM_MOUSEMOVE: mouseMove(hwnd, lb, pointOf(lParam)); return 0;
    case WM_LBUTTONUP: mouseUp(hwnd, lb); return 0;
    case WM_TIMER:
        if (lb.mouse == ListBox::Scrolling) {
            POINT p{0, 0};
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            // Steps only while the pointer is on the part first pressed, so paging stops when the
            // thumb arrives under it. The timer keeps running, and coming back resumes the
            // scrolling.
            if (barOf(hwnd, lb).partAt(p) == lb.held) scroll(hwnd, lb, scrollCodeOf(lb.held));
            SetTimer(hwnd, kRepeatTimer, kRepeatRate, nullptr);
        }
        return 0;
    case WM_KEYDOWN: keyDown(hwnd, lb, wParam); return 0;
    case WM_CHAR: charTyped(hwnd, lb, wParam); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        lb.focused = msg == WM_SETFOCUS;
        if (!lb.focused) mouseUp(hwnd, lb);
        changed(hwnd, lb);
        notifyParent(hwnd, lb.focused ? LBN_SETFOCUS : LBN_KILLFOCUS);
        return 0;
    case WM_ENABLE: changed(hwnd, lb); return 0;
    case WM_NCDESTROY: gLists.erase(hwnd); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerListBoxClass() { registerOwnClass(kListBoxClass, listProc, CS_DBLCLKS); }

// Gives a line's rectangle in screen coordinates, without the scroll bar. It returns false and
// leaves screen untouched for an unknown window, a bad index or a line outside the whole rows
// shown.
bool listLineRect(HWND list, int index, RECT &screen) {
    // find rather than [], which would create a record for a window that is no list box.
    auto it = gLists.find(list);
    if (it == gLists.end() || index < 0 || index >= count(it->second)) return false;
    const ListBox &lb = it->second;
    int row = index - lb.top;
    if (row < 0 || row >= rowsShown(list)) return false;
    RECT area = itemArea(list, lb);
    int h = lineHeight();
    screen = RECT{area.left, row * h, area.right, (row + 1) * h};
    POINT origin{0, 0};
    ClientToScreen(list, &origin);
    OffsetRect(&screen, origin.x, origin.y);
    return true;
}

} // namespace w16::user
