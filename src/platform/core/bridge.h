// What the parts of the platform offer each other, behind win16.h.
#pragma once

#include <cstdint>
#include <string>

#include "core/region.h"
#include "win16.h"

namespace w16 {

// Settings chosen by the entry before the program starts.
struct PlatformOptions {
    std::string fontFace;   // substitute for the faces the program asks for; empty = default
    std::string windowsDir; // GetWindowsDirectory
    std::string printDir;   // where print jobs go as PDF files; empty = the printer
    bool seedGiven = false; // GetRandomSeed: this seed, else one from the clock
    unsigned seed = 0;
    bool fixedDate = false; // GetLocalTime: a fixed start, then the host's clock
};
PlatformOptions &options();

namespace user {
// Where a window's device context draws: its origin on the screen and the part
// of the screen it may touch now (client area, or the whole window).
struct DrawTarget {
    POINT origin;
    Region visible;
};
bool windowDrawTarget(HWND hwnd, bool wholeWindow, DrawTarget &out);
// Changes whenever any window moves, shows, hides or changes its stacking.
uint64_t layoutGeneration();
} // namespace user

namespace gdi {
// A device context drawing into the screen through a window.
HDC createWindowDC(HWND hwnd, bool wholeWindow);
// Deletes a context made by createWindowDC; false for any other handle.
bool releaseWindowDC(HDC hdc);
// An extra clip for a painting context, in screen coordinates.
void setPaintRegion(HDC hdc, const Region &screenRegion);
// Counts of live objects, for tests that check everything was released.
size_t liveObjectCount(); // non-stock GDI objects
size_t liveDCCount();
} // namespace gdi

namespace kernel {
// The data of an installed resource; false when there is none.
bool findResourceData(LPCSTR type, LPCSTR name, const void **data, DWORD *size);
} // namespace kernel

} // namespace w16
