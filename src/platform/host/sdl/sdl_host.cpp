// The SDL host: a real window showing the screen scaled by the largest whole
// factor that fits the display, F11 for full screen; it blocks in
// SDL_WaitEventTimeout so a waiting program costs no processor time.
//
// Does: the left and right buttons, the wheel, moves, the keys of
// virtualKeyOf with Shift, Ctrl and Alt, typed text, the close box, focus
// gained and lost, minimise, the wait cursor and the I-beam, sound, a beep
// as a flash of the window.
// Does not: the middle and side buttons, the keys virtualKeyOf does not
// name (Insert, the keypad but its Enter, Print Screen ...), F11 (full
// screen is the host's own), a beep that sounds.
#include <SDL.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <map>
#include <memory>

#include "core/host.h"
#include "core/process.h"
#include "host/sdl/sdl_audio.h"

namespace w16::host {
namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kAudioRate = 22050;

// The video drivers that show a window a person can see; SDL falls back to
// others ("offscreen", "dummy") where there is no display.
bool showsAWindow(const char *driver) {
    for (const char *shown : {"x11", "wayland", "kmsdrm"})
        if (driver && std::strcmp(driver, shown) == 0) return true;
    return false;
}

// The drivers of the displays the session names, and the console's.
std::string driversToTry() {
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    std::string drivers; // in SDL's own order of preference
    if (display && *display) drivers += "x11,";
    if (wayland && *wayland) drivers += "wayland,";
    return drivers + "kmsdrm";
}

// The display named to the user when none can be opened.
std::string displayName() {
    const char *display = std::getenv("DISPLAY");
    const char *wayland = std::getenv("WAYLAND_DISPLAY");
    if (display && *display) return display;
    if (wayland && *wayland) return wayland;
    return "(none set)";
}

// How long the display may take to answer before the start gives up.
constexpr unsigned kDisplayTimeoutSeconds = 10;

// What the start says when the display does not answer in time.
char gNoAnswer[512];

void endBySignal(int sig) {
    ::signal(sig, SIG_DFL);
    ::raise(sig);
}

void displayTimedOut(int) {
    ssize_t written = ::write(2, gNoAnswer, std::strlen(gNoAnswer));
    (void)written;
    ::_exit(2);
}

// Until the window exists: SIGTERM and SIGINT end the process at once (SDL's
// own handlers only post a quit that nothing reads yet), and a display that
// does not answer ends the start with exit 2. Then SDL's handlers take over.
class StartGuard {
public:
    StartGuard() {
        std::snprintf(gNoAnswer, sizeof gNoAnswer, "numbrook: cannot open the display '%s': no answer in %u seconds\n",
                      displayName().c_str(), kDisplayTimeoutSeconds);
        struct sigaction now = {};
        sigemptyset(&now.sa_mask);
        now.sa_handler = endBySignal;
        ::sigaction(SIGTERM, &now, &term_);
        ::sigaction(SIGINT, &now, &int_);
        now.sa_handler = displayTimedOut;
        ::sigaction(SIGALRM, &now, &alarm_);
        ::alarm(kDisplayTimeoutSeconds);
    }
    ~StartGuard() {
        ::alarm(0);
        ::sigaction(SIGALRM, &alarm_, nullptr);
        ::sigaction(SIGTERM, &term_, nullptr);
        ::sigaction(SIGINT, &int_, nullptr);
    }
    StartGuard(const StartGuard &) = delete;
    StartGuard &operator=(const StartGuard &) = delete;

private:
    struct sigaction term_ = {}, int_ = {}, alarm_ = {};
};

int virtualKeyOf(SDL_Keycode k) {
    if (k >= SDLK_a && k <= SDLK_z) return 'A' + (k - SDLK_a);
    if (k >= SDLK_0 && k <= SDLK_9) return '0' + (k - SDLK_0);
    if (k >= SDLK_F1 && k <= SDLK_F12) return VK_F1 + (k - SDLK_F1);
    switch (k) {
    case SDLK_RETURN:
    case SDLK_KP_ENTER: return VK_RETURN;
    case SDLK_ESCAPE: return VK_ESCAPE;
    case SDLK_TAB: return VK_TAB;
    case SDLK_SPACE: return VK_SPACE;
    case SDLK_BACKSPACE: return VK_BACK;
    case SDLK_DELETE: return VK_DELETE;
    case SDLK_HOME: return VK_HOME;
    case SDLK_END: return VK_END;
    case SDLK_UP: return VK_UP;
    case SDLK_DOWN: return VK_DOWN;
    case SDLK_LEFT: return VK_LEFT;
    case SDLK_RIGHT: return VK_RIGHT;
    case SDLK_PAGEUP: return VK_PRIOR;
    case SDLK_PAGEDOWN: return VK_NEXT;
    case SDLK_LALT:
    case SDLK_RALT: return VK_MENU;
    case SDLK_LSHIFT:
    case SDLK_RSHIFT: return VK_SHIFT;
    case SDLK_LCTRL:
    case SDLK_RCTRL: return VK_CONTROL;
    default: return 0;
    }
}

class SdlHost final : public Host {
public:
    // In order: the sound first (its thread stops), then what draws, the
    // window, and SDL with its connections to the display.
    ~SdlHost() override {
        audio_.reset();
        SDL_StopTextInput();
        for (auto &[shape, cursor] : cursors_) SDL_FreeCursor(cursor);
        if (texture_) SDL_DestroyTexture(texture_);
        if (renderer_) SDL_DestroyRenderer(renderer_);
        if (window_) {
            SDL_HideWindow(window_);
            SDL_PumpEvents(); // what the display still had for the window is taken first
            SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
            SDL_DestroyWindow(window_);
        }
        SDL_Quit();
    }

    bool open(bool fullscreen, std::string &error) {
        // No graphics driver: loading one costs more time and memory than the
        // whole program, and a 640 by 480 picture needs none.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
        SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
        // the close box closes what is in front; only a signal ends the program at once
        SDL_SetHint(SDL_HINT_QUIT_ON_LAST_WINDOW_CLOSE, "0");
        // only the displays the session names are tried, never one without a window
        if (!std::getenv("SDL_VIDEODRIVER")) SDL_SetHint(SDL_HINT_VIDEODRIVER, driversToTry().c_str());
        // SDL's signal handlers come with its events, which need no display
        if (SDL_Init(SDL_INIT_EVENTS) != 0) {
            error = std::string("cannot start SDL: ") + SDL_GetError();
            return false;
        }
        StartGuard guard;
        if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
            error = "cannot open the display '" + displayName() + "': " + SDL_GetError();
            return false;
        }
        if (!showsAWindow(SDL_GetCurrentVideoDriver())) {
            error = "cannot open the display '" + displayName() + "': no window could be shown";
            return false;
        }
        SDL_Rect usable{0, 0, kScreenW, kScreenH};
        SDL_GetDisplayUsableBounds(0, &usable);
        int scale = std::max(1, std::min(usable.w / kScreenW, (usable.h - 40) / kScreenH));
        windowedW_ = kScreenW * scale;
        windowedH_ = kScreenH * scale;
        window_ = SDL_CreateWindow("Quillo Numbrook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedW_,
                                   windowedH_, fullscreen ? SDL_WINDOW_HIDDEN : 0);
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        renderer_ = SDL_CreateRenderer(window_, -1, SDL_RENDERER_SOFTWARE);
        if (!renderer_) renderer_ = SDL_CreateRenderer(window_, -1, 0);
        if (!renderer_) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        SDL_RenderSetLogicalSize(renderer_, kScreenW, kScreenH);
        SDL_RenderSetIntegerScale(renderer_, SDL_TRUE);
        texture_ = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGB888, SDL_TEXTUREACCESS_STREAMING, kScreenW,
                                     kScreenH);
        if (!texture_) {
            error = std::string("cannot draw in the window: ") + SDL_GetError();
            return false;
        }
        if (fullscreen) {
            setFullscreen(true);
            SDL_ShowWindow(window_);
        }
        SDL_StartTextInput();
        start_ = SDL_GetTicks64();
        guardExit(); // a lost display ends the process at once
        return true;
    }

    void present(const uint32_t *pixels, const RECT &dirty) override {
        SDL_Rect r{dirty.left, dirty.top, dirty.right - dirty.left, dirty.bottom - dirty.top};
        SDL_UpdateTexture(texture_, &r, pixels + dirty.top * kScreenW + dirty.left,
                          kScreenW * static_cast<int>(sizeof(uint32_t)));
        redraw();
    }

    uint64_t now() override { return SDL_GetTicks64() - start_; }

    void waitEvents(uint64_t deadline, std::vector<Event> &out) override {
        for (;;) {
            uint64_t t = now();
            int timeout = -1;
            if (deadline != kNoDeadline)
                timeout = deadline <= t ? 0 : static_cast<int>(std::min<uint64_t>(deadline - t, 1 << 30));
            SDL_Event ev;
            bool got = SDL_WaitEventTimeout(&ev, timeout) != 0;
            while (got) {
                translate(ev, out);
                got = SDL_PollEvent(&ev) != 0;
            }
            if (!out.empty() || (deadline != kNoDeadline && now() >= deadline)) return;
        }
    }

    void pollEvents(std::vector<Event> &out) override {
        SDL_Event ev;
        while (SDL_PollEvent(&ev)) translate(ev, out);
    }

    void setCursor(Cursor shape) override {
        SDL_SystemCursor id = shape == Cursor::Wait    ? SDL_SYSTEM_CURSOR_WAIT
                              : shape == Cursor::IBeam ? SDL_SYSTEM_CURSOR_IBEAM
                                                       : SDL_SYSTEM_CURSOR_ARROW;
        SDL_Cursor *&c = cursors_[id];
        if (!c) c = SDL_CreateSystemCursor(id);
        if (c) SDL_SetCursor(c);
    }

    void minimize() override { SDL_MinimizeWindow(window_); }

    // Seen on the window's entry in the task bar: SDL has no sound of its own for it.
    void beep() override { SDL_FlashWindow(window_, SDL_FLASH_BRIEFLY); }

    bool hasAudio() override { return soundHardware() && ensureAudio(); }

    uint32_t startSound(std::vector<int16_t> samples, int rate, int channels) override {
        if (!ensureAudio() || rate != kAudioRate || channels != 1) return 0;
        return audio_->start(++lastToken_, std::move(samples)) ? lastToken_ : 0;
    }

    void stopSound(uint32_t token) override {
        if (audio_) audio_->stop(token);
    }

private:
    void redraw() {
        SDL_SetRenderDrawColor(renderer_, 0, 0, 0, 255);
        SDL_RenderClear(renderer_);
        SDL_RenderCopy(renderer_, texture_, nullptr, nullptr);
        SDL_RenderPresent(renderer_);
    }

    bool ensureAudio() {
        if (audio_) return true;
        if (audioFailed_) return false;
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            audioFailed_ = true;
            return false;
        }
        soundEnded_ = SDL_RegisterEvents(1);
        auto audio = std::make_unique<SdlAudio>(kAudioRate, soundEnded_);
        if (soundEnded_ == static_cast<Uint32>(-1) || !audio->open()) {
            audioFailed_ = true;
            return false;
        }
        audio_ = std::move(audio);
        return true;
    }

    void translate(const SDL_Event &ev, std::vector<Event> &out) {
        Event e;
        if (audio_ && ev.type == soundEnded_) {
            e.type = EventType::SoundEnded;
            e.sound = static_cast<uint32_t>(ev.user.code);
            out.push_back(e);
            return;
        }
        switch (ev.type) {
        case SDL_QUIT: e.type = EventType::Quit; break; // a signal (SIGTERM, SIGINT), the session ending
        case SDL_WINDOWEVENT:
            if (ev.window.event == SDL_WINDOWEVENT_CLOSE) {
                e.type = EventType::Close;
                break;
            }
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED || ev.window.event == SDL_WINDOWEVENT_RESIZED ||
                ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                redraw();
                return;
            }
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) e.type = EventType::Activate;
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) e.type = EventType::Deactivate;
            else return;
            break;
        case SDL_MOUSEMOTION:
            e.type = EventType::MouseMove;
            e.x = ev.motion.x;
            e.y = ev.motion.y;
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) return;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
            e.x = ev.button.x;
            e.y = ev.button.y;
            e.button = ev.button.button == SDL_BUTTON_LEFT ? 1 : 2;
            break;
        case SDL_MOUSEWHEEL:
            e.type = EventType::Wheel;
            e.wheel = ev.wheel.y;
            SDL_GetMouseState(&e.x, &e.y);
            break;
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            if (ev.key.keysym.sym == SDLK_F11) {
                if (ev.type == SDL_KEYDOWN) toggleFullscreen();
                return;
            }
            e.vk = virtualKeyOf(ev.key.keysym.sym);
            if (!e.vk) return;
            e.type = ev.type == SDL_KEYDOWN ? EventType::KeyDown : EventType::KeyUp;
            e.shift = (ev.key.keysym.mod & KMOD_SHIFT) != 0;
            e.ctrl = (ev.key.keysym.mod & KMOD_CTRL) != 0;
            e.alt = (ev.key.keysym.mod & KMOD_ALT) != 0;
            break;
        }
        case SDL_TEXTINPUT:
            if (SDL_GetModState() & (KMOD_ALT | KMOD_CTRL)) return;
            e.type = EventType::Text;
            e.text = ev.text.text;
            break;
        default: return;
        }
        out.push_back(e);
    }

    // Full screen is asked of the window manager; on an X server without one
    // (a kiosk) nobody answers, so the window also takes the display's place
    // and size itself, and gives them back when full screen ends.
    void setFullscreen(bool full) {
        if (full) {
            SDL_Rect display{0, 0, windowedW_, windowedH_};
            SDL_GetDisplayBounds(std::max(0, SDL_GetWindowDisplayIndex(window_)), &display);
            SDL_SetWindowPosition(window_, display.x, display.y);
            SDL_SetWindowSize(window_, display.w, display.h);
            SDL_SetWindowFullscreen(window_, SDL_WINDOW_FULLSCREEN_DESKTOP);
        } else {
            SDL_SetWindowFullscreen(window_, 0);
            SDL_SetWindowSize(window_, windowedW_, windowedH_);
            SDL_SetWindowPosition(window_, SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED);
        }
    }

    void toggleFullscreen() {
        setFullscreen((SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP) == 0);
        redraw();
    }

    SDL_Window *window_ = nullptr;
    int windowedW_ = kScreenW, windowedH_ = kScreenH; // the window's size out of full screen
    SDL_Renderer *renderer_ = nullptr;
    SDL_Texture *texture_ = nullptr;
    std::unique_ptr<SdlAudio> audio_;
    bool audioFailed_ = false;
    Uint32 soundEnded_ = 0; // the event type of a sound's end
    uint32_t lastToken_ = 0;
    uint64_t start_ = 0;
    std::map<SDL_SystemCursor, SDL_Cursor *> cursors_;
};

} // namespace

std::unique_ptr<Host> makeSdlHost(bool fullscreen, std::string &error) {
    auto host = std::make_unique<SdlHost>();
    if (!host->open(fullscreen, error)) return nullptr;
    return host;
}

} // namespace w16::host
