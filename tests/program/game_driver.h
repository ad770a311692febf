// Plays a flash-card game inside the process: at each of its waits a policy
// chooses the entry of the focus list to click, and the click goes to the
// middle of that entry's rectangle. A sampler, if given, looks at the
// screen every few milliseconds of virtual time, in the waits and delays
// alike.
#pragma once

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <functional>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

#include "interact/focus.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "menu_test_support.h"
#include "records/studfile.h"

namespace gametest {

enum Wait { kCards, kHelp, kMoveOn, kScore };

struct Seen {
    Wait wait;
    short problem;
    bool operator==(const Seen &) const = default;
};

inline void PrintTo(const Seen &seen, std::ostream *out) {
    static const char *const names[] = {"cards", "help", "move on", "score"};
    *out << names[seen.wait] << " at problem " << seen.problem;
}

class GameDriver {
public:
    // The focus entry (1 to nFocus) to click at a wait; ignored at the score.
    using Policy = std::function<int(Wait)>;
    explicit GameDriver(Policy policy, std::function<void()> sampler = {})
        : policy_(std::move(policy)), sampler_(std::move(sampler)) {
        current_ = this;
        timer_ = SetTimer(NULL, 0, 5, Tick);
    }
    ~GameDriver() {
        KillTimer(NULL, timer_);
        current_ = nullptr;
        ClearScript();
    }
    std::vector<Seen> waits;
    // How the chosen entry is clicked at a wait ("click", "dblclick"), and
    // lines queued after that click, read at the program's next waits.
    std::function<const char *(Wait)> verb = [](Wait) { return "click"; };
    std::function<std::vector<std::string>(Wait)> after = [](Wait) { return std::vector<std::string>(); };

private:
    static int RectOf(int entry) { return focusList[entry] & 0xFF; }
    static bool Waiting(Wait *wait) {
        if (!gWindowHandler && gContentProc == WaitClickContent) {
            *wait = kScore;
            return true;
        }
        if (gWindowHandler != WaitContinueHandler || gChoice > 0) return false;
        // the icon bar's rectangles: 7 Show, 8 Next, 9 Menu
        if (RectOf(1) == 7) *wait = kHelp;
        else if (RectOf(nFocus) == 9 && (nFocus == 1 || RectOf(1) == 8)) *wait = kMoveOn;
        else *wait = kCards;
        return true;
    }
    static void Tick(HWND, UINT, UINT, DWORD) {
        GameDriver *self = current_;
        if (!self) return;
        if (self->sampler_) self->sampler_();
        Wait wait;
        if (!Waiting(&wait)) return;
        const Seen seen{wait, problemNumber};
        if (!self->waits.empty() && self->waits.back() == seen) return; // clicked already
        self->waits.push_back(seen);
        if (self->waits.size() > 200) {
            std::fprintf(stderr, "the game did not end after 200 waits\n");
            std::exit(1);
        }
        if (wait == kScore) {
            QueueScript({menutest::At("click", 256, 192)});
            return;
        }
        const int entry = self->policy_(wait);
        QueueScript({menutest::AtCentre(self->verb(wait), menutest::ItemRect(RectOf(entry)))});
        QueueScript(self->after(wait));
    }
    static inline GameDriver *current_ = nullptr;
    Policy policy_;
    std::function<void()> sampler_;
    UINT timer_ = 0;
};

// The program fresh for a game of activity, played by the guest at Normal speed.
inline void FreshGame(short activity) {
    menutest::FreshProgram();
    studentNumber = -1;
    gStudent = STUDENTDATA{};
    gActivity = activity;
    speedFactor = 2;
    ShuffleCongrats();
}

// Answers every card with the one right(problem) gives (0-based), then Next,
// and Menu after the last problem; help is asked as given (1 Show, 2 Answer).
inline GameDriver::Policy Answering(std::function<int(int)> card, int help = 1) {
    return [card, help](Wait wait) {
        switch (wait) {
        case kCards: return card(problemNumber) + 1;
        case kHelp: return help;
        default: return 1; // Next, or Menu alone after the last problem
        }
    };
}

} // namespace gametest
