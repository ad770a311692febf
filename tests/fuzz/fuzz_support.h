// What the fuzz targets share: a scratch folder as the data folder and the
// Windows directory, the program's resources, the headless host fed from a
// queue of script lines, and the count of live memory blocks.
#pragma once

#include <stdint.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <deque>
#include <string>

#include "core/bridge.h"
#include "host/headless/headless_host.h"
#include "host/startup.h"
#include "kernel/memory.h"
#include "resources/tables.h"
#include "user/dialog_internal.h"

inline std::deque<std::string> gFuzzLines;

inline void StartFuzzPlatform() {
    InstallResources(nullptr, 0, kStringTable, kStringTableCount);
    const char *tmp = getenv("TMPDIR");
    std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/numbrook-fuzz-XXXXXX";
    char *dir = mkdtemp(pattern.data());
    if (!dir || chdir(dir) != 0) abort();
    for (const char *folder : {"NbkPak", "NBKWAV", "rexodata"}) mkdir(folder, 0755);
    w16::StartOptions options;
    options.headless = true;
    options.windowsDir = dir;
    std::string error;
    bool started = w16::startPlatformWithScript(
        [](std::string &line) {
            if (gFuzzLines.empty()) return false;
            line = gFuzzLines.front();
            gFuzzLines.pop_front();
            return true;
        },
        options, error);
    if (!started) abort();
}

inline void WriteFuzzInput(const char *name, const uint8_t *data, size_t size) {
    FILE *f = std::fopen(name, "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}

inline size_t FuzzLiveBlocks() { return w16::kernel::liveBlockCount(); }

// A top-level window that takes messages as any window does, to hold controls.
inline HWND MakeFuzzParent(int width, int height) {
    WNDCLASS wc = {};
    wc.lpfnWndProc = DefWindowProc;
    wc.lpszClassName = "FuzzParent";
    RegisterClass(&wc);
    w16::user::registerButtonClass();
    w16::user::registerListBoxClass();
    w16::user::registerEditClass();
    return CreateWindow("FuzzParent", "fuzz", WS_POPUP | WS_VISIBLE, 0, 0, width, height, NULL, NULL, NULL, NULL);
}
