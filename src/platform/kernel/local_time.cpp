// The date and time of day: the machine's, or a fixed one that a seeded
// headless run replays.
#include <time.h>

#include "core/bridge.h"
#include "core/host.h"
#include "win16.h"

namespace {

constexpr time_t kFixedStart = 946890000; // 2000-01-03 09:00:00, a Monday

} // namespace

extern "C" void GetLocalTime(LPSYSTEMTIME st) {
    if (!st) return;
    struct tm t = {};
    long millis = 0;
    if (w16::options().fixedDate) {
        const uint64_t now = w16::host::installed() ? w16::host::now() : 0;
        const time_t at = kFixedStart + static_cast<time_t>(now / 1000);
        millis = static_cast<long>(now % 1000);
        gmtime_r(&at, &t); // as it stands, whatever the machine's time zone
    } else {
        struct timespec ts = {};
        clock_gettime(CLOCK_REALTIME, &ts);
        localtime_r(&ts.tv_sec, &t);
        millis = ts.tv_nsec / 1000000;
    }
    st->wYear = static_cast<WORD>(t.tm_year + 1900);
    st->wMonth = static_cast<WORD>(t.tm_mon + 1);
    st->wDayOfWeek = static_cast<WORD>(t.tm_wday);
    st->wDay = static_cast<WORD>(t.tm_mday);
    st->wHour = static_cast<WORD>(t.tm_hour);
    st->wMinute = static_cast<WORD>(t.tm_min);
    st->wSecond = static_cast<WORD>(t.tm_sec);
    st->wMilliseconds = static_cast<WORD>(millis);
}
