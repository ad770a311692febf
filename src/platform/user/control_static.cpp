// Static controls: a text, word-wrapped and aligned, or an icon.
#include "user/colors.h"
#include "user/dialog_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Draws a label or an icon from the window's title and style alone, keeping no state between
// messages. staticProc answers text and enable changes by asking for a repaint, and paintStatic
// then reads the window afresh, with this function choosing the DrawText flags.
UINT drawTextFormat(DWORD style) {
    UINT prefix = (style & SS_NOPREFIX) ? DT_NOPREFIX : 0;
    // The low four bits are one number for the kind, not separate flags, so they are compared as a
    // whole.
    switch (style & 0x0F) {
    case SS_CENTER: return DT_CENTER | DT_WORDBREAK | prefix;
    case SS_RIGHT: return DT_RIGHT | DT_WORDBREAK | prefix;
    case SS_SIMPLE:
    case SS_LEFTNOWORDWRAP: return DT_LEFT | DT_SINGLELINE | prefix;
    default: return DT_LEFT | DT_WORDBREAK | prefix;
    }
}

void paintStatic(HWND hwnd) {
    Window *w = find(hwnd);
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT r;
    GetClientRect(hwnd, &r);
    Window *parent = find(w->parent);
    // The parent's own brush makes the control blend into it.
    if (parent && parent->background) FillRect(hdc, &r, parent->background);
    else fillSolid(hdc, r, color::kWhite);
    if ((w->style & 0x0F) == SS_ICON) {
        // For an icon the title is the resource name; if none is found, only the background shows.
        if (HICON icon = LoadIcon(nullptr, w->title.c_str())) DrawIcon(hdc, 0, 0, icon);
    } else {
        HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
        SetBkMode(hdc, TRANSPARENT);
        SetTextColor(hdc, IsWindowEnabled(hwnd) ? color::kBlack : color::kGrayText);
        DrawText(hdc, w->title.c_str(), static_cast<int>(w->title.size()), &r, drawTextFormat(w->style));
        SelectObject(hdc, old);
    }
    EndPaint(hwnd, &ps);
}

LRESULT staticProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    switch (msg) {
    case WM_PAINT: paintStatic(hwnd); return 0;
    case WM_ERASEBKGND: return 1;
    case WM_GETDLGCODE: return DLGC_STATIC;
    case WM_SETTEXT:
    case WM_ENABLE: InvalidateRect(hwnd, nullptr, FALSE); return 0;
    default: return DefWindowProc(hwnd, msg, wParam, lParam);
    }
}

} // namespace

void registerStaticClass() { registerOwnClass(kStaticClass, staticProc, 0); }

} // namespace w16::user
