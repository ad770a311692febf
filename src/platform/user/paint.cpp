// Update regions and painting: what needs repainting, WM_PAINT, and the
// device contexts of windows.
#include <functional>

#include "core/bridge.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Visits a parent before its children. Lists are copied and each handle is looked up again, so the
// walk survives changes to the window tree.
void forEachWindow(const std::function<void(Window &)> &f) {
    std::function<void(HWND)> visit = [&](HWND h) {
        Window *w = find(h);
        if (!w) return;
        f(*w);
        std::vector<HWND> kids = w->children;
        for (HWND c : kids) visit(c);
    };
    std::vector<HWND> tops = topLevels();
    for (HWND t : tops) visit(t);
}

} // namespace

// The area is in screen coordinates. Only the visible part of each window that it touches is
// marked.
void invalidateScreenArea(const Region &area) {
    forEachWindow([&](Window &w) {
        if (!isShown(w)) return;
        DrawTarget client, whole;
        windowDrawTarget(w.handle, false, client);
        windowDrawTarget(w.handle, true, whole);
        Region c = client.visible;
        c.intersect(area);
        if (!c.empty()) {
            // Update regions are kept in client coordinates: with the client origin at (100, 80),
            // a screen rectangle from (110, 90) to (150, 120) becomes (10, 10) to (50, 40).
            c.offset(-client.origin.x, -client.origin.y);
            w.update.unite(c);
            w.erase = true;
        }
        // What is visible of the whole window minus its client area is the frame, caption and menu
        // bar.
        Region nc = whole.visible;
        nc.subtract(clientRectOnScreen(w));
        nc.intersect(area);
        if (!nc.empty()) w.ncPaint = true;
    });
}

void invalidateWindow(Window &w, bool erase) {
    RECT c = clientRectOnScreen(w);
    // Replaces the old region instead of joining it, since the whole client area covers it anyway.
    w.update = Region::of(RECT{0, 0, c.right - c.left, c.bottom - c.top});
    w.erase = w.erase || erase;
    w.ncPaint = true;
}

// The first match in the walk wins, so a parent is painted before its children.
Window *windowNeedingPaint(HWND filter) {
    Window *found = nullptr;
    forEachWindow([&](Window &w) {
        if (found || (filter && w.handle != filter)) return;
        if (!w.update.empty() && isShown(w)) found = &w;
    });
    return found;
}

void sendPendingNcPaints() {
    std::vector<HWND> pending;
    forEachWindow([&](Window &w) {
        if (w.ncPaint) {
            w.ncPaint = false;
            if (isShown(w)) pending.push_back(w.handle);
        }
    });
    // Sent after the walk, because a handler may create or destroy windows. Each flag was cleared
    // first, so a new request made meanwhile is kept.
    for (HWND h : pending) SendMessage(h, WM_NCPAINT, 0, 0);
}

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

void InvalidateRect(HWND hwnd, LPCRECT r, BOOL erase) {
    if (!hwnd) {
        invalidateScreenArea(Region::of(RECT{0, 0, 640, 480}));
        return;
    }
    Window *w = find(hwnd);
    if (!w || !isShown(*w)) return;
    RECT c = clientRectOnScreen(*w);
    RECT all{0, 0, c.right - c.left, c.bottom - c.top};
    // Clipped to the client area, so a rectangle wholly outside adds nothing to paint.
    w->update.unite(r ? rectIntersect(*r, all) : all);
    if (erase) w->erase = true;
}

void ValidateRect(HWND hwnd, LPCRECT r) {
    Window *w = find(hwnd);
    if (!w) return;
    if (r) w->update.subtract(*r);
    else w->update = Region();
    // With nothing left to paint, a pending background erase is dropped too.
    if (w->update.empty()) w->erase = false;
}

BOOL GetUpdateRect(HWND hwnd, LPRECT r, BOOL) {
    Window *w = find(hwnd);
    RECT b = w ? w->update.bounds() : RECT{0, 0, 0, 0};
    if (r) *r = b;
    return !rectEmpty(b);
}

HDC BeginPaint(HWND hwnd, LPPAINTSTRUCT ps) {
    Window *w = find(hwnd);
    if (!w || !ps) return nullptr;
    *ps = PAINTSTRUCT{};
    // Taken and cleared before WM_ERASEBKGND is sent, so whatever a handler invalidates from here
    // on counts as new and brings another WM_PAINT.
    Region update = w->update;
    bool erase = w->erase;
    w->update = Region();
    w->erase = false;
    HDC hdc = gdi::createWindowDC(hwnd, false);
    DrawTarget t;
    windowDrawTarget(hwnd, false, t);
    Region clip = update;
    // The DC clips in screen coordinates, while rcPaint below stays in client coordinates.
    clip.offset(t.origin.x, t.origin.y);
    gdi::setPaintRegion(hdc, clip);
    ps->hdc = hdc;
    ps->rcPaint = update.bounds();
    ps->fErase = TRUE;
    // A non-zero answer means the background is done; otherwise fErase stays set and leaves it to
    // the painter.
    if (erase && SendMessage(hwnd, WM_ERASEBKGND, static_cast<WPARAM>(reinterpret_cast<uintptr_t>(hdc)), 0))
        ps->fErase = FALSE;
    return hdc;
}

void EndPaint(HWND, const PAINTSTRUCT *ps) {
    if (ps && ps->hdc) gdi::releaseWindowDC(ps->hdc);
}

HDC GetDC(HWND hwnd) { return gdi::createWindowDC(hwnd ? hwnd : GetDesktopWindow(), false); }
HDC GetWindowDC(HWND hwnd) { return gdi::createWindowDC(hwnd ? hwnd : GetDesktopWindow(), true); }
int ReleaseDC(HWND, HDC hdc) { return gdi::releaseWindowDC(hdc) ? 1 : 0; }

} // extern "C"
