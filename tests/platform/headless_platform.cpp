/*
 * Brings the platform up without a display and feeds its script from one queue shared by the whole
 * test program. The tests add lines at the back or clear them, and the callback hands over the
 * front line, or false when none is left. A failed start prints its error and aborts.
 */
#include "headless_platform.h"

#include <cstdio>
#include <cstdlib>
#include <deque>

#include "core/host.h"
#include "host/headless/headless_host.h"

namespace {
std::deque<std::string> gLines;
}

void StartHeadlessPlatform() {
    if (w16::host::installed()) return;
    w16::StartOptions options;
    options.headless = true;
    options.windowsDir = "/tmp";
    std::string error;
    if (!w16::startPlatformWithScript(
            [](std::string &line) {
                if (gLines.empty()) return false;
                line = gLines.front();
                gLines.pop_front();
                return true;
            },
            options, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        std::abort();
    }
}

void QueueLines(const std::vector<std::string> &lines) { gLines.insert(gLines.end(), lines.begin(), lines.end()); }
void DropLines() { gLines.clear(); }
