// Single-line edit fields: a caret, a selection, the editing keys and a
// limit on the length. The text is kept as the window's text.
#include <algorithm>
#include <array>
#include <cstring>
#include <map>
#include <string>

#include "core/host.h"
#include "user/colors.h"
#include "user/dialog_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

constexpr int kMargin = 2;
constexpr int kDefaultLimit = 30000;

// What a field needs beyond its text, which stays in the window's title. Positions are byte
// offsets into that text. The selection lies between anchor and caret in either order, and is
// empty when they are equal.
struct Edit {
    int caret = 0;  // where typing goes, 0 to the length
    int anchor = 0; // the other end of the selection
    int scroll = 0; // pixels of the text hidden at the left
    int limit = kDefaultLimit;
    bool focused = false;
    bool selecting = false;
};
// An entry appears with a control's first message and goes at WM_NCDESTROY. References into the
// map stay good while other controls come and go, so handlers can hold an Edit across calls to the
// parent.
std::map<HWND, Edit> gEdits;

// Measured once for the system font, which paintEdit also selects, so that hit tests and drawing
// agree. When GetCharWidth fails, known stays false and the next call measures again.
const std::array<int, 256> &charWidths() {
    static std::array<int, 256> widths{};
    static bool known = false;
    if (!known) {
        HDC hdc = GetDC(nullptr);
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        known = GetCharWidth(hdc, 0, 255, widths.data()) != 0;
        SelectObject(hdc, old);
        ReleaseDC(nullptr, hdc);
    }
    return widths;
}

// The window must exist, as the result of find is not tested. The reference is to the live title,
// so changes through it change the window's text.
std::string &textOf(HWND hwnd) { return find(hwnd)->title; }
int length(HWND hwnd) { return static_cast<int>(textOf(hwnd).size()); }

int widthTo(const std::string &s, int n) {
    int w = 0;
    // The cast keeps codes from 0x80 up as indexes 128 to 255; a plain char could be negative.
    for (int i = 0; i < n && i < static_cast<int>(s.size()); ++i) w += charWidths()[static_cast<unsigned char>(s[i])];
    return w;
}

RECT clientOf(HWND hwnd) {
    RECT r;
    GetClientRect(hwnd, &r);
    return r;
}

// At least 1, even in a field narrower than its two margins.
int viewWidth(HWND hwnd) { return std::max(1, clientOf(hwnd).right - 2 * kMargin); }
int textTop(HWND hwnd) { return std::max(0, (clientOf(hwnd).bottom - HIWORD(GetDialogBaseUnits())) / 2); }

int selStart(const Edit &e) { return std::min(e.caret, e.anchor); }
int selEnd(const Edit &e) { return std::max(e.caret, e.anchor); }

// The character boundary nearest to x in client coordinates.
int positionAt(HWND hwnd, const Edit &e, int x) {
    const std::string &s = textOf(hwnd);
    // The inverse of the drawing offset in paintEdit, where the text starts at kMargin - scroll.
    int target = x - kMargin + e.scroll, w = 0;
    for (int i = 0; i < static_cast<int>(s.size()); ++i) {
        int cw = charWidths()[static_cast<unsigned char>(s[i])];
        // The left half of a character belongs to the boundary before it: with characters 8 wide,
        // target 3 gives 0 and target 4 gives 1. A target left of the text gives 0, one beyond it
        // gives the length.
        if (target < w + cw / 2) return i;
        w += cw;
    }
    return static_cast<int>(s.size());
}

// Scrolls by a quarter of the field when the caret would leave it.
void showCaret(HWND hwnd, Edit &e) {
    int x = widthTo(textOf(hwnd), e.caret), view = viewWidth(hwnd);
    if (x < e.scroll) e.scroll = std::max(0, x - view / 4);
    else if (x >= e.scroll + view) e.scroll = x - view + view / 4;
    // Leaves at most about half the field blank after the text, which matters when deletions
    // shorten a scrolled text.
    e.scroll = std::clamp(e.scroll, 0, std::max(0, widthTo(textOf(hwnd), length(hwnd)) - view / 2));
    if (x < e.scroll) e.scroll = x;
}

// The target may lie outside the text, as when Left is pressed at 0; it is clamped here. With
// extend the anchor stays, so the selection grows or shrinks with the caret.
void moveCaret(HWND hwnd, Edit &e, int to, bool extend) {
    e.caret = std::clamp(to, 0, length(hwnd));
    if (!extend) e.anchor = e.caret;
    showCaret(hwnd, e);
    InvalidateRect(hwnd, nullptr, FALSE);
}

// The caller has already set the caret to fit the new text. The parent is told last, so that it
// finds text, caret and selection in their final state.
void textChanged(HWND hwnd, Edit &e) {
    e.anchor = e.caret;
    showCaret(hwnd, e);
    InvalidateRect(hwnd, nullptr, FALSE);
    notifyParent(hwnd, EN_CHANGE);
}

// Puts text in place of the selection, as much of it as the limit allows;
// false when some had to be left out.
bool replaceSelection(HWND hwnd, Edit &e, const std::string &text, bool byUser) {
    std::string &s = textOf(hwnd);
    int start = selStart(e), end = selEnd(e);
    // The selection's own length counts as free: with a limit of 10, 9 characters and 3 of them
    // selected, 6 stay and 4 may come in. A text already over the limit leaves no room.
    int room = std::max(0, e.limit - (static_cast<int>(s.size()) - (end - start)));
    std::string put = text.substr(0, static_cast<size_t>(std::min<int>(room, static_cast<int>(text.size()))));
    bool whole = put.size() == text.size();
    if (!whole && byUser) {
        MessageBeep(0);
        notifyParent(hwnd, EN_MAXTEXT);
        return false; // a typed character that does not fit is refused whole
    }
    // Nothing to insert and nothing to remove: the parent gets no EN_CHANGE.
    if (put.empty() && start == end) return whole;
    s.replace(static_cast<size_t>(start), static_cast<size_t>(end - start), put);
    e.caret = start + static_cast<int>(put.size());
    textChanged(hwnd, e);
    return whole;
}

// A selection takes precedence over the given range. The clamping turns Backspace at the start and
// Delete at the end into an empty range, which does nothing.
void eraseSelectionOr(HWND hwnd, Edit &e, int from, int to) {
    if (selStart(e) == selEnd(e)) {
        from = std::clamp(from, 0, length(hwnd));
        to = std::clamp(to, 0, length(hwnd));
        if (from == to) return;
        // The range is made the selection, which replaceSelection then removes.
        e.anchor = from;
        e.caret = to;
    }
    replaceSelection(hwnd, e, "", false);
}

void keyDown(HWND hwnd, Edit &e, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    switch (vk) {
    // Without Shift an arrow key first collapses a selection to its own side: with 2 to 5
    // selected, Left goes to 2 and Right to 5.
    case VK_LEFT: moveCaret(hwnd, e, !shift && selStart(e) != selEnd(e) ? selStart(e) : e.caret - 1, shift); break;
    case VK_RIGHT: moveCaret(hwnd, e, !shift && selStart(e) != selEnd(e) ? selEnd(e) : e.caret + 1, shift); break;
    case VK_HOME: moveCaret(hwnd, e, 0, shift); break;
    case VK_END: moveCaret(hwnd, e, length(hwnd), shift); break;
    case VK_DELETE: eraseSelectionOr(hwnd, e, e.caret, e.caret + 1); break;
    default: break;
    }
}

void charTyped(HWND hwnd, Edit &e, WPARAM c) {
    // Tested before the filter below, which would drop it as a control character.
    if (c == VK_BACK) {
        eraseSelectionOr(hwnd, e, e.caret - 1, e.caret);
        return;
    }
    // Control characters are not text; the other codes are Windows-1252 characters.
    if (c < 0x20 || c == 0x7F || c > 0xFF) return;
    replaceSelection(hwnd, e, std::string(1, static_cast<char>(c)), true);
}

// Only spaces part words. On the space in "one two", position 3, the search back reaches 0 and the
// search forward stops at once, so "one" is selected.
void selectWordAt(HWND hwnd, Edit &e, int at) {
    const std::string &s = textOf(hwnd);
    int from = at, to = at;
    while (from > 0 && s[from - 1] != ' ') --from;
    while (to < static_cast<int>(s.size()) && s[to] != ' ') ++to;
    e.anchor = from;
    moveCaret(hwnd, e, to, true);
}

void paintEdit(HWND hwnd, const Edit &e) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT c = clientOf(hwnd);
    // The whole field is filled here because WM_ERASEBKGND leaves the background alone.
    fillSolid(hdc, c, color::kWhite);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    const std::string &s = textOf(hwnd);
    int x0 = kMargin - e.scroll, y0 = textTop(hwnd), h = HIWORD(GetDialogBaseUnits());
    // Keeps scrolled text out of the margins.
    IntersectClipRect(hdc, kMargin, 0, c.right - kMargin, c.bottom);
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, IsWindowEnabled(hwnd) ? color::kBlack : color::kGrayText);
    TextOut(hdc, x0, y0, s.c_str(), static_cast<int>(s.size()));
    int a = selStart(e), b = selEnd(e);
    if (e.focused && a != b) {
        // The selected part is drawn a second time over the plain text, at the same offsets.
        int left = x0 + widthTo(s, a), right = x0 + widthTo(s, b);
        fillSolid(hdc, RECT{left, y0, right, y0 + h}, color::kHighlight);
        SetTextColor(hdc, color::kWhite);
        TextOut(hdc, left, y0, s.c_str() + a, b - a);
    }
    if (e.focused) {
        int x = x0 + widthTo(s, e.caret);
        // The caret is a column one pixel wide, inverted as part of each paint, so a change of its
        // place shows only after the field is invalidated.
        RECT caret{x, y0, x + 1, y0 + h};
        InvertRect(hdc, &caret);
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

LRESULT editMessage(HWND hwnd, Edit &e, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case EM_GETSEL: return MAKELONG(selStart(e), selEnd(e));
    case EM_SETSEL: {
        int n = length(hwnd);
        // 0xFFFF stands for the end of the text, so a start of 0 and an end of 0xFFFF select
        // everything. The end becomes the caret and is clamped in moveCaret.
        int start = LOWORD(lParam) == 0xFFFF ? n : LOWORD(lParam);
        int end = HIWORD(lParam) == 0xFFFF ? n : HIWORD(lParam);
        e.anchor = std::clamp(start, 0, n);
        moveCaret(hwnd, e, end, true);
        return TRUE;
    }
    case EM_REPLACESEL: {
        const char *text = reinterpret_cast<LPCSTR>(lParam);
        replaceSelection(hwnd, e, text ? text : "", false);
        return 0;
    }
    // Zero asks for the largest limit. Text already present is not cut; the limit is applied when
    // replaceSelection puts text in.
    case EM_LIMITTEXT: e.limit = wParam ? wParam : 65535; return 0;
    default: return 0;
    }
}

// A host with an on-screen keyboard opens it while an edit control has the focus.
void tellHost(HWND hwnd, bool focused) {
    if (!host::installed()) return;
    RECT where;
    GetWindowRect(hwnd, &where);
    host::get().editing(focused, where);
}

LRESULT editProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == EM_GETSEL || msg == EM_SETSEL || msg == EM_REPLACESEL || msg == EM_LIMITTEXT)
        return editMessage(hwnd, gEdits[hwnd], msg, wParam, lParam);
    Edit &e = gEdits[hwnd];
    switch (msg) {
    case WM_PAINT: paintEdit(hwnd, e); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    case WM_SETTEXT:
        // A null pointer leaves the text as it is, but the caret, selection and scroll are still
        // reset.
        if (lParam) textOf(hwnd) = reinterpret_cast<LPCSTR>(lParam);
        e.caret = e.anchor = e.scroll = 0;
        InvalidateRect(hwnd, nullptr, FALSE);
        return TRUE;
    case WM_GETTEXT: return GetWindowText(hwnd, reinterpret_cast<LPSTR>(lParam), wParam);
    case WM_GETTEXTLENGTH: return length(hwnd);
    case WM_KEYDOWN: keyDown(hwnd, e, wParam); return 0;
    case WM_CHAR: charTyped(hwnd, e, wParam); return 0;
    case WM_LBUTTONDOWN: {
        bool extend = (wParam & MK_SHIFT) != 0;
        // The focus comes first: WM_SETFOCUS clears selecting, and would end the drag if it
        // arrived after the flag was set.
        SetFocus(hwnd);
        moveCaret(hwnd, e, positionAt(hwnd, e, pointOf(lParam).x), extend);
        e.selecting = true;
        // With the capture, moves outside the field still extend the selection.
        SetCapture(hwnd);
        return 0;
    }
    case WM_MOUSEMOVE:
        if (e.selecting) moveCaret(hwnd, e, positionAt(hwnd, e, pointOf(lParam).x), true);
        return 0;
    case WM_LBUTTONUP:
        if (e.selecting) ReleaseCapture();
        e.selecting = false;
        return 0;
    case WM_LBUTTONDBLCLK: selectWordAt(hwnd, e, positionAt(hwnd, e, pointOf(lParam).x)); return 0;
    case WM_SETFOCUS:
    case WM_KILLFOCUS:
        e.focused = msg == WM_SETFOCUS;
        // Losing the focus in the middle of a drag gives the mouse back.
        if (!e.focused && e.selecting) ReleaseCapture();
        e.selecting = false;
        InvalidateRect(hwnd, nullptr, FALSE);
        tellHost(hwnd, e.focused);
        notifyParent(hwnd, e.focused ? EN_SETFOCUS : EN_KILLFOCUS);
        return 0;
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    case WM_NCDESTROY:
        // Before the erase, since e refers into the entry.
        if (e.focused) tellHost(hwnd, false);
        gEdits.erase(hwnd);
        return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

// The one class of the layer's own with another pointer: the text cursor.
void registerEditClass() {
    WNDCLASS wc{};
    // Without this style a second click arrives as another WM_LBUTTONDOWN and no word is selected.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = editProc;
    wc.hCursor = LoadCursor(nullptr, IDC_IBEAM);
    wc.lpszClassName = kEditClass;
    RegisterClass(&wc);
}

} // namespace w16::user
