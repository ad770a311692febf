// The running program for tests of menus, focus frames and the icon bar: a
// fresh start-up, backdrops of plain coloured squares in a scratch data
// folder, pixels of the window and of the off-screen page, and steps run by
// a timer while a wait is pumping.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "pcx_test_files.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "platform_test_support.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"
#include "win16_printers.h"

namespace menutest {

// Backdrop colours: a ramp with no black, white, grey, yellow or pale yellow.
inline std::vector<COLORREF> BackdropColors() {
    std::vector<COLORREF> colors;
    for (int i = 0; i < 256; ++i) colors.push_back(RGB(20 + i / 2, 60 + i / 4, 200 - i / 2));
    return colors;
}

inline pcxtest::Bytes Squares(int width, int height) {
    pcxtest::Bytes pixels(static_cast<size_t>(width) * height);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) pixels[y * width + x] = static_cast<uint8_t>((x / 16 + y / 16 * 32) % 256);
    return pcxtest::Picture8(width, height, pixels, BackdropColors());
}

// The program as start-up leaves it, whatever earlier tests did to the
// engine's globals or to the keyboard focus (a window of their own takes it
// and leaves none behind): whatever exists is shut down and made anew.
inline void FreshProgram() {
    if (!theWindow) {
        ASSERT_TRUE(Initialize());
    } else {
        ShutDown();
        SetFocus(theWindow);
    }
    InitTheRest();
    lastPicNum = 0;
    gMenuRsrc = gNChoices = 0;
    SetRectEmpty(&gMenuRect);
    gFocusColor = 0x00FFFFFF;
}

// The visible page: the main window's client area, or the same part of the
// off-screen page, as raw pixels.
struct Pixels {
    int width = 0, height = 0;
    std::vector<uint32_t> data;
    uint32_t at(int x, int y) const { return data[static_cast<size_t>(y) * width + x]; }
    bool operator==(const Pixels &) const = default;
};

// In a failure: the size and the commonest colours (pixels are 0x00RRGGBB).
inline void PrintTo(const Pixels &p, std::ostream *out) {
    std::map<uint32_t, int> counts;
    for (uint32_t pixel : p.data) ++counts[pixel];
    std::vector<std::pair<int, uint32_t>> byCount;
    for (const auto &[pixel, n] : counts) byCount.push_back({n, pixel});
    std::sort(byCount.rbegin(), byCount.rend());
    *out << p.width << "x" << p.height << " pixels of " << counts.size() << " colours:";
    for (size_t i = 0; i < byCount.size() && i < 4; ++i)
        *out << " " << byCount[i].first << " "
             << ColourName(RGB(byCount[i].second >> 16, byCount[i].second >> 8, byCount[i].second));
    if (byCount.size() > 4) *out << " ...";
}

inline Pixels ReadDC(HDC source, int width, int height) {
    Pixels p;
    p.width = width;
    p.height = height;
    p.data.resize(static_cast<size_t>(width) * height);
    HDC mem = CreateCompatibleDC(source);
    HBITMAP bm = CreateBitmap(width, height, 1, 32, NULL);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(mem, 0, 0, width, height, source, 0, 0, SRCCOPY);
    SelectObject(mem, old);
    GetBitmapBits(bm, static_cast<LONG>(p.data.size() * 4), p.data.data());
    DeleteObject(bm);
    DeleteDC(mem);
    return p;
}

inline Pixels WindowPixels() {
    RECT client;
    GetClientRect(theWindow, &client);
    HDC hdc = GetDC(theWindow);
    Pixels p = ReadDC(hdc, client.right, client.bottom);
    ReleaseDC(theWindow, hdc);
    return p;
}

inline Pixels OffScreenPixels() {
    RECT client;
    GetClientRect(theWindow, &client);
    return ReadDC(offScreenDC, client.right, client.bottom);
}

// The bounds of the pixels that differ; empty when none does.
inline RECT Difference(const Pixels &a, const Pixels &b) {
    RECT r = {a.width, a.height, 0, 0};
    for (int y = 0; y < a.height; ++y)
        for (int x = 0; x < a.width; ++x)
            if (a.at(x, y) != b.at(x, y)) {
                r.left = std::min<int>(r.left, x);
                r.top = std::min<int>(r.top, y);
                r.right = std::max<int>(r.right, x + 1);
                r.bottom = std::max<int>(r.bottom, y + 1);
            }
    if (r.right == 0) SetRectEmpty(&r);
    return r;
}

inline RECT ItemRect(int k) {
    RECT r;
    GetRect(k, &r);
    return r;
}

// A point of the page as script coordinates on the screen.
inline std::string At(const char *command, int x, int y) {
    POINT p = {x, y};
    ClientToScreen(theWindow, &p);
    return std::string(command) + " " + std::to_string(p.x) + " " + std::to_string(p.y);
}
inline std::string AtCentre(const char *command, const RECT &r) {
    return At(command, (r.left + r.right) / 2, (r.top + r.bottom) / 2);
}

// Steps run one by one while the program waits: each queues its script lines
// (after its act, which may post messages, send them or change globals), and
// its check runs once the program has handled them and waits again, and at
// least afterMs of virtual time after the step began. The first step begins
// before the wait does; the last step should end the wait, and its check
// never runs.
struct Step {
    Step(std::vector<std::string> lines_, std::function<void()> act_ = {}, std::function<void()> check_ = {},
         DWORD afterMs_ = 0)
        : lines(std::move(lines_)), act(std::move(act_)), check(std::move(check_)), afterMs(afterMs_) {}
    std::vector<std::string> lines;
    std::function<void()> act;
    std::function<void()> check;
    DWORD afterMs;
};

class DuringWait {
public:
    explicit DuringWait(std::vector<Step> steps) : steps_(std::move(steps)) {
        current_ = this;
        timer_ = SetTimer(NULL, 0, 5, Tick);
        Begin();
    }
    ~DuringWait() {
        KillTimer(NULL, timer_);
        current_ = nullptr;
        ClearScript();
    }
    // Every step has been begun: the wait ran to its last step.
    bool Finished() const { return next_ == steps_.size(); }

private:
    void Begin() {
        const Step &step = steps_[next_++];
        begun_ = GetTickCount();
        if (step.act) step.act();
        QueueScript(step.lines);
    }
    static void Tick(HWND, UINT, UINT, DWORD) {
        DuringWait *self = current_;
        if (!self) return;
        if (self->Finished()) {
            // the steps are done and the wait goes on: end it rather than hang
            ADD_FAILURE() << "the wait did not end after its last step";
            gChoice = 1;
            return;
        }
        const Step &done = self->steps_[self->next_ - 1];
        if (GetTickCount() - self->begun_ < done.afterMs) return;
        if (done.check) done.check();
        self->Begin();
    }
    static inline DuringWait *current_ = nullptr;
    std::vector<Step> steps_;
    size_t next_ = 0;
    DWORD begun_ = 0;
    UINT timer_ = 0;
};

// A scratch data folder whose menu and board backdrops are coloured squares.
class TestPictures {
public:
    TestPictures() {
        dir_.Put("nbkmenu.PCX", Squares(PAGE_WIDTH, PAGE_HEIGHT));
        dir_.Put("NBKBRD1.PCX", Squares(PAGE_WIDTH, PAGE_HEIGHT));
    }
    void Put(const std::string &name, const pcxtest::Bytes &bytes) const { dir_.Put(name, bytes); }

private:
    pcxtest::ScratchDataDir dir_;
};

} // namespace menutest
