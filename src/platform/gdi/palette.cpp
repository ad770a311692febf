// Logical palettes. The screen shows true colour, so a palette is kept,
// selected and looked up (PALETTEINDEX), and realising it changes nothing.
#include <algorithm>

#include "gdi/gdi_internal.h"

using namespace w16;
using namespace w16::gdi;

extern "C" {

HPALETTE CreatePalette(const LOGPALETTE *lplgpl) {
    if (!lplgpl || lplgpl->palNumEntries == 0) return nullptr;
    return guarded<HPALETTE>(nullptr, [&] {
        auto pal = std::make_unique<PaletteObject>();
        pal->entries.assign(lplgpl->palPalEntry, lplgpl->palPalEntry + lplgpl->palNumEntries);
        return static_cast<HPALETTE>(addObject(std::move(pal)));
    });
}

HPALETTE SelectPalette(HDC hdc, HPALETTE hpal, BOOL) {
    DC *dc = findDC(hdc);
    if (!dc || !findAs<PaletteObject>(hpal, Kind::Palette)) return nullptr;
    HPALETTE old = dc->state.palette;
    dc->state.palette = hpal;
    return old;
}

UINT RealizePalette(HDC hdc) {
    // Nothing is mapped into a hardware palette: no entry changes.
    (void)hdc;
    return 0;
}

UINT GetPaletteEntries(HPALETTE hpal, UINT iStart, UINT cEntries, PALETTEENTRY *lppe) {
    const PaletteObject *pal = findAs<PaletteObject>(hpal, Kind::Palette);
    if (!pal) return 0;
    size_t n = pal->entries.size();
    if (!lppe) return UINT(n);
    if (iStart >= n) return 0;
    UINT count = UINT(std::min<size_t>(cEntries, n - iStart));
    std::copy_n(pal->entries.begin() + iStart, count, lppe);
    return count;
}

} // extern "C"
