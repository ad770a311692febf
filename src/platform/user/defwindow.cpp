// Default processing of window messages, and the frame parts the window
// manager draws: border, caption, its boxes and the menu bar.
#include "core/bridge.h"
#include "core/handles.h"
#include "core/host.h"
#include "user/colors.h"
#include "user/menu_internal.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Answers messages that a window procedure leaves over and paints the frame in window coordinates,
// where (0, 0) is the window's own top left corner. Painting and hit testing share captionRect and
// kBoxSize, so a change of layout moves what is drawn and what can be clicked together. A press on
// the menu bar or the minimize box comes back to the window as WM_SYSCOMMAND, which lets a
// program's own procedure see the command before the default acts on it. Menu and close commands
// are carried out on the top-level window.
constexpr int kBoxSize = 18;

// The bottom leaves out the caption's last row, which drawCaption paints as a black line. In a
// window 200 wide with border 4 and caption 20 this gives {4, 4, 196, 23}, and the line is row 23.
RECT captionRect(const Window &w) {
    FrameMetrics m = frameMetrics(w);
    RECT r = windowRectOnScreen(w);
    int width = r.right - r.left;
    return RECT{m.border, m.border, width - m.border, m.border + m.caption - 1};
}

void drawBox(HDC hdc, const RECT &r) {
    fillSolid(hdc, r, color::kFace);
    fillSolid(hdc, RECT{r.left, r.bottom - 1, r.right, r.bottom}, color::kShadow);
    fillSolid(hdc, RECT{r.right - 1, r.top, r.right, r.bottom}, color::kShadow);
    fillSolid(hdc, RECT{r.left, r.top, r.right - 1, r.top + 1}, color::kWhite);
    fillSolid(hdc, RECT{r.left, r.top, r.left + 1, r.bottom - 1}, color::kWhite);
}

void drawCaption(HDC hdc, Window &w) {
    RECT cap = captionRect(w);
    bool active = activeWindow() == w.handle;
    fillSolid(hdc, cap, active ? color::kActiveCaption : color::kWhite);
    fillSolid(hdc, RECT{cap.left, cap.bottom, cap.right, cap.bottom + 1}, color::kBlack);
    if (w.style & WS_SYSMENU) {
        RECT box{cap.left, cap.top, cap.left + kBoxSize, cap.bottom};
        drawBox(hdc, box);
        fillSolid(hdc, RECT{box.left + 4, box.top + 8, box.right - 5, box.top + 11}, color::kWhite);
        frameSolid(hdc, RECT{box.left + 3, box.top + 7, box.right - 4, box.top + 12}, color::kBlack);
        fillSolid(hdc, RECT{box.right, box.top, box.right + 1, box.bottom}, color::kBlack);
        // A box takes its width and a one-pixel divider off the caption, so the title is centred
        // in what is left.
        cap.left = box.right + 1;
    }
    if (w.style & WS_MINIMIZEBOX) {
        RECT box{cap.right - kBoxSize, cap.top, cap.right, cap.bottom};
        drawBox(hdc, box);
        // The loop draws rows of 7, 5, 3 and 1 pixels, a triangle pointing down around cx.
        int cx = (box.left + box.right) / 2 - 1;
        for (int i = 0; i < 4; ++i)
            fillSolid(hdc, RECT{cx - 3 + i, box.top + 7 + i, cx + 4 - i, box.top + 8 + i}, color::kBlack);
        fillSolid(hdc, RECT{box.left - 1, box.top, box.left, box.bottom}, color::kBlack);
        cap.right = box.left - 1;
    }
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    SetBkMode(hdc, TRANSPARENT);
    SetTextColor(hdc, active ? color::kWhite : color::kBlack);
    DrawText(hdc, w.title.c_str(), static_cast<int>(w.title.size()), &cap, DT_CENTER | DT_VCENTER | DT_SINGLELINE);
    SelectObject(hdc, old);
}

void drawFrame(Window &w) {
    HDC hdc = GetWindowDC(w.handle);
    if (!hdc) return;
    FrameMetrics m = frameMetrics(w);
    RECT r = windowRectOnScreen(w);
    RECT all{0, 0, r.right - r.left, r.bottom - r.top};
    // Only the outermost and innermost rings are black. A border of one pixel is a single black
    // ring.
    for (int i = 0; i < m.border; ++i) {
        RECT ring{all.left + i, all.top + i, all.right - i, all.bottom - i};
        frameSolid(hdc, ring, i == 0 || i == m.border - 1 ? color::kBlack : color::kFace);
    }
    if (m.caption) drawCaption(hdc, w);
    if (m.menuBar) drawMenuBar(hdc, w);
    ReleaseDC(w.handle, hdc);
}

} // namespace

int hitTest(const Window &w, POINT pt) {
    RECT wr = windowRectOnScreen(w);
    if (!PtInRect(&wr, pt)) return HT_NOWHERE;
    RECT cr = clientRectOnScreen(w);
    if (PtInRect(&cr, pt)) return HT_CLIENT;
    FrameMetrics m = frameMetrics(w);
    POINT p{pt.x - wr.left, pt.y - wr.top};
    if (m.caption) {
        RECT cap = captionRect(w);
        // Adds the black line that captionRect leaves out, so a press on it counts as caption and
        // not as border.
        cap.bottom += 1;
        if (PtInRect(&cap, p)) {
            if ((w.style & WS_SYSMENU) && p.x < cap.left + kBoxSize) return HT_SYSMENU;
            if ((w.style & WS_MINIMIZEBOX) && p.x >= cap.right - kBoxSize) return HT_MINBUTTON;
            return HT_CAPTION;
        }
    }
    if (m.menuBar) {
        RECT bar = menuBarRect(w);
        if (PtInRect(&bar, p)) return HT_MENU;
    }
    return HT_BORDER;
}

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

LRESULT DefWindowProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window *w = find(hwnd);
    if (!w) return 0;
    switch (msg) {
    case WM_NCPAINT: drawFrame(*w); return 0;
    case WM_NCACTIVATE:
        // The colours come from activeWindow(), not from wParam, so the new active window must be
        // recorded before this message for the caption to show it.
        if (frameMetrics(*w).caption) drawFrame(*w);
        return TRUE;
    case WM_ERASEBKGND: {
        if (!w->background) return 0;
        HDC hdc = handleOf<HDC>(wParam);
        RECT c;
        GetClientRect(hwnd, &c);
        FillRect(hdc, &c, w->background);
        return 1;
    }
    case WM_PAINT: {
        // The empty BeginPaint and EndPaint pair marks the window as painted; without it WM_PAINT
        // would keep coming.
        PAINTSTRUCT ps;
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_CLOSE: DestroyWindow(hwnd); return 0;
    case WM_NCHITTEST:
        // The casts keep the sign of positions left of or above the screen: a word of 0xFFFB is
        // -5, not 65531.
        return hitTest(*w, POINT{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))});
    case WM_NCLBUTTONDOWN:
        if (wParam == HT_MENU) return SendMessage(hwnd, WM_SYSCOMMAND, SC_MOUSEMENU, lParam);
        if (wParam == HT_MINBUTTON) return SendMessage(hwnd, WM_SYSCOMMAND, SC_MINIMIZE, lParam);
        return 0;
    case WM_ACTIVATE:
        if (wParam != WA_INACTIVE && !w->parent) SetFocus(hwnd);
        return 0;
    case WM_SYSCOMMAND:
        // The low four bits are not part of the command, so they are masked off before the
        // comparison.
        switch (wParam & 0xFFF0) {
        case SC_MOUSEMENU: {
            POINT pt{static_cast<int16_t>(LOWORD(lParam)), static_cast<int16_t>(HIWORD(lParam))};
            return trackMenu(topLevelOf(hwnd), true, pt, 0);
        }
        // Here lParam is the character typed with Alt, or 0 when Alt or F10 alone opened the menu.
        case SC_KEYMENU: return trackMenu(topLevelOf(hwnd), false, POINT{0, 0}, static_cast<int>(lParam));
        case SC_CLOSE: return SendMessage(topLevelOf(hwnd), WM_CLOSE, 0, 0);
        case SC_MINIMIZE:
            if (host::installed()) host::get().minimize();
            return 0;
        default: return 0;
        }
    case WM_SYSKEYDOWN:
        // VK_F1 + 3 is F4, and bit 29 of lParam is set while Alt is held.
        if (wParam == VK_F1 + 3 && (lParam & (1 << 29)))
            return SendMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_CLOSE, 0);
        return 0;
    case WM_SYSKEYUP:
        // The key is compared first, so takeMenuKeyRelease is asked only about Alt and F10.
        if ((wParam == VK_MENU || wParam == VK_F10) && takeMenuKeyRelease(wParam))
            return SendMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, 0);
        return 0;
    case WM_SYSCHAR:
        if (wParam == ' ') return 0;
        return SendMessage(topLevelOf(hwnd), WM_SYSCOMMAND, SC_KEYMENU, wParam);
    default: return 0;
    }
}

} // extern "C"
