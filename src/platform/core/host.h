// The seam between the platform and the machine: a host shows the finished
// screen, reports input and time, and plays sound. Each host is a folder of
// its own under host/: a real SDL window (sdl/), a headless one driven by
// a script on a virtual clock (headless/), and a web page (browser/).
#pragma once

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "win16.h"

namespace w16::host {

constexpr uint64_t kNoDeadline = UINT64_MAX;

enum class EventType {
    MouseMove,
    ButtonDown,
    ButtonUp,
    Wheel,
    KeyDown,
    KeyUp,
    Text,       // typed characters, UTF-8
    Close,      // the window's close button
    Quit,       // the process is asked to end (SIGTERM, SIGINT)
    Activate,   // the program came to the front
    Deactivate, // another program came to the front
    SoundEnded,
};

struct Event {
    EventType type = EventType::MouseMove;
    int x = 0, y = 0; // screen coordinates, 640 by 480
    int button = 1;   // 1 left, 2 right
    int wheel = 0;    // notches, positive away from the user
    int vk = 0;       // virtual key code
    bool shift = false, ctrl = false, alt = false;
    std::string text;   // Text
    uint32_t sound = 0; // SoundEnded: the token startSound gave
};

enum class Cursor { Arrow, Wait, IBeam };

class Host {
public:
    virtual ~Host() = default;
    // Shows the screen; dirty bounds the part that changed.
    virtual void present(const uint32_t *pixels, const RECT &dirty) = 0;
    // Blocks until input arrives or the deadline (on the host clock) passes.
    virtual void waitEvents(uint64_t deadline, std::vector<Event> &out) = 0;
    // Takes the input that has already arrived, without waiting.
    virtual void pollEvents(std::vector<Event> &out) = 0;
    // Milliseconds since the start.
    virtual uint64_t now() = 0;
    virtual void setCursor(Cursor cursor) = 0;
    // The frame's minimise box: the window goes to the task bar.
    virtual void minimize() = 0;
    // Plays 16-bit PCM; its end is reported as a SoundEnded event. 0 = failed.
    virtual uint32_t startSound(std::vector<int16_t> samples, int rate, int channels) = 0;
    virtual void stopSound(uint32_t token) = 0;
    virtual bool hasAudio() = 0;
    // The warning beep: something typed or asked for was refused.
    virtual void beep() = 0;
    // An edit control took the focus (where: its place on the screen) or
    // lost it: a host with an on-screen keyboard opens or closes it.
    virtual void editing(bool, const RECT &) {}
};

// Whether the machine is to be treated as having sound hardware (--no-sound
// runs the program as on a machine without it). Either host then has no audio.
void setSoundHardware(bool present);
bool soundHardware();

void install(std::unique_ptr<Host> host);
// Takes the host down: the window and the sound device are closed.
void shutdown();
bool installed();
Host &get();
uint64_t now();

std::unique_ptr<Host> makeSdlHost(bool fullscreen, std::string &error);
// The page's canvas (host/browser/); full screen is the browser's, on F11.
std::unique_ptr<Host> makeBrowserHost(std::string &error);
// script: a file name, or "-" for standard input; empty = no script (tests
// drive the queue themselves and the clock only moves by advance()).
std::unique_ptr<Host> makeHeadlessHost(const std::string &script, std::string &error);

} // namespace w16::host
