// Cursors and icons.
#include "core/bridge.h"
#include "core/host.h"
#include "user/queue_internal.h"
#include "user/window_internal.h"

namespace {

// Cursor handles are the shape numbers of the old platform's standard cursors.
w16::host::Cursor shapeOf(HCURSOR h) {
    uintptr_t v = reinterpret_cast<uintptr_t>(h);
    if (v == reinterpret_cast<uintptr_t>(IDC_WAIT)) return w16::host::Cursor::Wait;
    if (v == reinterpret_cast<uintptr_t>(IDC_IBEAM)) return w16::host::Cursor::IBeam;
    // Any other handle, null included, counts as an arrow.
    return w16::host::Cursor::Arrow;
}

HCURSOR gCurrent = nullptr;
int gShowCount = 0;

} // namespace

extern "C" {

HCURSOR LoadCursor(HINSTANCE hinst, LPCSTR name) {
    // A name must be a number cast to a pointer; a real string is refused.
    if (hinst || !IS_INTRESOURCE(name)) return nullptr; // the program brings no cursors of its own
    uintptr_t v = reinterpret_cast<uintptr_t>(name);
    if (v < 32512 || v > 32515) return nullptr;
    return reinterpret_cast<HCURSOR>(v);
}

HCURSOR SetCursor(HCURSOR h) {
    HCURSOR old = gCurrent;
    gCurrent = h;
    // A null handle is remembered, but the host's pointer is left as it is.
    if (h && w16::host::installed()) w16::host::get().setCursor(shapeOf(h));
    return old;
}

int ShowCursor(BOOL show) { return show ? ++gShowCount : --gShowCount; }

void GetCursorPos(LPPOINT p) {
    if (p) *p = w16::user::cursorPos();
}

void SetCursorPos(int, int) {}

// The program's icon resource holds 32 by 32 RGBA pixels.
HICON LoadIcon(HINSTANCE, LPCSTR name) {
    const void *data = nullptr;
    DWORD size = 0;
    // DrawIcon reads 4096 bytes without knowing the size, so shorter data must be refused here.
    if (!w16::kernel::findResourceData(RT_ICON, name, &data, &size) || size < 32 * 32 * 4) return nullptr;
    // The handle is the address of the resource data itself, so there is no copy to free.
    return reinterpret_cast<HICON>(const_cast<void *>(data));
}

BOOL DrawIcon(HDC hdc, int x, int y, HICON icon) {
    const unsigned char *px = reinterpret_cast<const unsigned char *>(icon);
    if (!px) return FALSE;
    for (int j = 0; j < 32; ++j)
        for (int i = 0; i < 32; ++i) {
            // Rows follow one another, four bytes a pixel: i = 1, j = 2 starts at byte 260.
            const unsigned char *p = px + (j * 32 + i) * 4;
            if (p[3] == 0) continue;
            COLORREF under = GetPixel(hdc, x + i, y + j);
            // GetPixel gives this outside the clipping region, where there is nothing to blend
            // with.
            if (under == CLR_INVALID) continue;
            // Weighs icon against background by alpha, and adding 127 rounds to nearest: 200 over
            // 100 at alpha 128 gives 150.
            auto mix = [&](int a, int b) { return (a * p[3] + b * (255 - p[3]) + 127) / 255; };
            SetPixel(hdc, x + i, y + j,
                     RGB(mix(p[0], GetRValue(under)), mix(p[1], GetGValue(under)), mix(p[2], GetBValue(under))));
        }
    return TRUE;
}

} // extern "C"
