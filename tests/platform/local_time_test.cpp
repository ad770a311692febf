// GetLocalTime: the machine's date and time, or in a seeded headless run a
// fixed start that moves with the virtual clock.
#include <gtest/gtest.h>

#include <time.h>

#include "core/bridge.h"
#include "user_test_window.h"

namespace {

// GetLocalTime is checked in both its modes: with fixedDate set, against a known date and a timer
// on the virtual clock, and otherwise against the C library's local time. Both tests compare times
// as milliseconds since midnight, so a difference is meaningful only within one day.
int64_t MillisOfDay(const SYSTEMTIME &t) {
    return ((t.wHour * 60 + t.wMinute) * 60 + t.wSecond) * int64_t{1000} + t.wMilliseconds;
}

TEST(LocalTime, AFixedDateMovesWithTheVirtualClock) {
    HWND frame, child;
    MakeTestWindows(&frame, &child);
    w16::options().fixedDate = true;
    SYSTEMTIME before, after;
    GetLocalTime(&before);
    // At 61.5 seconds the wait carries into the minutes and also leaves a part of a second.
    SetTimer(child, 9, 61500, nullptr);
    MSG m;
    while (GetMessage(&m, nullptr, 0, 0) && !(m.message == WM_TIMER && m.wParam == 9)) DispatchMessage(&m);
    KillTimer(child, 9);
    GetLocalTime(&after);
    // The options outlive this test, so the flag is cleared before the checks.
    w16::options().fixedDate = false;
    for (const SYSTEMTIME &t : {before, after}) {
        EXPECT_EQ(t.wYear, 2000);
        EXPECT_EQ(t.wMonth, 1);
        EXPECT_EQ(t.wDay, 3);
        EXPECT_EQ(t.wDayOfWeek, 1) << "a Monday";
        EXPECT_EQ(t.wHour, 9) << "the tests' virtual time stays under an hour";
    }
    EXPECT_GE(MillisOfDay(after) - MillisOfDay(before), 61500);
    EXPECT_LT(MillisOfDay(after) - MillisOfDay(before), 61500 + 1000) << "no more than the timer's wait passed";
}

TEST(LocalTime, OtherwiseItIsTheMachinesLocalTime) {
    SYSTEMTIME got;
    GetLocalTime(&got);
    time_t now = time(nullptr);
    struct tm want;
    localtime_r(&now, &want);
    EXPECT_EQ(got.wYear, want.tm_year + 1900);
    EXPECT_EQ(got.wMonth, want.tm_mon + 1);
    EXPECT_EQ(got.wDay, want.tm_mday);
    EXPECT_EQ(got.wDayOfWeek, want.tm_wday);
    // The clock is read twice and struct tm has no milliseconds, hence the tolerance of two
    // seconds.
    EXPECT_NEAR(MillisOfDay(got), ((want.tm_hour * 60 + want.tm_min) * 60 + want.tm_sec) * 1000, 2000);
}

} // namespace
