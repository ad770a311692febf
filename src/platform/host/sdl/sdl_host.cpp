// The SDL host: a real window showing the screen fitted to it (core/fit.h),
// resizable, F11 for full screen; what changed is scaled into the window's
// own surface once, when it changes. It blocks in SDL_WaitEventTimeout so a
// waiting program costs no processor time.
//
// Does: the left and right buttons, the wheel, moves, the keys of
// virtualKeyOf with Shift, Ctrl and Alt, typed text, the close box, focus
// gained and lost, minimise, resizing, the wait cursor and the I-beam, sound,
// a beep as a flash of the window.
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

#include "core/bridge.h"
#include "core/fit.h"
#include "core/host.h"
#include "core/process.h"
#include "core/screen.h"
#include "core/sharp_scale.h"
#include "host/sdl/sdl_audio.h"

namespace w16::host {
namespace {

constexpr int kScreenW = 640, kScreenH = 480;
constexpr int kAudioRate = 22050;
constexpr int kTitleBar = 40; // what a window manager's frame takes of the desktop's height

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
        // the largest picture that fits the desktop, below a title bar
        SDL_Rect usable{0, 0, kScreenW, kScreenH};
        SDL_GetDisplayUsableBounds(0, &usable);
        RECT largest = fitScreen(usable.w, usable.h - kTitleBar, mode_).picture;
        windowedW_ = largest.right - largest.left;
        windowedH_ = largest.bottom - largest.top;
        window_ = SDL_CreateWindow("Quillo Numbrook", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, windowedW_,
                                   windowedH_, SDL_WINDOW_RESIZABLE | (fullscreen ? SDL_WINDOW_HIDDEN : 0));
        if (!window_) {
            error = std::string("cannot open a window: ") + SDL_GetError();
            return false;
        }
        // whole pixels never cut the screen; a fitted one may shrink to half
        if (mode_ == ScaleMode::Whole) SDL_SetWindowMinimumSize(window_, kScreenW, kScreenH);
        else SDL_SetWindowMinimumSize(window_, kScreenW / 2, kScreenH / 2);
        if (!layOut()) {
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
        if (!layOut() || !scaler_) return;
        RECT drawn = scaler_->draw(pixels, dirty, frame_.data(), PixelOrder::Xrgb);
        show(drawn);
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
    // Fits the picture to the window's surface when its size changed (a new
    // window, a resize, full screen), and draws all of it; false when the
    // window has no surface.
    bool layOut() {
        SDL_Surface *surface = SDL_GetWindowSurface(window_);
        if (!surface) return false;
        if (scaler_ && surface == surface_ && scaler_->fit().viewWidth == surface->w &&
            scaler_->fit().viewHeight == surface->h)
            return true;
        surface_ = surface;
        scaler_ = std::make_unique<SharpScaler>(fitScreen(surface->w, surface->h, mode_));
        frame_.assign(static_cast<size_t>(surface->w) * static_cast<size_t>(surface->h), 0);
        show(scaler_->draw(screen::pixels(), RECT{0, 0, kScreenW, kScreenH}, frame_.data(), PixelOrder::Xrgb), true);
        return true;
    }

    // Copies a part of the frame to the window's surface and shows it (or all of it).
    void show(const RECT &part, bool all = false) {
        if (!surface_ || rectEmpty(part)) return;
        const int pitch = surface_->w * static_cast<int>(sizeof(uint32_t));
        SDL_Rect r{part.left, part.top, part.right - part.left, part.bottom - part.top};
        if (all) r = SDL_Rect{0, 0, surface_->w, surface_->h};
        auto *to = static_cast<uint8_t *>(surface_->pixels) + r.y * surface_->pitch +
                   r.x * surface_->format->BytesPerPixel;
        SDL_ConvertPixels(r.w, r.h, SDL_PIXELFORMAT_RGB888, frame_.data() + r.y * surface_->w + r.x, pitch,
                          surface_->format->format, to, surface_->pitch);
        if (all) SDL_UpdateWindowSurface(window_);
        else SDL_UpdateWindowSurfaceRects(window_, &r, 1);
    }

    // A point of the window (its own units) on the screen.
    POINT toScreen(int x, int y) {
        int w = 0, h = 0;
        SDL_GetWindowSize(window_, &w, &h);
        const Fit &fit = scaler_->fit();
        if (w > 0 && h > 0) {
            x = static_cast<int>(static_cast<long>(x) * fit.viewWidth / w);
            y = static_cast<int>(static_cast<long>(y) * fit.viewHeight / h);
        }
        return viewToScreen(fit, x, y);
    }

    void place(Event &e, int x, int y) {
        POINT p = toScreen(x, y);
        e.x = p.x;
        e.y = p.y;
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
            if (ev.window.event == SDL_WINDOWEVENT_RESIZED || ev.window.event == SDL_WINDOWEVENT_SIZE_CHANGED) {
                if (!(SDL_GetWindowFlags(window_) & SDL_WINDOW_FULLSCREEN_DESKTOP))
                    SDL_GetWindowSize(window_, &windowedW_, &windowedH_);
                layOut();
                return;
            }
            if (ev.window.event == SDL_WINDOWEVENT_EXPOSED) {
                if (layOut()) SDL_UpdateWindowSurface(window_);
                return;
            }
            if (ev.window.event == SDL_WINDOWEVENT_FOCUS_GAINED) e.type = EventType::Activate;
            else if (ev.window.event == SDL_WINDOWEVENT_FOCUS_LOST) e.type = EventType::Deactivate;
            else return;
            break;
        case SDL_MOUSEMOTION:
            e.type = EventType::MouseMove;
            place(e, ev.motion.x, ev.motion.y);
            break;
        case SDL_MOUSEBUTTONDOWN:
        case SDL_MOUSEBUTTONUP:
            if (ev.button.button != SDL_BUTTON_LEFT && ev.button.button != SDL_BUTTON_RIGHT) return;
            e.type = ev.type == SDL_MOUSEBUTTONDOWN ? EventType::ButtonDown : EventType::ButtonUp;
            place(e, ev.button.x, ev.button.y);
            e.button = ev.button.button == SDL_BUTTON_LEFT ? 1 : 2;
            break;
        case SDL_MOUSEWHEEL:
            e.type = EventType::Wheel;
            e.wheel = ev.wheel.y;
            {
                int x = 0, y = 0;
                SDL_GetMouseState(&x, &y);
                place(e, x, y);
            }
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
        layOut();
    }

    SDL_Window *window_ = nullptr;
    int windowedW_ = kScreenW, windowedH_ = kScreenH; // the window's size out of full screen
    ScaleMode mode_ = options().scale;
    SDL_Surface *surface_ = nullptr;      // the window's, SDL's to free
    std::unique_ptr<SharpScaler> scaler_; // for the surface's size
    std::vector<uint32_t> frame_;         // the window's picture, 0x00RRGGBB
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
