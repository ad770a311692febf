// The headless host: no window, a virtual clock, input from a script read one
// line at a time whenever the program waits.
//
// Does: the script's commands (script.h): moves, left clicks and double
// clicks, right clicks (two in a row make a double click), keys with Shift,
// Ctrl and Alt, typed text, the close box; SIGTERM and SIGINT as the end of
// the session; sounds that last their length on the virtual clock.
// Does not: a button held down while the pointer moves (no dragging), the
// wheel, focus lost and gained, a key held down (no repeat), minimise,
// cursor shapes, a beep (the trace has it), a window.
#include <signal.h>
#include <sys/stat.h>

#include <cstdio>
#include <fstream>
#include <functional>
#include <iostream>
#include <map>
#include <memory>

#include "core/process.h"
#include "core/screen.h"
#include "host/headless/headless_host.h"
#include "host/headless/image_file.h"
#include "host/headless/script.h"

namespace w16::host {
namespace {

// Longer than any sound the program waits for to its end.
constexpr uint64_t kEndingGrace = 60000;

std::function<void()> gScriptRanOut;

// SIGTERM or SIGINT came: the program is asked to end.
volatile sig_atomic_t gQuitAsked = 0;
// A signal handler may do very little, so it only raises the flag; takeQuit turns it into an event
// once the program waits or polls.
void askQuit(int) { gQuitAsked = 1; }

void catchQuitSignals() {
    struct sigaction action = {};
    action.sa_handler = askQuit; // no restart: a read of the script ends at once
    sigemptyset(&action.sa_mask);
    sigaction(SIGTERM, &action, nullptr);
    sigaction(SIGINT, &action, nullptr);
}

// The flag is cleared as it is taken, so several signals that arrive between two checks give one
// Quit event.
bool takeQuit(std::vector<Event> &out) {
    if (!gQuitAsked) return false;
    gQuitAsked = 0;
    Event quit;
    quit.type = EventType::Quit;
    out.push_back(quit);
    return true;
}

class HeadlessHost final : public Host {
public:
    HeadlessHost(LineSource source, bool answer, bool dryMeansWait)
        : source_(std::move(source)), answer_(answer), dryMeansWait_(dryMeansWait) {}

    void present(const uint32_t *, const RECT &) override {}
    uint64_t now() override { return now_; }
    void setCursor(Cursor) override {}
    void minimize() override {}
    void beep() override {} // the trace has it
    bool hasAudio() override { return soundHardware(); }

    uint32_t startSound(std::vector<int16_t> samples, int rate, int channels) override {
        if (rate <= 0 || channels <= 0) return 0;
        uint64_t frames = samples.size() / static_cast<size_t>(channels);
        uint32_t token = ++lastToken_;
        // Nothing is played; only the end is worked out. 44100 samples on 2 channels are 22050
        // frames, which at a rate of 22050 last 1000 ms. Multiplying first keeps the milliseconds
        // that dividing first would lose.
        soundEnds_[token] = now_ + frames * 1000 / static_cast<uint64_t>(rate);
        return token;
    }
    // A stopped sound is forgotten, so no SoundEnded event follows for it.
    void stopSound(uint32_t token) override { soundEnds_.erase(token); }

    void waitEvents(uint64_t deadline, std::vector<Event> &out) override {
        for (;;) {
            if (takeQuit(out)) {
                endWithoutScript();
                return;
            }
            uint64_t limit = std::min(deadline, nextSoundEnd());
            if (ending_) {
                runToEnd(limit, out);
                return;
            }
            if (waiting_ || !source_) {
                uint64_t target = waiting_ ? std::min(limit, waitUntil_) : limit;
                if (target == kNoDeadline) return; // nothing will ever happen
                if (target > now_) now_ = target;
                if (endSounds(out) || deadline <= now_) return;
                waiting_ = false;
                answer("ok");
                if (!source_) return;
                continue;
            }
            std::string line;
            bool got = source_(line);
            if (takeQuit(out)) {
                endWithoutScript();
                return;
            }
            if (!got && closeAsked_ && !dryMeansWait_) {
                endWithoutScript(); // the program leaves once what it is doing ends
                continue;
            }
            if (!got) {
                // In-process tests run dry between their lines: time still passes.
                if (dryMeansWait_ && limit != kNoDeadline) {
                    if (limit > now_) now_ = limit;
                    endSounds(out);
                    return;
                }
                if (dryMeansWait_ && gScriptRanOut) gScriptRanOut();
                std::fprintf(stderr, "numbrook: the script ended while the program was waiting\n");
                exitProcess(3);
            }
            ++lineNumber_;
            std::string error;
            std::optional<ScriptCommand> cmd;
            if (line.size() > kMaxScriptLine) error = "longer than " + std::to_string(kMaxScriptLine) + " characters";
            else cmd = parseScriptLine(line, error);
            if (!cmd) {
                std::fprintf(stderr, "numbrook: script line %d: %s: %s\n", lineNumber_, error.c_str(),
                             shortened(line).c_str());
                answer("error " + error);
                exitProcess(2);
            }
            if (run(*cmd, out)) return;
        }
    }

    // Polling neither reads the script nor moves the clock. Lines are taken only when the program
    // waits.
    void pollEvents(std::vector<Event> &out) override {
        takeQuit(out);
        endSounds(out);
    }

private:
    // Carries out one command; true when it produced input for the program.
    bool run(const ScriptCommand &cmd, std::vector<Event> &out) {
        auto mouse = [&](EventType t, int x, int y, int button = 1) {
            Event e;
            e.type = t;
            e.x = x;
            e.y = y;
            e.button = button;
            out.push_back(e);
        };
        switch (cmd.kind) {
        case ScriptCommand::Blank: return false;
        case ScriptCommand::Wait:
            waiting_ = true;
            waitUntil_ = now_ + cmd.ms;
            return false;
        case ScriptCommand::Shot:
            answer(writeScreenImage(cmd.text, screen::pixels(), screen::kWidth, screen::kHeight)
                       ? "ok"
                       : "error cannot write " + cmd.text);
            return false;
        case ScriptCommand::Move: mouse(EventType::MouseMove, cmd.x, cmd.y); break;
        case ScriptCommand::Click:
        case ScriptCommand::DoubleClick:
            mouse(EventType::MouseMove, cmd.x, cmd.y);
            for (int n = cmd.kind == ScriptCommand::Click ? 1 : 2; n > 0; --n) {
                mouse(EventType::ButtonDown, cmd.x, cmd.y);
                mouse(EventType::ButtonUp, cmd.x, cmd.y);
            }
            break;
        case ScriptCommand::RightClick:
            mouse(EventType::MouseMove, cmd.x, cmd.y);
            mouse(EventType::ButtonDown, cmd.x, cmd.y, 2);
            mouse(EventType::ButtonUp, cmd.x, cmd.y, 2);
            break;
        case ScriptCommand::Key: {
            Event down = cmd.key;
            down.type = EventType::KeyDown;
            out.push_back(down);
            if (!cmd.text.empty() && !cmd.key.alt && !cmd.key.ctrl) {
                Event text;
                text.type = EventType::Text;
                text.text = cmd.key.shift ? cmd.text : lowerAscii(cmd.text);
                out.push_back(text);
            }
            Event up = down;
            up.type = EventType::KeyUp;
            out.push_back(up);
            break;
        }
        case ScriptCommand::Type: {
            Event text;
            text.type = EventType::Text;
            text.text = cmd.text;
            out.push_back(text);
            break;
        }
        case ScriptCommand::Close: {
            closeAsked_ = true;
            Event close;
            close.type = EventType::Close;
            out.push_back(close);
            break;
        }
        }
        answer("ok");
        return true;
    }

    // Asked to end (a signal, or the script's end after its close): no
    // more lines are read, and time runs on so that a sound or a timer the
    // program waits for ends and the program meets its quit.
    void endWithoutScript() {
        // Only the first request sets the time limit, so a second signal doesn't extend it.
        if (ending_) return;
        ending_ = true;
        endBy_ = now_ + kEndingGrace;
    }

    void runToEnd(uint64_t limit, std::vector<Event> &out) {
        // With no deadline and no sound nothing could wake the program, and past endBy_ it has had
        // its time. Because endBy_ is fixed, a timer that keeps renewing itself can't hold the
        // program open: ending at 10000 allows wakes up to 70000.
        if (limit == kNoDeadline || limit > endBy_) {
            std::fprintf(stderr, "numbrook: the script ended while the program was waiting\n");
            exitProcess(3);
        }
        if (limit > now_) now_ = limit;
        endSounds(out);
    }

    // A line as it is shown in a message: its start.
    static std::string shortened(const std::string &line) {
        return line.size() <= 80 ? line : line.substr(0, 80) + "...";
    }

    static std::string lowerAscii(std::string s) {
        for (char &c : s)
            if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
        return s;
    }

    uint64_t nextSoundEnd() const {
        uint64_t t = kNoDeadline;
        for (const auto &[token, end] : soundEnds_) t = std::min(t, end);
        return t;
    }

    bool endSounds(std::vector<Event> &out) {
        bool any = false;
        // erase returns the next entry, which keeps the loop valid. Sounds that are over together
        // are reported in token order, the order they were started in.
        for (auto it = soundEnds_.begin(); it != soundEnds_.end();) {
            if (it->second <= now_) {
                Event e;
                e.type = EventType::SoundEnded;
                e.sound = it->first;
                out.push_back(e);
                it = soundEnds_.erase(it);
                any = true;
            } else {
                ++it;
            }
        }
        return any;
    }

    void answer(const std::string &s) {
        if (!answer_) return;
        std::fprintf(stdout, "%s\n", s.c_str());
        // Output to a pipe is buffered; without the flush, a driver that waits for the answer
        // before sending its next line would wait forever.
        std::fflush(stdout);
    }

    LineSource source_;
    bool answer_;
    bool dryMeansWait_;
    uint64_t now_ = 0;
    bool waiting_ = false;
    uint64_t waitUntil_ = 0;
    int lineNumber_ = 0;
    bool closeAsked_ = false;
    bool ending_ = false;
    uint64_t endBy_ = 0; // the virtual time by which an ending program must be gone
    uint32_t lastToken_ = 0;
    std::map<uint32_t, uint64_t> soundEnds_;
};

} // namespace

void setScriptRanOutHandler(std::function<void()> handler) { gScriptRanOut = std::move(handler); }

std::unique_ptr<Host> makeHeadlessHost(LineSource source, bool answerLines, bool dryMeansWait) {
    return std::make_unique<HeadlessHost>(std::move(source), answerLines, dryMeansWait);
}

std::unique_ptr<Host> makeHeadlessHost(const std::string &script, std::string &error) {
    // Only this way of making the host installs the signal handlers; the overload that takes a
    // line source leaves the process's own in place.
    catchQuitSignals();
    // Without a script there is nothing to read or answer, and waits simply move the clock to the
    // next deadline or sound end.
    if (script.empty()) return makeHeadlessHost(LineSource(), false, false);
    if (script == "-")
        return makeHeadlessHost([](std::string &line) { return readScriptLine(std::cin, line); }, true, false);
    struct stat st;
    // Opening a folder as a stream can succeed and fail only on reading, which would look like an
    // empty script. A path that stat can't find goes on to the open below, which reports it.
    if (::stat(script.c_str(), &st) == 0 && S_ISDIR(st.st_mode)) {
        error = "cannot read the script '" + script + "': it is a folder";
        return nullptr;
    }
    // The lambda shares ownership of the stream, so the file stays open after this function
    // returns, for as long as the host keeps its source.
    auto file = std::make_shared<std::ifstream>(script);
    if (!*file) {
        error = "cannot read the script '" + script + "'";
        return nullptr;
    }
    return makeHeadlessHost([file](std::string &line) { return readScriptLine(*file, line); }, true, false);
}

} // namespace w16::host
