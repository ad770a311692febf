// Menu tracking: the menu bar and its popups, by mouse and keyboard, in a
// loop of its own inside the call that opened it.
#include <algorithm>
#include <cctype>
#include <functional>

#include "core/handles.h"
#include "user/colors.h"
#include "user/menu_internal.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Space on both sides of a bar title: a text 40 pixels wide gives a title 56 wide.
constexpr int kBarPad = 8;
// Strip at the left of each popup row for the check mark; the text starts after it, so checked and
// unchecked rows line up.
constexpr int kCheckColumn = 16;
constexpr int kSeparatorHeight = 8;
const char kPopupClass[] = "#32768";

// The one tracking state of the process. A non-null frame means a loop is running, -1 in either
// selection means nothing is selected, and drawMenuBar reads it to highlight the open title.
struct Tracking {
    HWND frame = nullptr;
    HMENU bar = nullptr;
    int barSel = -1;
    HWND popup = nullptr;
    HMENU popupMenu = nullptr;
    int popupSel = -1;
} gTrack;

// Measures with the font selected in hdc, so SYSTEM_FONT has to be selected first; otherwise
// painting, sizing and hit testing would disagree about the row height.
int itemHeight(HDC hdc) {
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    return tm.tmHeight + 2;
}

// Item rectangles of the bar, in the frame's window coordinates.
std::vector<RECT> barItemRects(Window &frame) {
    // Painting and hit testing both take their rectangles from here, so the font and padding must
    // stay those drawMenuBar uses. The result is empty without a menu, else it has one entry per
    // item in item order.
    std::vector<RECT> rects;
    Menu *m = findMenu(frame.menu);
    if (!m) return rects;
    RECT bar = menuBarRect(frame);
    HDC hdc = GetWindowDC(frame.handle);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    int x = bar.left;
    for (const MenuItem &item : m->items) {
        int w = mnemonicTextWidth(hdc, item.text) + 2 * kBarPad;
        rects.push_back(RECT{x, bar.top, x + w, bar.bottom});
        x += w;
    }
    SelectObject(hdc, old);
    ReleaseDC(frame.handle, hdc);
    return rects;
}

// Stacks the rows from y = 1, inside the one-pixel frame. With rows 18 high, an item, a separator
// and an item cover 1 to 19, 19 to 27 and 27 to 45. The caller selects the font in hdc beforehand.
std::vector<RECT> popupItemRects(HMENU h, HDC hdc, int width) {
    std::vector<RECT> rects;
    Menu *m = findMenu(h);
    if (!m) return rects;
    int y = 1, ih = itemHeight(hdc);
    for (const MenuItem &item : m->items) {
        int hgt = (item.flags & MF_SEPARATOR) ? kSeparatorHeight : ih;
        rects.push_back(RECT{1, y, width - 1, y + hgt});
        y += hgt;
    }
    return rects;
}

// Draws the whole popup from gTrack, so popupMenu and popupSel must be set before the window is
// updated.
void paintPopup(HWND hwnd) {
    PAINTSTRUCT ps;
    HDC hdc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    fillSolid(hdc, all, color::kWhite);
    frameSolid(hdc, all, color::kBlack);
    Menu *m = findMenu(gTrack.popupMenu);
    std::vector<RECT> rects = popupItemRects(gTrack.popupMenu, hdc, all.right);
    for (size_t i = 0; m && i < m->items.size(); ++i) {
        const MenuItem &item = m->items[i];
        const RECT &r = rects[i];
        if (item.flags & MF_SEPARATOR) {
            int y = (r.top + r.bottom) / 2;
            fillSolid(hdc, RECT{r.left, y, r.right, y + 1}, color::kBlack);
            continue;
        }
        bool selected = static_cast<int>(i) == gTrack.popupSel;
        if (selected) fillSolid(hdc, r, color::kHighlight);
        // Grey wins over the selection colour: a disabled item under the highlight still shows
        // grey text.
        COLORREF text = !itemEnabled(item) ? color::kGrayText : selected ? color::kWhite : color::kBlack;
        if (item.flags & MF_CHECKED) { // a check mark
            int x = r.left + 3, y = (r.top + r.bottom) / 2;
            // Two strokes of columns three pixels high: the first steps down over x to x + 2, the
            // second climbs from x + 3 to x + 8, ending at y - 4.
            for (int k = 0; k < 3; ++k) fillSolid(hdc, RECT{x + k, y + k - 1, x + k + 1, y + k + 2}, text);
            for (int k = 0; k < 6; ++k) fillSolid(hdc, RECT{x + 3 + k, y + 1 - k, x + 4 + k, y + 4 - k}, text);
        }
        drawMnemonicText(hdc, r.left + kCheckColumn, r.top + 1, item.text, text);
    }
    SelectObject(hdc, old);
    EndPaint(hwnd, &ps);
}

LRESULT popupProc(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    if (msg == WM_PAINT) {
        paintPopup(hwnd);
        return 0;
    }
    return DefWindowProc(hwnd, msg, wParam, lParam);
}

// Draws straight into the window's DC instead of waiting for a WM_NCPAINT, so the highlight
// follows the selection at once.
void repaintBar() {
    Window *f = find(gTrack.frame);
    if (!f) return;
    HDC hdc = GetWindowDC(gTrack.frame);
    drawMenuBar(hdc, *f);
    ReleaseDC(gTrack.frame, hdc);
}

// Gives a pointer into the menu's own item list, or null for -1 and other indexes outside it.
// Fetch it again after a message that may have changed the menu.
MenuItem *barItem(int i) {
    Menu *m = findMenu(gTrack.bar);
    return m && i >= 0 && i < static_cast<int>(m->items.size()) ? &m->items[i] : nullptr;
}

MenuItem *popupItem(int i) {
    Menu *m = findMenu(gTrack.popupMenu);
    return m && i >= 0 && i < static_cast<int>(m->items.size()) ? &m->items[i] : nullptr;
}

// Reports the innermost selection: the popup's item if there is one, else the bar title with
// MF_POPUP and its submenu's handle. With neither selected nothing is sent.
void selectionNotice() {
    if (MenuItem *entry = popupItem(gTrack.popupSel)) {
        SendMessage(gTrack.frame, WM_MENUSELECT, static_cast<WPARAM>(entry->id),
                    MAKELPARAM(entry->flags, handleValue(gTrack.popupMenu)));
    } else if (MenuItem *title = barItem(gTrack.barSel)) {
        SendMessage(gTrack.frame, WM_MENUSELECT, static_cast<WPARAM>(handleValue(title->sub)),
                    MAKELPARAM(title->flags | MF_POPUP, handleValue(gTrack.bar)));
    }
}

// Also called when no popup is open, by openPopup and at the end of tracking; it then just resets
// the fields.
void closePopup() {
    if (gTrack.popup) DestroyWindow(gTrack.popup);
    gTrack.popup = nullptr;
    gTrack.popupMenu = nullptr;
    gTrack.popupSel = -1;
}

// Replaces whatever popup is open. A title without a submenu leaves none open, though it stays
// selected on the bar.
void openPopup(int index, bool selectFirst) {
    closePopup();
    Window *f = find(gTrack.frame);
    MenuItem *item = barItem(index);
    if (!f || !item || !item->sub) return;
    gTrack.popupMenu = item->sub;
    // Sent before the items are measured, so checks, greying or texts the frame changes in its
    // handler are what gets sized and drawn.
    SendMessage(gTrack.frame, WM_INITMENUPOPUP, static_cast<WPARAM>(handleValue(item->sub)), MAKELPARAM(index, 0));
    // size the popup from its items
    HDC hdc = GetWindowDC(gTrack.frame);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    // The 2 covers the frame's top and bottom rows and matches the y = 1 start in popupItemRects.
    // Three rows of 18 and a separator give 2 + 54 + 8 = 64.
    int width = 80, height = 2;
    Menu *m = findMenu(item->sub);
    for (const MenuItem &it : m->items) {
        // The widest text decides, but 80 is the least: a text of 60 gives 60 + 16 + 24 = 100.
        width = std::max(width, mnemonicTextWidth(hdc, it.text) + kCheckColumn + 24);
        height += (it.flags & MF_SEPARATOR) ? kSeparatorHeight : itemHeight(hdc);
    }
    SelectObject(hdc, old);
    ReleaseDC(gTrack.frame, hdc);
    RECT fr = windowRectOnScreen(*f);
    // Relative to the frame's window, so the frame's screen position is added to place the popup
    // under its title.
    RECT ir = barItemRects(*f)[index];
    registerOwnClass(kPopupClass, popupProc, CS_SAVEBITS);
    gTrack.popup = CreateWindow(kPopupClass, "", WS_POPUP, fr.left + ir.left, fr.top + ir.bottom + 1, width, height,
                                gTrack.frame, nullptr, nullptr, nullptr);
    // The selection is set before the window is shown, so the first paint already has the
    // highlight. Disabled items count as selectable here; a menu of separators alone leaves -1.
    if (selectFirst)
        for (size_t i = 0; i < m->items.size(); ++i)
            if (!(m->items[i].flags & MF_SEPARATOR)) {
                gTrack.popupSel = static_cast<int>(i);
                break;
            }
    ShowWindow(gTrack.popup, SW_SHOWNOACTIVATE);
    UpdateWindow(gTrack.popup);
}

// Every change of title goes through here. The notice comes last because openPopup may select an
// item, and then WM_MENUSELECT must name that item instead of the title.
void setBar(int index, bool open, bool selectFirst) {
    gTrack.barSel = index;
    repaintBar();
    if (open) openPopup(index, selectFirst);
    else closePopup();
    selectionNotice();
}

void setPopupSel(int index) {
    // Mouse moves within one row end here, without a repaint or a repeated WM_MENUSELECT.
    if (index == gTrack.popupSel) return;
    gTrack.popupSel = index;
    if (gTrack.popup) {
        InvalidateRect(gTrack.popup, nullptr, FALSE);
        // Paints now instead of when the queue runs empty, so the highlight keeps up with the
        // pointer.
        UpdateWindow(gTrack.popup);
    }
    selectionNotice();
}

// Returns the row under the point, separators and disabled items included; -1 means inside the
// popup but on no row, such as its frame, and -2 means outside it or no popup open. Callers treat
// the two negatives differently.
int popupItemAt(POINT screenPt) {
    Window *p = find(gTrack.popup);
    if (!p) return -2;
    RECT r = windowRectOnScreen(*p);
    if (!PtInRect(&r, screenPt)) return -2;
    HDC hdc = GetDC(gTrack.popup);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    std::vector<RECT> rects = popupItemRects(gTrack.popupMenu, hdc, r.right - r.left);
    SelectObject(hdc, old);
    ReleaseDC(gTrack.popup, hdc);
    POINT local{screenPt.x - r.left, screenPt.y - r.top};
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], local)) return static_cast<int>(i);
    return -1;
}

// Walks around the list from the entry after from and tries each index at most once; if none is
// usable, from comes back unchanged.
int step(int from, int delta, int count, const std::function<bool(int)> &usable) {
    for (int n = 0, i = from; n < count; ++n) {
        // The second modulo repairs negative remainders: from 0 by -1 among 5 gives (-1 + 5) % 5 =
        // 4. A start of -1 with delta 1 gives 0.
        i = ((i + delta) % count + count) % count;
        if (usable(i)) return i;
    }
    return from;
}

// The first match wins when items share a letter. Disabled items match too; choose deals with
// those.
int findMnemonic(HMENU h, int c) {
    Menu *m = findMenu(h);
    for (size_t i = 0; m && i < m->items.size(); ++i)
        if (mnemonicOf(m->items[i].text) == std::tolower(c)) return static_cast<int>(i);
    return -1;
}

} // namespace

// In window coordinates. The bar's last row is left out for the black line that drawMenuBar puts
// there: a top of 20 and a height of 20 give a bottom of 39, with the line at 39.
RECT menuBarRect(const Window &frame) {
    FrameMetrics m = frameMetrics(frame);
    RECT r = windowRectOnScreen(frame);
    int top = m.border + m.caption;
    return RECT{m.border, top, r.right - r.left - m.border, top + m.menuBar - 1};
}

void drawMenuBar(HDC hdc, Window &frame) {
    RECT bar = menuBarRect(frame);
    fillSolid(hdc, bar, color::kWhite);
    fillSolid(hdc, RECT{bar.left, bar.bottom, bar.right, bar.bottom + 1}, color::kBlack);
    Menu *m = findMenu(frame.menu);
    if (!m) return;
    std::vector<RECT> rects = barItemRects(frame);
    HGDIOBJ old = SelectObject(hdc, GetStockObject(SYSTEM_FONT));
    TEXTMETRIC tm{};
    GetTextMetrics(hdc, &tm);
    for (size_t i = 0; i < m->items.size(); ++i) {
        // Other frames are drawn through this function too, so the selection counts only for the
        // frame being tracked.
        bool selected = gTrack.frame == frame.handle && static_cast<int>(i) == gTrack.barSel;
        if (selected) fillSolid(hdc, rects[i], color::kHighlight);
        // A disabled title that has a popup is still drawn as usable; only one without a popup
        // turns grey.
        COLORREF c = !itemEnabled(m->items[i]) && !(m->items[i].flags & MF_POPUP) ? color::kGrayText
                     : selected                                                   ? color::kWhite
                                                                                  : color::kBlack;
        int y = rects[i].top + (rects[i].bottom - rects[i].top - tm.tmHeight) / 2;
        drawMnemonicText(hdc, rects[i].left + kBarPad, y, m->items[i].text, c);
    }
    SelectObject(hdc, old);
}

// Takes a screen point and moves it into window coordinates, where barItemRects works. PtInRect
// leaves out the right edge, so a point between two neighbours belongs to the right one alone.
int menuBarItemAt(HWND frameH, POINT screenPt) {
    Window *f = find(frameH);
    if (!f) return -1;
    RECT fr = windowRectOnScreen(*f);
    POINT p{screenPt.x - fr.left, screenPt.y - fr.top};
    std::vector<RECT> rects = barItemRects(*f);
    for (size_t i = 0; i < rects.size(); ++i)
        if (PtInRect(&rects[i], p)) return static_cast<int>(i);
    return -1;
}

namespace {

// The state of one tracking loop, beside the selection kept in gTrack.
struct Loop {
    int count = 0; // titles on the bar
    // True while the mouse leads, cleared by a key press. It lets the pointer switch titles even
    // when no popup is open.
    bool mouseMode = false;
    // True from a press to its release; dragging out of the popup then drops the selection instead
    // of keeping it.
    bool buttonHeldSinceOpen = false;
    bool done = false;
    // The id to post as WM_COMMAND after the loop; 0 stands for no choice, so an item with id 0
    // posts nothing.
    UINT chosen = 0;
};

// Disabled items pass, so the arrow keys can rest on them; choose keeps them from issuing a
// command.
bool usableInPopup(int i) {
    MenuItem *it = popupItem(i);
    return it && !(it->flags & MF_SEPARATOR);
}

// Ends tracking in every case, but a disabled item or one with a submenu leaves chosen at 0, so no
// command follows.
void choose(Loop &loop, int index) {
    MenuItem *item = popupItem(index);
    if (item && itemEnabled(item[0]) && !item->sub) loop.chosen = item->id;
    loop.done = true;
}

// Opens the bar as the call asked: at the title under the pointer, at the
// title of a mnemonic, or on the first title without its popup. False when
// there is nothing to track.
bool startTracking(HWND frameH, bool byMouse, POINT pt, int mnemonic, Loop &loop) {
    Window *f = find(frameH);
    // A running loop refuses a second one, for instance when a handler called from the loop asks
    // for the menu, and leaves gTrack as it is.
    if (!f || !findMenu(f->menu) || gTrack.frame) return false;
    gTrack = Tracking{};
    gTrack.frame = frameH;
    gTrack.bar = f->menu;
    loop.count = static_cast<int>(findMenu(gTrack.bar)->items.size());
    if (loop.count == 0) {
        gTrack = Tracking{};
        return false;
    }
    SendMessage(frameH, WM_INITMENU, static_cast<WPARAM>(handleValue(gTrack.bar)), 0);
    loop.mouseMode = loop.buttonHeldSinceOpen = byMouse;
    if (byMouse || mnemonic) {
        int i = byMouse ? menuBarItemAt(frameH, pt) : findMnemonic(gTrack.bar, mnemonic);
        // A point beside the titles or an unmatched letter. gTrack is cleared before the message
        // goes out, so the frame hears the closing WM_MENUSELECT with tracking already over.
        if (i < 0) {
            gTrack = Tracking{};
            SendMessage(frameH, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
            return false;
        }
        // A click opens the popup with nothing selected; a mnemonic also selects the first item,
        // ready for the arrow keys.
        setBar(i, true, !byMouse);
    } else {
        setBar(0, false, false);
    }
    return true;
}

void onMouseMove(Loop &loop, POINT sp) {
    int b = menuBarItemAt(gTrack.frame, sp);
    // Without an open popup, a bar reached by keyboard ignores the passing pointer until a button
    // is pressed.
    if (b >= 0 && b != gTrack.barSel && (gTrack.popup || loop.mouseMode)) setBar(b, true, false);
    // Tested after setBar, so the point is compared with the popup that is open now.
    int p = popupItemAt(sp);
    // A separator keeps the previous selection. Leaving the popup clears it only during a drag, so
    // otherwise the last item stays highlighted.
    if (p >= 0 && (!popupItem(p) || !(popupItem(p)->flags & MF_SEPARATOR))) setPopupSel(p);
    else if (p == -1 || (p == -2 && loop.mouseMode && loop.buttonHeldSinceOpen)) setPopupSel(-1);
}

void onButtonDown(Loop &loop, POINT sp) {
    int b = menuBarItemAt(gTrack.frame, sp);
    int p = popupItemAt(sp);
    loop.mouseMode = true;
    loop.buttonHeldSinceOpen = true;
    if (b >= 0) {
        // Hence the test on gTrack.popup: a press on a selected title whose popup is closed opens
        // it.
        if (b == gTrack.barSel && gTrack.popup) loop.done = true; // a second click on the open title closes
        else setBar(b, true, false);
    } else if (p >= 0) {
        // A press on a separator or on the popup's frame changes nothing and the loop goes on.
        if (usableInPopup(p)) setPopupSel(p);
    } else if (p == -2) {
        // A press outside both bar and popup ends tracking without a command; the press itself is
        // not passed on.
        loop.done = true;
    }
}

// Releasing over a title or a separator leaves the menu open. So both press, drag, release and two
// separate clicks can choose an item.
void onButtonUp(Loop &loop, POINT sp) {
    loop.buttonHeldSinceOpen = false;
    int p = popupItemAt(sp);
    if (p >= 0 && usableInPopup(p)) choose(loop, p);
}

void onKeyDown(Loop &loop, WPARAM key) {
    loop.mouseMode = false;
    switch (key) {
    case VK_ESCAPE:
        // The first Escape closes the popup and keeps the title selected; the next one ends
        // tracking.
        if (gTrack.popup) setBar(gTrack.barSel, false, false);
        else loop.done = true;
        break;
    case VK_LEFT:
    case VK_RIGHT:
        // Wraps at both ends, so Left from title 0 of 4 gives 3. An open popup is replaced by the
        // neighbour's, a closed one stays closed.
        setBar(step(gTrack.barSel, key == VK_LEFT ? -1 : 1, loop.count, [](int) { return true; }),
               gTrack.popup != nullptr, true);
        break;
    case VK_DOWN:
    case VK_UP:
        if (!gTrack.popup) setBar(gTrack.barSel, true, true);
        else {
            Menu *pm = findMenu(gTrack.popupMenu);
            int n = pm ? static_cast<int>(pm->items.size()) : 0;
            // With nothing selected Down starts from -1 and reaches 0, while Up starts from 0 and
            // wraps to the last row. step then passes over separators.
            if (n)
                setPopupSel(step(gTrack.popupSel < 0 ? (key == VK_DOWN ? -1 : 0) : gTrack.popupSel,
                                 key == VK_DOWN ? 1 : -1, n, usableInPopup));
        }
        break;
    case VK_RETURN:
        if (!gTrack.popup) setBar(gTrack.barSel, true, true);
        else if (gTrack.popupSel >= 0) choose(loop, gTrack.popupSel);
        break;
    case VK_MENU:
    case VK_F10: loop.done = true; break;
    default: break;
    }
}

void onChar(Loop &loop, int c) {
    if (c == 27 || c == 13) return; // answered by the key itself
    if (gTrack.popup) {
        int i = findMnemonic(gTrack.popupMenu, c);
        // The matching item is chosen at once, without a Return; a letter that matches nothing
        // leaves the menu as it is.
        if (i >= 0) choose(loop, i);
    } else {
        int i = findMnemonic(gTrack.bar, c);
        if (i >= 0) setBar(i, true, true);
    }
}

} // namespace

// Returns after the menu has closed. It reads the queue with no window filter, so the rest of the
// program runs from inside this loop.
LRESULT trackMenu(HWND frameH, bool byMouse, POINT pt, int mnemonic) {
    Loop loop;
    if (!startTracking(frameH, byMouse, pt, mnemonic, loop)) return 0;
    bool requeueQuit = false;
    int quitCode = 0;
    while (!loop.done) {
        MSG msg;
        if (!GetMessage(&msg, nullptr, 0, 0)) {
            // GetMessage has removed the quit, so it is noted here and posted again below for the
            // caller's own loop.
            requeueQuit = true;
            quitCode = msg.wParam;
            break;
        }
        switch (msg.message) {
        case WM_MOUSEMOVE:
        case WM_NCMOUSEMOVE: onMouseMove(loop, msg.pt); break;
        case WM_LBUTTONDOWN:
        case WM_NCLBUTTONDOWN:
        case WM_RBUTTONDOWN: onButtonDown(loop, msg.pt); break;
        case WM_LBUTTONUP:
        case WM_NCLBUTTONUP:
        case WM_RBUTTONUP: onButtonUp(loop, msg.pt); break;
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: onKeyDown(loop, msg.wParam); break;
        case WM_CHAR:
        case WM_SYSCHAR: onChar(loop, msg.wParam); break;
        // Swallowed, so the windows below do not see the release of keys that worked the menu.
        case WM_KEYUP:
        case WM_SYSKEYUP:
        case WM_LBUTTONDBLCLK: break;
        // Paints, timers and other posted messages still reach their windows while the menu is
        // open.
        default: DispatchMessage(&msg); break;
        }
    }
    closePopup();
    // Cleared before the repaint, so the bar is drawn without a highlight. Only then is gTrack
    // reset, which allows the next tracking.
    gTrack.barSel = -1;
    repaintBar();
    gTrack = Tracking{};
    SendMessage(frameH, WM_MENUSELECT, 0, MAKELPARAM(0xFFFF, 0));
    // The command is posted, not sent, so the frame handles it after this call has returned. A
    // quit takes its place.
    if (requeueQuit) PostQuitMessage(quitCode);
    else if (loop.chosen) PostMessage(frameH, WM_COMMAND, static_cast<WPARAM>(loop.chosen), 0);
    return 0;
}

} // namespace w16::user
