// Window classes and windows: creation, destruction, showing, stacking,
// geometry, focus and activation.
#include <strings.h>

#include <algorithm>
#include <cstring>
#include <map>
#include <memory>

#include "core/bridge.h"
#include "core/handles.h"
#include "core/screen.h"
#include "core/trace.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// The window manager's single shared state. The table owns the Window objects; the lists and the
// other fields hold handles, which are looked up with find() before use.
struct State {
    HandleTable<Window> windows{handle_range::kWindows, handle_range::kMenus};
    std::vector<WindowClass> classes;
    std::vector<HWND> topLevels; // front first
    HWND desktop = nullptr;
    HWND focus = nullptr;
    HWND active = nullptr;
    HWND capture = nullptr;
    HWND frame = nullptr;
    // Goes up with each layoutChanged(), so a value kept from layoutGeneration() tells whether the
    // layout has changed since.
    uint64_t generation = 1;
};

State &state() {
    static State s;
    return s;
}

// Names match without regard to case. The pointer points into the class vector, so it must not be
// kept across a call that registers or unregisters a class, and sending a message may do that.
WindowClass *findClass(LPCSTR name) {
    if (!name) return nullptr;
    for (WindowClass &c : state().classes)
        if (::strcasecmp(c.name.c_str(), name) == 0) return &c;
    return nullptr;
}

// Does nothing when the handle is not in the list.
void removeFrom(std::vector<HWND> &list, HWND h) { list.erase(std::remove(list.begin(), list.end(), h), list.end()); }

} // namespace

Window *find(HWND hwnd) {
    if (!hwnd) return nullptr;
    return state().windows.get(handleValue(hwnd));
}

// The desktop is made at the first request. It bypasses CreateWindow, so it has no window
// procedure and is not in topLevels; code that walks that list does not meet it.
Window *desktop() {
    State &s = state();
    if (!s.desktop) {
        auto w = std::make_unique<Window>();
        w->className = "#32769";
        w->style = WS_VISIBLE;
        w->rect = RECT{0, 0, screen::kWidth, screen::kHeight};
        uintptr_t h = s.windows.add(std::move(w));
        s.desktop = handleOf<HWND>(h);
        find(s.desktop)->handle = s.desktop;
    }
    return find(s.desktop);
}

const std::vector<HWND> &topLevels() { return state().topLevels; }
HWND frameWindow() { return state().frame; }
HWND activeWindow() { return state().active; }
uint64_t layoutGeneration() { return state().generation; }
// Must follow each change to a window's place, stacking, visibility or existence.
void layoutChanged() { ++state().generation; }

FrameMetrics frameMetrics(const Window &w) {
    FrameMetrics m;
    bool child = (w.style & WS_CHILD) != 0;
    bool popup = (w.style & WS_POPUP) != 0;
    // WS_CAPTION includes both WS_BORDER and WS_DLGFRAME, so a plain captioned window fails the
    // second test and gets the thin border of 1. A window that is neither child nor popup has at
    // least that border, whatever its style bits say.
    if ((w.style & WS_THICKFRAME) || w.modalFrame) m.border = 4;
    else if ((w.style & WS_DLGFRAME) && !(w.style & WS_BORDER)) m.border = 4;
    else if ((w.style & WS_BORDER) || (!child && !popup)) m.border = 1;
    // The whole mask is compared because WS_CAPTION is two bits; testing for either one would give
    // every bordered window a caption.
    if ((w.style & WS_CAPTION) == WS_CAPTION || (!child && !popup)) m.caption = 19;
    if (!child && w.menu) m.menuBar = 19;
    return m;
}

// Calls clientRectOnScreen for the parent, which calls back here, so the pair climbs to the
// top-level window. A child at 10,10 in a client area starting at 100,50 lands at 110,60. An owner
// does not count as a parent, so owned windows keep screen coordinates.
RECT windowRectOnScreen(const Window &w) {
    RECT r = w.rect;
    if (Window *p = find(w.parent)) {
        RECT pc = clientRectOnScreen(*p);
        OffsetRect(&r, pc.left, pc.top);
    }
    return r;
}

RECT clientRectOnScreen(const Window &w) {
    RECT r = windowRectOnScreen(w);
    FrameMetrics m = frameMetrics(w);
    r.left += m.border;
    r.right -= m.border;
    // A thin-bordered window with caption and menu bar has its client area 1 + 19 + 19 = 39 pixels
    // below its top.
    r.top += m.border + m.caption + m.menuBar;
    r.bottom -= m.border;
    // A window smaller than its own frame gets an empty client area instead of crossed edges.
    if (r.right < r.left) r.right = r.left;
    if (r.bottom < r.top) r.bottom = r.top;
    return r;
}

bool isShown(const Window &w) {
    for (const Window *p = &w; p; p = find(p->parent))
        if (!(p->style & WS_VISIBLE)) return false;
    return true;
}

// Gives the screen point that drawing coordinates start from and the region where drawing may
// show. With whole set that is the entire window, otherwise the client area. False means there is
// no such window; a hidden one succeeds with an empty region.
bool windowDrawTarget(HWND hwnd, bool whole, DrawTarget &out) {
    Window *w = find(hwnd);
    if (!w) return false;
    // The desktop gets the full screen, with nothing cut out for the windows on it.
    if (w->handle == state().desktop) {
        out.origin = POINT{0, 0};
        out.visible = Region::of(RECT{0, 0, screen::kWidth, screen::kHeight});
        return true;
    }
    RECT r = whole ? windowRectOnScreen(*w) : clientRectOnScreen(*w);
    out.origin = POINT{r.left, r.top};
    out.visible = Region();
    if (!isShown(*w)) return true;
    out.visible = Region::of(rectIntersect(r, RECT{0, 0, screen::kWidth, screen::kHeight}));
    // A child shows only inside the client area of each ancestor.
    for (Window *p = find(w->parent); p; p = find(p->parent)) out.visible.intersect(clientRectOnScreen(*p));
    // Visible children are cut out, so a parent never draws over them.
    for (HWND c : w->children)
        if (Window *cw = find(c); cw && (cw->style & WS_VISIBLE)) out.visible.subtract(windowRectOnScreen(*cw));
    const Window *cur = w;
    // At each level the siblings in front are cut out too. The lists run front first, so the walk
    // stops at the window itself. When the loop ends, cur is the top-level ancestor, which the
    // next loop looks for in topLevels.
    while (Window *p = find(cur->parent)) {
        for (HWND sib : p->children) {
            if (sib == cur->handle) break;
            if (Window *sw = find(sib); sw && (sw->style & WS_VISIBLE)) out.visible.subtract(windowRectOnScreen(*sw));
        }
        cur = p;
    }
    for (HWND t : state().topLevels) {
        if (t == cur->handle) break;
        if (Window *tw = find(t); tw && (tw->style & WS_VISIBLE)) out.visible.subtract(windowRectOnScreen(*tw));
    }
    return true;
}

// Finds the frontmost visible top-level window at the point, then goes down into the first visible
// child containing it until none does. Disabled windows are found as well.
HWND windowAtPoint(POINT pt) {
    auto inside = [](const RECT &r, POINT p) { return PtInRect(&r, p); };
    for (HWND t : state().topLevels) {
        Window *w = find(t);
        if (!w || !(w->style & WS_VISIBLE) || !inside(windowRectOnScreen(*w), pt)) continue;
        for (bool descended = true; descended;) {
            descended = false;
            // A point on the frame belongs to the window itself, even where a child's rectangle
            // reaches under it.
            if (!inside(clientRectOnScreen(*w), pt)) break;
            for (HWND c : w->children) {
                Window *cw = find(c);
                if (cw && (cw->style & WS_VISIBLE) && inside(windowRectOnScreen(*cw), pt)) {
                    w = cw;
                    descended = true;
                    break;
                }
            }
        }
        return w->handle;
    }
    return nullptr;
}

// Only restacks: activation is left alone and child windows are ignored.
void bringToFront(Window &w) {
    if (w.parent) return;
    removeFrom(state().topLevels, w.handle);
    state().topLevels.insert(state().topLevels.begin(), w.handle);
    layoutChanged();
}

// Follows parents but not owners, so an owned dialog is its own top-level window.
HWND topLevelOf(HWND h) {
    Window *w = find(h);
    while (w && w->parent) w = find(w->parent);
    return w ? w->handle : nullptr;
}

int copyText(LPSTR buf, int cbMax, const std::string &text) {
    if (!buf || cbMax <= 0) return 0;
    // One place is kept for the terminating zero: "Hello" into a buffer of 4 stores "Hel" and
    // returns 3.
    int n = std::min<int>(static_cast<int>(text.size()), cbMax - 1);
    std::memcpy(buf, text.data(), static_cast<size_t>(n));
    buf[n] = '\0';
    return n;
}

void registerOwnClass(const char *name, WNDPROC proc, UINT style) {
    // An earlier registration is kept, so callers may ask each time before they create a window.
    if (findClass(name)) return;
    WNDCLASS wc{};
    wc.style = style;
    wc.lpfnWndProc = proc;
    wc.hCursor = LoadCursor(nullptr, IDC_ARROW);
    wc.lpszClassName = name;
    RegisterClass(&wc);
}

// Moves activation and tells the old window before the new one. A null handle only deactivates.
// Stacking and focus are not changed here.
void activate(HWND hwnd) {
    State &s = state();
    if (s.active == hwnd) return;
    HWND old = s.active;
    // Set before any message goes out, so handlers that ask for the active window see the new one,
    // and a nested call for the same window returns at once.
    s.active = hwnd;
    if (find(old)) {
        SendMessage(old, WM_NCACTIVATE, FALSE, 0);
        SendMessage(old, WM_ACTIVATE, WA_INACTIVE, MAKELPARAM(handleValue(hwnd), 0));
    }
    // Looked up only now, because the old window's handlers may have destroyed the new one.
    if (find(hwnd)) {
        SendMessage(hwnd, WM_NCACTIVATE, TRUE, 0);
        SendMessage(hwnd, WM_ACTIVATE, WA_ACTIVE, MAKELPARAM(handleValue(old), 0));
    }
}

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

// Returns 0 when the name or procedure is missing or the name is already taken, in any letter
// case. Names are copied, so the caller's strings need not outlive the call.
ATOM RegisterClass(const WNDCLASS *wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc || findClass(wc->lpszClassName)) return 0;
    WindowClass c;
    c.name = wc->lpszClassName;
    c.style = wc->style;
    c.proc = wc->lpfnWndProc;
    c.instance = wc->hInstance;
    c.icon = wc->hIcon;
    c.cursor = wc->hCursor;
    c.background = wc->hbrBackground;
    // A resource number passed in place of a name is not a pointer to text and must not be read as
    // one.
    if (wc->lpszMenuName && !IS_INTRESOURCE(wc->lpszMenuName)) c.menuName = wc->lpszMenuName;
    state().classes.push_back(c);
    return static_cast<ATOM>(0xC000 + state().classes.size());
}

// Windows already created carry their own copies of the class's procedure, style, cursor and
// background, so they go on working.
BOOL UnregisterClass(LPCSTR name, HINSTANCE) {
    auto &cl = state().classes;
    auto it = std::find_if(cl.begin(), cl.end(),
                           [&](const WindowClass &c) { return ::strcasecmp(c.name.c_str(), name) == 0; });
    if (it == cl.end()) return FALSE;
    cl.erase(it);
    return TRUE;
}

HWND CreateWindow(LPCSTR className, LPCSTR title, DWORD style, int x, int y, int width, int height, HWND parent,
                  HMENU menu, HINSTANCE instance, LPVOID param) {
    WindowClass *c = findClass(className);
    if (!c) return nullptr;
    State &s = state();
    // A child needs a living parent, since it is placed in that parent's list below.
    if ((style & WS_CHILD) && !find(parent)) return nullptr;
    auto owned = std::make_unique<Window>();
    Window *w = owned.get();
    w->className = c->name;
    w->classStyle = c->style;
    w->background = c->background;
    w->cursor = c->cursor;
    w->proc = c->proc;
    // Visibility is held back until the end. WM_CREATE then runs on a hidden window, and
    // ShowWindow sees a real change from hidden to shown, which is what triggers its painting and
    // activation.
    w->style = style & ~WS_VISIBLE;
    w->title = title ? title : "";
    // The placeholders must be replaced before the rectangle is computed, as they would otherwise
    // enter the sums as real sizes.
    if (width == CW_USEDEFAULT) width = 320;
    if (height == CW_USEDEFAULT) height = 240;
    if (x == CW_USEDEFAULT) x = 0;
    if (y == CW_USEDEFAULT) y = 0;
    w->rect = RECT{x, y, x + width, y + height};
    // The table takes ownership here; w still points to the same object.
    uintptr_t hv = s.windows.add(std::move(owned));
    if (!hv) return nullptr;
    HWND h = handleOf<HWND>(hv);
    w->handle = h;
    if (style & WS_CHILD) {
        w->parent = parent;
        // For a child the menu argument carries the control id.
        w->id = static_cast<int>(handleValue(menu));
        Window *p = find(parent);
        // A new child goes in front of its siblings.
        p->children.insert(p->children.begin(), h);
    } else {
        w->owner = parent;
        w->menu = menu;
        // The class's menu is loaded only when the caller passed none.
        if (!w->menu && !c->menuName.empty()) w->menu = LoadMenu(c->instance, c->menuName.c_str());
        s.topLevels.insert(s.topLevels.begin(), h);
        // The first window that is neither child nor popup becomes the frame window, and stays so
        // until it is destroyed.
        if (!s.frame && !(style & WS_POPUP)) s.frame = h;
    }
    layoutChanged();

    // The style passed on still has WS_VISIBLE as requested, while the position and size are those
    // left after the defaults were filled in. The two strings are the caller's own pointers.
    CREATESTRUCT cs{param, instance, menu, parent, height, width, y, x, static_cast<LONG>(style), title, className};
    // A handler refuses creation by returning -1. The window is already linked in, so it has to go
    // through the full DestroyWindow.
    if (SendMessage(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    w = find(h); // the class list may have grown meanwhile; the window may be gone
    if (!w) return nullptr;
    RECT cr = clientRectOnScreen(*w);
    if (w->className[0] != '#') // the window manager's own windows are not the program's
        trace::line("window " + inQuotes(w->className) + " " + inQuotes(w->title) + " client " +
                    std::to_string(cr.left) + " " + std::to_string(cr.top) + " " + std::to_string(cr.right) + " " +
                    std::to_string(cr.bottom));
    if (style & WS_VISIBLE) ShowWindow(h, SW_SHOW);
    return h;
}

// Tears down from the outside in: owned windows, WM_DESTROY to the window, its children, then
// WM_NCDESTROY. Only after that is it unlinked and freed, so its handlers can still use the
// handle. Returns FALSE for an unknown window, for the desktop, and for one already being
// destroyed.
BOOL DestroyWindow(HWND hwnd) {
    Window *w = find(hwnd);
    if (!w || w->destroying || hwnd == state().desktop) return FALSE;
    State &s = state();
    // Makes a nested call from a handler return at once, so the window still exists when the
    // messages below come back.
    w->destroying = true;
    // Visibility and area are taken now, while the window is still linked to its parent.
    bool wasShown = isShown(*w);
    RECT area = windowRectOnScreen(*w);
    bool restored = false;
    if (!w->savedBits.empty() && wasShown) {
        // put back what the popup covered
        RECT r = rectIntersect(area, RECT{0, 0, screen::kWidth, screen::kHeight});
        int bw = area.right - area.left;
        // Saved rows are as wide as the whole popup, including parts off the screen: with its left
        // edge at -5, screen column 0 is entry 5 of a row.
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x)
                screen::pixels()[y * screen::kWidth + x] = w->savedBits[(y - area.top) * bw + (x - area.left)];
        screen::markDirty(r);
        restored = true;
    }
    // owned top-level windows go first
    std::vector<HWND> owned;
    for (HWND t : s.topLevels)
        if (Window *tw = find(t); tw && tw->owner == hwnd) owned.push_back(t);
    for (HWND o : owned) DestroyWindow(o);

    SendMessage(hwnd, WM_DESTROY, 0, 0);
    // A copy, because each child removes itself from the original list.
    std::vector<HWND> kids = find(hwnd)->children;
    for (HWND c : kids) DestroyWindow(c);
    SendMessage(hwnd, WM_NCDESTROY, 0, 0);
    w = find(hwnd);
    if (s.capture == hwnd) s.capture = nullptr;
    if (s.focus == hwnd) s.focus = nullptr;
    if (Window *p = find(w->parent)) removeFrom(p->children, hwnd);
    removeFrom(s.topLevels, hwnd);
    HWND owner = w->owner;
    // The window owns its menu bar, so a menu handle given to CreateWindow ends with the window.
    if (w->menu && !w->parent) DestroyMenu(w->menu);
    // Timers and queued messages go before the handle is freed, so none is left naming a window
    // that no longer exists.
    killTimersOf(hwnd);
    dropMessagesFor(hwnd);
    // Frees the Window, so w must not be used below; the owner was read beforehand for that
    // reason.
    s.windows.remove(handleValue(hwnd));
    if (s.frame == hwnd) s.frame = nullptr;
    layoutChanged();
    // A popup that put its saved pixels back needs no repaint beneath it.
    if (wasShown && !restored) invalidateScreenArea(Region::of(area));
    if (s.active == hwnd) {
        // Cleared first, so activate() sends nothing to the destroyed window. Its owner comes next
        // if it still exists, otherwise the frontmost top-level window.
        s.active = nullptr;
        HWND next = find(owner) ? owner : (s.topLevels.empty() ? nullptr : s.topLevels.front());
        if (next) activate(next);
    }
    return TRUE;
}

BOOL IsWindow(HWND hwnd) { return find(hwnd) != nullptr; }
// Hidden ancestors count: a child with WS_VISIBLE set inside a hidden parent is reported as not
// visible.
BOOL IsWindowVisible(HWND hwnd) {
    Window *w = find(hwnd);
    return w && isShown(*w);
}
// Looks only at the window's own flag, not at its ancestors.
BOOL IsWindowEnabled(HWND hwnd) {
    Window *w = find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

// Returns whether the window's own visible flag was set before. Each command other than SW_HIDE
// shows the window, and SW_SHOWNOACTIVATE does so without activating it.
BOOL ShowWindow(HWND hwnd, int cmd) {
    Window *w = find(hwnd);
    if (!w) return FALSE;
    bool was = (w->style & WS_VISIBLE) != 0;
    if (cmd == SW_HIDE) {
        if (!was) return FALSE;
        // Area and visibility are read before the flag is cleared, as isShown would be false
        // afterwards. A window under a hidden parent covered nothing, so nothing is repainted.
        RECT area = windowRectOnScreen(*w);
        bool shown = isShown(*w);
        w->style &= ~WS_VISIBLE;
        layoutChanged();
        if (shown) invalidateScreenArea(Region::of(area));
        // An active window that is hidden hands activation back to its owner.
        if (state().active == hwnd && w->owner) activate(w->owner);
        return TRUE;
    }
    if (!was) {
        // The pixels underneath must be copied before the window can paint over them.
        // DestroyWindow reads them back with the same row layout; entries for places off the
        // screen stay 0.
        if (w->classStyle & CS_SAVEBITS) {
            RECT area = windowRectOnScreen(*w);
            int bw = area.right - area.left, bh = area.bottom - area.top;
            w->savedBits.assign(static_cast<size_t>(std::max(bw, 0)) * std::max(bh, 0), 0);
            for (int y = std::max(area.top, 0); y < std::min(area.bottom, screen::kHeight); ++y)
                for (int x = std::max(area.left, 0); x < std::min(area.right, screen::kWidth); ++x)
                    w->savedBits[(y - area.top) * bw + (x - area.left)] = screen::pixels()[y * screen::kWidth + x];
        }
        w->style |= WS_VISIBLE;
        if (!w->parent) bringToFront(*w);
        layoutChanged();
        invalidateWindow(*w, true);
        for (HWND c : w->children)
            if (Window *cw = find(c); cw && (cw->style & WS_VISIBLE)) invalidateWindow(*cw, true);
        SendMessage(hwnd, WM_SHOWWINDOW, TRUE, 0);
    }
    // Children, disabled windows and windows of class "#32768" appear without taking activation
    // from the current window.
    if (!w->parent && cmd != SW_SHOWNOACTIVATE && !(w->style & WS_DISABLED) && w->className != "#32768") activate(hwnd);
    return was;
}

// Paints now instead of waiting for the message loop: the frame first, then the client area, then
// the children in the same way. A window with nothing to update gets no WM_PAINT.
void UpdateWindow(HWND hwnd) {
    Window *w = find(hwnd);
    if (!w) return;
    if (w->ncPaint) {
        // Cleared before sending, so a nested call does not paint the frame again.
        w->ncPaint = false;
        SendMessage(hwnd, WM_NCPAINT, 0, 0);
    }
    if (!w->update.empty()) SendMessage(hwnd, WM_PAINT, 0, 0);
    // A copy, since paint handlers may create or destroy children.
    std::vector<HWND> kids = w->children;
    for (HWND c : kids) UpdateWindow(c);
}

BOOL EnableWindow(HWND hwnd, BOOL enable) {
    Window *w = find(hwnd);
    if (!w) return FALSE;
    bool wasDisabled = (w->style & WS_DISABLED) != 0;
    if (enable) w->style &= ~WS_DISABLED;
    else w->style |= WS_DISABLED;
    // Nothing changes when the window is already in the requested state, for instance when
    // enabling one that was not disabled, so WM_ENABLE is not sent.
    if (wasDisabled == !enable) return wasDisabled;
    // A disabled window may not keep the keyboard focus; it is dropped here without WM_KILLFOCUS.
    if (!enable && state().focus == hwnd) state().focus = nullptr;
    SendMessage(hwnd, WM_ENABLE, enable ? TRUE : FALSE, 0);
    return wasDisabled;
}

// Position is in the parent's client coordinates, or the screen's for a top-level window. WM_MOVE
// and WM_SIZE both go out, even if only one of the two changed.
BOOL MoveWindow(HWND hwnd, int x, int y, int cx, int cy, BOOL repaint) {
    Window *w = find(hwnd);
    if (!w) return FALSE;
    RECT before = windowRectOnScreen(*w);
    w->rect = RECT{x, y, x + cx, y + cy};
    layoutChanged();
    if (isShown(*w)) {
        // The old area is repainted even without repaint, since whatever lay beneath it may now be
        // uncovered.
        invalidateScreenArea(Region::of(before));
        if (repaint) invalidateWindow(*w, true);
    }
    SendMessage(hwnd, WM_MOVE, 0, MAKELPARAM(x, y));
    SendMessage(hwnd, WM_SIZE, 0, MAKELPARAM(cx, cy));
    return TRUE;
}

// A window without a parent reports its owner, so a dialog leads back to the window it belongs to.
HWND GetParent(HWND hwnd) {
    Window *w = find(hwnd);
    if (!w) return nullptr;
    return w->parent ? w->parent : w->owner;
}

HWND GetDesktopWindow(void) { return desktop()->handle; }
HWND GetActiveWindow(void) { return state().active; }
// Returns the previously active window; an unknown handle changes nothing.
HWND SetActiveWindow(HWND hwnd) {
    HWND old = state().active;
    if (find(hwnd)) activate(hwnd);
    return old;
}

// Returns the previous focus window, also when the handle is unknown and nothing changes. Null
// takes the focus away from all windows.
HWND SetFocus(HWND hwnd) {
    State &s = state();
    HWND old = s.focus;
    if (hwnd && !find(hwnd)) return old;
    if (old == hwnd) return old;
    // Stored before the messages, so GetFocus in either handler already gives the new window. Each
    // message names the other window in wParam.
    s.focus = hwnd;
    if (find(old)) SendMessage(old, WM_KILLFOCUS, static_cast<WPARAM>(handleValue(hwnd)), 0);
    if (find(hwnd)) SendMessage(hwnd, WM_SETFOCUS, static_cast<WPARAM>(handleValue(old)), 0);
    return old;
}

HWND GetFocus(void) { return state().focus; }

HWND SetCapture(HWND hwnd) {
    HWND old = state().capture;
    // An unknown handle releases the capture.
    state().capture = find(hwnd) ? hwnd : nullptr;
    return old;
}
void ReleaseCapture(void) { state().capture = nullptr; }
HWND GetCapture(void) { return state().capture; }

void GetClientRect(HWND hwnd, LPRECT r) {
    Window *w = find(hwnd);
    if (!r) return;
    if (!w) {
        *r = RECT{0, 0, 0, 0};
        return;
    }
    // Client coordinates start at 0,0, so right and bottom are simply the width and height.
    RECT c = clientRectOnScreen(*w);
    *r = RECT{0, 0, c.right - c.left, c.bottom - c.top};
}

void GetWindowRect(HWND hwnd, LPRECT r) {
    Window *w = find(hwnd);
    if (r) *r = w ? windowRectOnScreen(*w) : RECT{0, 0, 0, 0};
}

void ClientToScreen(HWND hwnd, LPPOINT p) {
    Window *w = find(hwnd);
    if (!w || !p) return;
    RECT c = clientRectOnScreen(*w);
    p->x += c.left;
    p->y += c.top;
}

void ScreenToClient(HWND hwnd, LPPOINT p) {
    Window *w = find(hwnd);
    if (!w || !p) return;
    RECT c = clientRectOnScreen(*w);
    p->x -= c.left;
    p->y -= c.top;
}

HWND WindowFromPoint(POINT pt) { return windowAtPoint(pt); }

void SetWindowText(HWND hwnd, LPCSTR text) {
    Window *w = find(hwnd);
    if (!w) return;
    w->title = text ? text : "";
    // Marks the frame for repainting, since the caption shows the title; UpdateWindow is one place
    // that acts on it.
    w->ncPaint = true;
    SendMessage(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text));
}

int GetWindowText(HWND hwnd, LPSTR buf, int cbMax) {
    Window *w = find(hwnd);
    // For an unknown window the buffer receives an empty string, so the caller can read it either
    // way.
    return copyText(buf, cbMax, w ? w->title : std::string());
}

// The style is the current one, including the visible and disabled flags as they stand now. Any
// index other than these two gives 0.
LONG GetWindowLong(HWND hwnd, int index) {
    Window *w = find(hwnd);
    if (!w) return 0;
    if (index == GWL_STYLE) return static_cast<LONG>(w->style);
    if (index == GWW_ID) return w->id;
    return 0;
}

int GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN: return screen::kWidth;
    case SM_CYSCREEN: return screen::kHeight;
    case SM_CYCAPTION: return 20;
    case SM_CXBORDER:
    case SM_CYBORDER: return 1;
    case SM_CYMENU: return 18;
    default: return 0;
    }
}

// Calls the given procedure directly, without looking up the window, so a replacement procedure
// can pass messages on to the one it replaced.
LRESULT CallWindowProc(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    return proc ? proc(hwnd, msg, wParam, lParam) : 0;
}

} // extern "C"
