// The browser host: the screen on the page's canvas, input from its mouse
// and keyboard events, sound through Web Audio. The page's script
// (page/host.js) queues the events; a wait sleeps on a promise that the next
// event or the deadline's timer resolves, so a waiting program costs nothing.
//
// Does: the left and right buttons, the wheel, moves, the keys host.js
// names with Shift, Ctrl and Alt, typed text, focus gained and lost, the
// wait cursor and the I-beam, Web Audio sound (after the page's first
// click), a short tone for the beep.
// Does not: minimise (a page has no task bar) or a close box (the tab's is
// the browser's), the middle button, keys host.js does not name (Insert,
// the keypad but its Enter ...), F11 (the browser's full screen), typed
// text longer than 15 bytes in one event, sound before the first click.
#include <emscripten.h>

#include <algorithm>
#include <cstring>

#include "core/host.h"

// clang-format off
EM_JS(void, nbPresent, (const uint32_t *pixels, int x, int y, int w, int h), {
    Module.nbHost.present(HEAPU32, pixels >> 2, x, y, w, h);
});
EM_ASYNC_JS(void, nbSleep, (double ms), {
    await Module.nbHost.sleep(ms);
});
EM_JS(int, nbTakeEvent, (int *fields, char *text, int capacity), {
    return Module.nbHost.take(HEAP32, fields >> 2, text, capacity);
});
EM_JS(void, nbSetCursor, (int shape), { Module.nbHost.setCursor(shape); });
EM_JS(int, nbHasAudio, (), { return Module.nbHost.hasAudio() ? 1 : 0; });
EM_JS(int, nbStartSound, (const int16_t *samples, int count, int rate, int channels), {
    return Module.nbHost.startSound(HEAP16.subarray(samples >> 1, (samples >> 1) + count), rate, channels);
});
EM_JS(void, nbStopSound, (int token), { Module.nbHost.stopSound(token); });
EM_JS(void, nbBeep, (), { Module.nbHost.beep(); });
EM_JS(void, nbEditing, (int on, int x, int y, int w, int h), {
    if (Module.nbKeyboard) Module.nbKeyboard.editing(!!on, x, y, w, h);
});
// clang-format on

namespace w16::host {
namespace {

constexpr int kScreenW = 640;
// The fields of an event as the page's script hands them over.
enum Field { kType, kX, kY, kButton, kWheel, kVk, kShift, kCtrl, kAlt, kSound, kFields };
// The page gets the processor back at least this often while the program
// only polls, so that its events and drawing are not held up.
constexpr double kYieldEvery = 16;

class BrowserHost final : public Host {
public:
    BrowserHost() : start_(emscripten_get_now()), lastYield_(start_) {}

    void present(const uint32_t *pixels, const RECT &dirty) override {
        nbPresent(pixels + dirty.top * kScreenW + dirty.left, dirty.left, dirty.top, dirty.right - dirty.left,
                  dirty.bottom - dirty.top);
    }

    void waitEvents(uint64_t deadline, std::vector<Event> &out) override {
        for (;;) {
            take(out);
            if (!out.empty()) return;
            uint64_t t = now();
            if (deadline != kNoDeadline && t >= deadline) return;
            sleep(deadline == kNoDeadline ? -1 : double(deadline - t));
        }
    }

    void pollEvents(std::vector<Event> &out) override {
        if (emscripten_get_now() - lastYield_ >= kYieldEvery) sleep(0);
        take(out);
    }

    uint64_t now() override { return static_cast<uint64_t>(emscripten_get_now() - start_); }
    void setCursor(Cursor cursor) override { nbSetCursor(static_cast<int>(cursor)); }
    void minimize() override {} // a page has no task bar to go to
    bool hasAudio() override { return soundHardware() && nbHasAudio(); }

    uint32_t startSound(std::vector<int16_t> samples, int rate, int channels) override {
        if (!hasAudio() || samples.empty()) return 0;
        return static_cast<uint32_t>(nbStartSound(samples.data(), static_cast<int>(samples.size()), rate, channels));
    }

    void stopSound(uint32_t token) override { nbStopSound(static_cast<int>(token)); }
    void beep() override { nbBeep(); }
    void editing(bool on, const RECT &r) override { nbEditing(on, r.left, r.top, r.right - r.left, r.bottom - r.top); }

private:
    void sleep(double ms) {
        nbSleep(ms);
        lastYield_ = emscripten_get_now();
    }

    void take(std::vector<Event> &out) {
        int f[kFields];
        char text[16];
        while (nbTakeEvent(f, text, sizeof text)) {
            Event e;
            e.type = static_cast<EventType>(f[kType]);
            e.x = f[kX];
            e.y = f[kY];
            e.button = f[kButton];
            e.wheel = f[kWheel];
            e.vk = f[kVk];
            e.shift = f[kShift] != 0;
            e.ctrl = f[kCtrl] != 0;
            e.alt = f[kAlt] != 0;
            e.sound = static_cast<uint32_t>(f[kSound]);
            if (e.type == EventType::Text) e.text = text;
            out.push_back(std::move(e));
        }
    }

    double start_, lastYield_;
};

} // namespace

std::unique_ptr<Host> makeBrowserHost(std::string &) { return std::make_unique<BrowserHost>(); }

} // namespace w16::host
