// The message queue: posted messages, input from the host, paint and timer
// messages made when asked for, retrieved in the old order of priority.
#include <algorithm>
#include <cstdlib>
#include <deque>
#include <vector>

#include "core/host.h"
#include "core/screen.h"
#include "user/dialog_internal.h"
#include "user/queue_internal.h"
#include "user/text_codec.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// Turns host events into window messages and hands them to the program one at a time. GetMessage
// and PeekMessage poll the host; takeEvents sorts what arrives into the queues of q, the state
// shared by everything here, and fetch picks the next message by priority. Paint and timer
// messages are not stored but made when fetch finds one due. With nothing ready, GetMessage shows
// the screen and blocks in the host until an event or the next timer. Window procedures run from
// DispatchMessage, or directly from SendMessage.
struct Timer {
    HWND hwnd;
    UINT id;
    UINT interval;
    uint64_t due;
    TIMERPROC proc;
};

struct Queue {
    std::deque<MSG> posted;
    std::deque<MSG> input;
    // A flag and not a queued message, so several quits before retrieval become one, with the last
    // exit code.
    bool quit = false;
    int quitCode = 0;
    std::vector<Timer> timers;
    UINT nextTimerId = 0x100;
    POINT cursor{320, 240};
    bool keyDown[256] = {};
    // The buttons as the input last queued leaves them (a mouse message's
    // wParam); keyDown has them as the messages taken so far leave them.
    bool buttonHeld[3] = {};
    int menuKeyArmed = 0;        // Alt or F10 pressed, nothing since
    HWND lastClickWnd = nullptr; // and the button of that click
    int lastClickButton = 0;
    uint64_t lastClickTime = 0;
    POINT lastClickPt{-100, -100};
    // The last message GetMessage returned, for GetMessagePos and GetMessageTime; PeekMessage
    // leaves it alone.
    MSG current{};
    SoundEndedHandler soundEnded = nullptr;
} q;

constexpr uint64_t kDoubleClickMs = 500;

// A null hwnd accepts messages for every window, and lo and hi both 0 accept every message. A
// given hwnd must match exactly, so messages for its children are passed over.
bool matches(const MSG &m, HWND hwnd, UINT lo, UINT hi) {
    if (hwnd && m.hwnd != hwnd) return false;
    if (lo == 0 && hi == 0) return true;
    return m.message >= lo && m.message <= hi;
}

MSG makeMsg(HWND hwnd, UINT message, WPARAM w, LPARAM l) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = w;
    m.lParam = l;
    m.time = static_cast<DWORD>(host::now());
    m.pt = q.cursor;
    return m;
}

// A disabled ancestor counts too: when a modal loop disables the owner's top-level window, the
// controls inside it are shut off as well.
bool inputDisabled(HWND hwnd) {
    for (Window *w = find(hwnd); w; w = find(w->parent ? w->parent : nullptr))
        if (w->style & WS_DISABLED) return true;
    return false;
}

// Buttons come from buttonHeld because keyDown lags behind the queue. A move queued right after a
// press carries MK_LBUTTON even while the press itself is still waiting.
WPARAM mouseKeys() {
    WPARAM k = 0;
    if (q.buttonHeld[VK_LBUTTON]) k |= MK_LBUTTON;
    if (q.buttonHeld[VK_RBUTTON]) k |= MK_RBUTTON;
    if (q.keyDown[VK_SHIFT]) k |= MK_SHIFT;
    if (q.keyDown[VK_CONTROL]) k |= MK_CONTROL;
    return k;
}

void queueInput(const MSG &m) {
    bool isMove = m.message == WM_MOUSEMOVE || m.message == WM_NCMOUSEMOVE;
    // Only the newest entry is replaced, so the order around clicks holds: move, press, move stays
    // three messages, while move, move becomes one.
    if (isMove && !q.input.empty() && q.input.back().message == m.message && q.input.back().hwnd == m.hwnd) {
        q.input.back() = m; // moves are coalesced
        return;
    }
    q.input.push_back(m);
}

void mouseInput(const host::Event &e) {
    q.cursor = POINT{e.x, e.y};
    // A window with the capture gets the mouse wherever it is, always as client messages, so its
    // client coordinates may lie outside it or be negative.
    HWND target = GetCapture();
    int hit = 1; // HTCLIENT
    if (!target) {
        target = windowAtPoint(q.cursor);
        if (!target) return;
        hit = hitTest(*find(target), q.cursor);
    }
    Window *w = find(target);
    if (!w) return;
    if (e.type == host::EventType::MouseMove && w->cursor) SetCursor(w->cursor);
    // Presses and releases over a disabled window are dropped; moves still get through.
    if (e.type != host::EventType::MouseMove && inputDisabled(target)) return;

    bool down = e.type == host::EventType::ButtonDown;
    bool right = e.button == 2;
    if (e.type != host::EventType::MouseMove) q.buttonHeld[right ? VK_RBUTTON : VK_LBUTTON] = down;
    UINT client = 0, nonClient = 0;
    switch (e.type) {
    case host::EventType::MouseMove:
        client = WM_MOUSEMOVE;
        nonClient = WM_NCMOUSEMOVE;
        break;
    case host::EventType::ButtonDown:
        client = right ? WM_RBUTTONDOWN : WM_LBUTTONDOWN;
        nonClient = WM_NCLBUTTONDOWN;
        // A second press makes a double click only in the client area of a CS_DBLCLKS window, with
        // the same button, within 500 ms and 4 pixels each way.
        if (hit == 1 && (w->classStyle & CS_DBLCLKS) && target == q.lastClickWnd && e.button == q.lastClickButton &&
            host::now() - q.lastClickTime <= kDoubleClickMs && std::abs(e.x - q.lastClickPt.x) <= 4 &&
            std::abs(e.y - q.lastClickPt.y) <= 4) {
            client = right ? WM_RBUTTONDBLCLK : WM_LBUTTONDBLCLK;
            // Forgetting the click makes a third quick press a plain one again: down, double,
            // down, double.
            q.lastClickWnd = nullptr;
        } else {
            q.lastClickWnd = target;
            q.lastClickButton = e.button;
            q.lastClickTime = host::now();
            q.lastClickPt = q.cursor;
        }
        break;
    case host::EventType::ButtonUp:
        client = right ? WM_RBUTTONUP : WM_LBUTTONUP;
        nonClient = WM_NCLBUTTONUP;
        break;
    default: return;
    }
    if (hit == 1) {
        // Client messages carry client coordinates. Non-client ones carry screen coordinates with
        // the hit code in wParam, and right-button events there queue nothing.
        POINT p = q.cursor;
        ScreenToClient(target, &p);
        queueInput(makeMsg(target, client, mouseKeys(), MAKELPARAM(p.x, p.y)));
    } else if (!right) {
        queueInput(makeMsg(target, nonClient, static_cast<WPARAM>(hit), MAKELPARAM(e.x, e.y)));
    }
}

HWND keyTarget() {
    HWND f = GetFocus();
    return f ? f : activeWindow();
}

void keyInput(const host::Event &e) {
    bool down = e.type == host::EventType::KeyDown;
    int vk = e.vk & 0xFF;
    // Key state changes as the event arrives, even when no window takes the key; mouse buttons
    // change only when their message is taken.
    q.keyDown[VK_SHIFT] = e.shift;
    q.keyDown[VK_CONTROL] = e.ctrl;
    q.keyDown[VK_MENU] = e.alt || (vk == VK_MENU && down);
    q.keyDown[vk] = down;
    // Any other key press disarms it, so Alt, F, then releasing Alt does not count as Alt pressed
    // alone.
    if (down) q.menuKeyArmed = (vk == VK_MENU || vk == VK_F10) ? vk : 0;
    HWND target = keyTarget();
    if (!target) return;
    bool system = e.alt || vk == VK_MENU || vk == VK_F10 || !GetFocus();
    UINT message = down ? (system ? WM_SYSKEYDOWN : WM_KEYDOWN) : (system ? WM_SYSKEYUP : WM_KEYUP);
    // Bit 0 is a repeat count of 1, bit 29 says Alt is held, and bits 30 and 31 mark a release: a
    // plain release gives 0xC0000001, a press with Alt 0x20000001. TranslateMessage tests bit 29.
    LPARAM l = 1 | (e.alt ? (1 << 29) : 0) | (down ? 0 : (3u << 30));
    queueInput(makeMsg(target, message, static_cast<WPARAM>(vk), static_cast<LPARAM>(static_cast<int32_t>(l))));
}

// A typed character without a code is refused where the typist notices; an
// edit control tells its parent that what it holds is not all that was typed.
void refusedInput(HWND target) {
    MessageBeep(0);
    Window *w = find(target);
    if (w && w->className == kEditClass) notifyParent(target, EN_REFUSED);
}

void textInput(const host::Event &e) {
    HWND target = GetFocus();
    if (!target) return;
    // One event may hold several characters, and each becomes its own WM_CHAR. Letters reach the
    // program this way, not through TranslateMessage.
    for (int c : utf8ToAnsi(e.text)) {
        if (c == kNoAnsi) refusedInput(target);
        else queueInput(makeMsg(target, WM_CHAR, static_cast<WPARAM>(c), 1));
    }
}

// The frame's close button: the active window gets WM_CLOSE when it can take
// input, so a modal box closes first.
void closeInput() {
    HWND target = activeWindow();
    if (!target || inputDisabled(target)) target = frameWindow();
    if (target) PostMessage(target, WM_CLOSE, 0, 0);
}

void activationInput(bool active) {
    HWND a = activeWindow();
    // Sent, not posted, so the window procedure runs before the retrieval that took the event goes
    // on.
    if (a) SendMessage(a, WM_ACTIVATE, active ? WA_ACTIVE : WA_INACTIVE, 0);
}

// A window procedure run from here may itself wait for messages; each caller passes its own local
// vector, so the nested call cannot disturb the list being walked.
void takeEvents(const std::vector<host::Event> &events) {
    for (const host::Event &e : events) {
        switch (e.type) {
        case host::EventType::MouseMove:
        case host::EventType::ButtonDown:
        case host::EventType::ButtonUp: mouseInput(e); break;
        case host::EventType::Wheel: {
            q.cursor = POINT{e.x, e.y};
            // The wheel goes to the focus, in screen coordinates; IsDialogMessage may pass it to a
            // window under the pointer. One notch back is -120, or 0xFF88 in 16 bits.
            HWND t = keyTarget();
            if (t)
                queueInput(makeMsg(t, WM_MOUSEWHEEL, static_cast<WPARAM>(static_cast<int16_t>(e.wheel * 120)),
                                   MAKELPARAM(e.x, e.y)));
            break;
        }
        case host::EventType::KeyDown:
        case host::EventType::KeyUp: keyInput(e); break;
        case host::EventType::Text: textInput(e); break;
        case host::EventType::Close: closeInput(); break;
        // the program's own way out, met by whatever wait or dialog is running
        case host::EventType::Quit: PostQuitMessage(0); break;
        case host::EventType::Activate:
        case host::EventType::Deactivate: activationInput(e.type == host::EventType::Activate); break;
        case host::EventType::SoundEnded:
            if (q.soundEnded) q.soundEnded(e.sound);
            break;
        }
    }
}

void presentScreen() {
    RECT dirty;
    if (screen::takeDirty(dirty)) host::get().present(screen::pixels(), dirty);
}

// The next timer a retrieval with this filter would take.
uint64_t nextTimerDue(HWND hwnd, UINT lo, UINT hi) {
    uint64_t due = host::kNoDeadline;
    // A filter that shuts out WM_TIMER must give no deadline. Otherwise an overdue timer would end
    // each wait at once, fetch could not return it, and GetMessage would spin.
    if (!(lo == 0 && hi == 0) && !(lo <= WM_TIMER && WM_TIMER <= hi)) return due;
    for (const Timer &t : q.timers)
        if (!hwnd || t.hwnd == hwnd) due = std::min(due, t.due);
    return due;
}

// Blocks in the host until something may be ready.
void waitForHost(HWND hwnd = nullptr, UINT lo = 0, UINT hi = 0) {
    // Shown before blocking, so that finished drawing is visible while the program idles.
    presentScreen();
    std::vector<host::Event> events;
    host::get().waitEvents(nextTimerDue(hwnd, lo, hi), events);
    takeEvents(events);
}

void pollHost() {
    std::vector<host::Event> events;
    host::get().pollEvents(events);
    takeEvents(events);
}

// GetKeyState gives a button as the message being handled found it.
void takeButtonState(const MSG &m) {
    switch (m.message) {
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: q.keyDown[VK_LBUTTON] = true; break;
    case WM_LBUTTONUP: q.keyDown[VK_LBUTTON] = false; break;
    case WM_RBUTTONDOWN:
    case WM_RBUTTONDBLCLK: q.keyDown[VK_RBUTTON] = true; break;
    case WM_RBUTTONUP: q.keyDown[VK_RBUTTON] = false; break;
    default: break;
    }
}

template <class Queue> bool takeFrom(Queue &from, MSG &out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    for (auto it = from.begin(); it != from.end(); ++it) {
        if (!matches(*it, hwnd, lo, hi)) continue;
        out = *it;
        if (remove) from.erase(it);
        return true;
    }
    return false;
}

// Tries posted messages, quit, input, paint and timers in that order and stops at the first match.
// Without remove, the message stays to be found again.
bool fetch(MSG &out, HWND hwnd, UINT lo, UINT hi, bool remove) {
    if (takeFrom(q.posted, out, hwnd, lo, hi, remove)) return true;
    // The window filter is not applied, so a loop that asks for one window's messages still learns
    // of the quit.
    if (q.quit && ((lo == 0 && hi == 0) || (lo <= WM_QUIT && WM_QUIT <= hi))) {
        out = makeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) q.quit = false;
        return true;
    }
    if (takeFrom(q.input, out, hwnd, lo, hi, remove)) {
        if (remove) takeButtonState(out);
        return true;
    }
    // Remove has no effect here: the same WM_PAINT comes back until the window's update region is
    // cleared, by BeginPaint or by DispatchMessage.
    if ((lo == 0 && hi == 0) || (lo <= WM_PAINT && WM_PAINT <= hi)) {
        sendPendingNcPaints();
        if (Window *w = windowNeedingPaint(hwnd)) {
            out = makeMsg(w->handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    if ((lo == 0 && hi == 0) || (lo <= WM_TIMER && WM_TIMER <= hi)) {
        uint64_t now = host::now();
        Timer *best = nullptr;
        // Of the timers due, the one overdue longest goes first, so a fast timer cannot starve a
        // slow one.
        for (Timer &t : q.timers)
            if (t.due <= now && (!hwnd || t.hwnd == hwnd) && (!best || t.due < best->due)) best = &t;
        if (best) {
            out = makeMsg(best->hwnd, WM_TIMER, static_cast<WPARAM>(best->id), 0);
            // Counted from now and not from the missed time, so late ticks merge: a 100 ms timer
            // taken 350 ms late gives one message, and the next follows 100 ms later. The minimum
            // of 1 keeps a zero interval from being due again at once.
            if (remove) best->due = now + std::max<UINT>(best->interval, 1);
            return true;
        }
    }
    return false;
}

} // namespace

void setSoundEndedHandler(SoundEndedHandler handler) { q.soundEnded = handler; }

// Waits without a deadline, so unlike waitForHost it is not woken by a timer that falls due.
void waitInHost() {
    presentScreen();
    std::vector<host::Event> events;
    host::get().waitEvents(host::kNoDeadline, events);
    takeEvents(events);
}

// Covers both stored queues; timers need killTimersOf, or fetch would go on making messages for
// the window.
void dropMessagesFor(HWND hwnd) {
    auto gone = [hwnd](const MSG &m) { return m.hwnd == hwnd; };
    q.posted.erase(std::remove_if(q.posted.begin(), q.posted.end(), gone), q.posted.end());
    q.input.erase(std::remove_if(q.input.begin(), q.input.end(), gone), q.input.end());
}

void killTimersOf(HWND hwnd) {
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(), [hwnd](const Timer &t) { return t.hwnd == hwnd; }),
                   q.timers.end());
}

POINT cursorPos() { return q.cursor; }

// Asking disarms the key whatever the answer, so one press is reported at most once.
bool takeMenuKeyRelease(int vk) {
    bool armed = q.menuKeyArmed == vk;
    q.menuKeyArmed = 0;
    return armed;
}

} // namespace w16::user

using namespace w16;
using namespace w16::user;

extern "C" {

BOOL GetMessage(LPMSG lpmsg, HWND hwnd, UINT lo, UINT hi) {
    for (;;) {
        // Polling can wait while posted messages remain, since fetch prefers those to input
        // anyway.
        if (q.posted.empty()) pollHost(); // input that has arrived goes before paints and timers
        if (fetch(*lpmsg, hwnd, lo, hi, true)) {
            q.current = *lpmsg;
            return lpmsg->message != WM_QUIT;
        }
        waitForHost(hwnd, lo, hi);
    }
}

BOOL PeekMessage(LPMSG lpmsg, HWND hwnd, UINT lo, UINT hi, UINT fuRemove) {
    // Looks at what is already here before polling, then polls once and looks again; it never
    // blocks. A paint or timer already due can therefore come ahead of input the host still holds.
    if (fetch(*lpmsg, hwnd, lo, hi, (fuRemove & PM_REMOVE) != 0)) return TRUE;
    pollHost();
    return fetch(*lpmsg, hwnd, lo, hi, (fuRemove & PM_REMOVE) != 0);
}

BOOL PostMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    // A null window is allowed, but a handle that names no window is refused, so nothing is queued
    // for it.
    if (hwnd && !find(hwnd)) return FALSE;
    q.posted.push_back(makeMsg(hwnd, msg, wParam, lParam));
    return TRUE;
}

// Calls the window procedure directly, ahead of everything queued; 0 can mean either its answer or
// that there is no such window.
LRESULT SendMessage(HWND hwnd, UINT msg, WPARAM wParam, LPARAM lParam) {
    Window *w = find(hwnd);
    if (!w || !w->proc) return 0;
    return w->proc(hwnd, msg, wParam, lParam);
}

void PostQuitMessage(int nExitCode) {
    q.quit = true;
    q.quitCode = nExitCode;
}

BOOL TranslateMessage(const MSG *m) {
    if (!m) return FALSE;
    if (m->message == WM_KEYDOWN) {
        int c = 0;
        switch (m->wParam) {
        case VK_RETURN: c = 13; break;
        case VK_ESCAPE: c = 27; break;
        case VK_BACK: c = 8; break;
        case VK_TAB: c = 9; break;
        default: return FALSE;
        }
        // Put at the front, so the character follows its key at once, before other posted
        // messages.
        q.posted.push_front(makeMsg(m->hwnd, WM_CHAR, static_cast<WPARAM>(c), m->lParam));
        return TRUE;
    }
    // F10 and keys typed without a focus also come as WM_SYSKEYDOWN, but without bit 29 they make
    // no character.
    if (m->message == WM_SYSKEYDOWN && (m->lParam & (1 << 29))) {
        int vk = m->wParam;
        if ((vk >= 'A' && vk <= 'Z') || (vk >= '0' && vk <= '9') || vk == VK_SPACE) {
            // Letters are given in lower case: 'F' is 70, and 70 - 65 + 97 = 102 is 'f'.
            int c = (vk >= 'A' && vk <= 'Z') ? vk - 'A' + 'a' : vk;
            q.posted.push_front(makeMsg(m->hwnd, WM_SYSCHAR, static_cast<WPARAM>(c), m->lParam));
            return TRUE;
        }
    }
    return FALSE;
}

LONG DispatchMessage(const MSG *m) {
    if (!m) return 0;
    if (m->message == WM_TIMER) {
        // A timer with a callback bypasses the window procedure. If it was killed after its
        // message was taken, no entry matches and the message goes to the window instead.
        for (const Timer &t : q.timers)
            if (t.hwnd == m->hwnd && t.id == m->wParam && t.proc) {
                TIMERPROC proc = t.proc; // the callback may set or kill timers
                proc(m->hwnd, WM_TIMER, m->wParam, static_cast<DWORD>(host::now()));
                // Returns without another step of the loop, since the callback may have changed
                // the vector being walked.
                return 0;
            }
    }
    Window *w = find(m->hwnd);
    if (!w || !w->proc) return 0;
    LRESULT r = w->proc(m->hwnd, m->message, m->wParam, m->lParam);
    // A window that leaves its update region would be asked to paint for ever.
    if (m->message == WM_PAINT && (w = find(m->hwnd)) != nullptr) ValidateRect(m->hwnd, nullptr);
    return r;
}

DWORD GetMessagePos(void) { return static_cast<DWORD>(MAKELONG(q.current.pt.x, q.current.pt.y)); }
LONG GetMessageTime(void) { return static_cast<LONG>(q.current.time); }

// A held key gives -32768, so callers can test for a value below 0, as IsDialogMessage does with
// Shift.
int GetKeyState(int vkey) { return q.keyDown[vkey & 0xFF] ? static_cast<int16_t>(0x8000) : 0; }

UINT SetTimer(HWND hwnd, UINT id, UINT uTimeout, TIMERPROC proc) {
    if (hwnd && !find(hwnd)) return 0;
    // Without a window the caller's id is ignored and a fresh one is returned, which KillTimer
    // then needs together with a null window.
    if (!hwnd) id = q.nextTimerId++;
    uint64_t due = host::now() + std::max<UINT>(uTimeout, 1);
    for (Timer &t : q.timers)
        if (t.hwnd == hwnd && t.id == id) {
            // Setting a window's timer again under the same id replaces its interval, callback and
            // due time instead of adding a second one.
            t = Timer{hwnd, id, uTimeout, due, proc};
            return id ? id : 1;
        }
    q.timers.push_back(Timer{hwnd, id, uTimeout, due, proc});
    // 0 is kept for failure, so a window's timer with id 0 reports 1, although it is stored, and
    // must be killed, as 0.
    return hwnd ? (id ? id : 1) : id;
}

BOOL KillTimer(HWND hwnd, UINT id) {
    auto it = std::find_if(q.timers.begin(), q.timers.end(),
                           [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
    if (it == q.timers.end()) return FALSE;
    q.timers.erase(it);
    // a WM_TIMER already taken but not yet dispatched is not recalled
    return TRUE;
}

// The host's clock cut to 32 bits, which wraps after about 49.7 days; unsigned differences stay
// right across the wrap. Timers use the full 64-bit value.
DWORD GetTickCount(void) { return static_cast<DWORD>(w16::host::now()); }
DWORD GetCurrentTime(void) { return GetTickCount(); }

} // extern "C"
