// Device contexts: window, memory and printer contexts, their attributes, SaveDC.
#include "gdi/gdi_internal.h"
#include "gdi/printer.h"

namespace w16::gdi {
namespace {

// Only the stock objects are set here; other attributes keep the initial values of DCState. No
// bitmap is chosen, so a memory context must add one itself.
DCState defaultState() {
    DCState s;
    s.pen = static_cast<HPEN>(stockObject(BLACK_PEN));
    s.brush = static_cast<HBRUSH>(stockObject(WHITE_BRUSH));
    s.font = static_cast<HFONT>(stockObject(SYSTEM_FONT));
    s.palette = static_cast<HPALETTE>(stockObject(DEFAULT_PALETTE));
    return s;
}

// The table owns the context from here on, until its handle is removed.
HDC addDC(std::unique_ptr<DC> dc) { return handleOf<HDC>(dcs().add(std::move(dc))); }

// One attribute of a context: set it and return the old value, or read it;
// `fail` for a handle that names no context.
template <class T> T setAttr(HDC hdc, T DCState::*member, T value, T fail) {
    DC *dc = findDC(hdc);
    if (!dc) return fail;
    // The value is stored unchecked, so callers test its range first. Where `fail` is also a
    // possible old value, as with the origin (0, 0), the caller can't tell the two apart.
    T old = dc->state.*member;
    dc->state.*member = value;
    return old;
}
template <class T> T getAttr(HDC hdc, T DCState::*member, T fail) {
    DC *dc = findDC(hdc);
    return dc ? dc->state.*member : fail;
}
// x goes in the low word and y in the high word, each cut to 16 bits: (-1, 2) becomes 0x0002FFFF.
DWORD packed(POINT p) { return DWORD(MAKELONG(p.x, p.y)); }

} // namespace

// Defined here and not in the class, because destroying the printer page through its unique_ptr
// needs the complete type from printer.h.
DC::~DC() = default;

HandleTable<DC> &dcs() {
    static HandleTable<DC> table(handle_range::kDCs, handle_range::kGdiObjects);
    return table;
}

// The pointer is borrowed from the table and dies when the handle is removed, so it must not be
// kept across a release or delete.
DC *findDC(HDC h) { return h ? dcs().get(handleValue(h)) : nullptr; }

// The window's place is not looked up yet; the first canvas opened on the context does that.
HDC createWindowDC(HWND hwnd, bool wholeWindow) {
    return guarded<HDC>(nullptr, [&] {
        auto dc = std::make_unique<DC>();
        dc->type = DC::Type::Window;
        dc->hwnd = hwnd;
        dc->wholeWindow = wholeWindow;
        dc->state = defaultState();
        return addDC(std::move(dc));
    });
}

bool releaseWindowDC(HDC hdc) {
    DC *dc = findDC(hdc);
    // Memory and printer contexts are refused here, just as DeleteDC refuses window contexts, so
    // each kind has one way out.
    if (!dc || dc->type != DC::Type::Window) return false;
    dcs().remove(handleValue(hdc));
    return true;
}

void setPaintRegion(HDC hdc, const Region &screenRegion) {
    DC *dc = findDC(hdc);
    if (!dc) return;
    // Copying a region may need memory and so may throw; the guard keeps that from the caller. The
    // flag is set after the copy, so a failed first copy leaves the context without a paint
    // region.
    guarded<int>(0, [&] {
        dc->paintRegion = screenRegion;
        dc->hasPaintRegion = true;
        return 0;
    });
}

size_t liveDCCount() { return dcs().size(); }

HDC createPrinterDC(std::unique_ptr<PrinterPage> page) {
    if (!page) return nullptr;
    return guarded<HDC>(nullptr, [&] {
        auto dc = std::make_unique<DC>();
        dc->type = DC::Type::Printer;
        dc->state = defaultState();
        // Replaces the screen's system font that defaultState chose.
        dc->state.font = printerDefaultFont();
        // The page now lives as long as the context. The pointers that printerPageOf returns are
        // borrowed and end with it.
        dc->printer = std::move(page);
        return addDC(std::move(dc));
    });
}

PrinterPage *printerPageOf(const DC &dc) { return dc.type == DC::Type::Printer ? dc.printer.get() : nullptr; }

PrinterPage *printerPageOf(HDC hdc) {
    DC *dc = findDC(hdc);
    return dc ? printerPageOf(*dc) : nullptr;
}

} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

// The given context is not looked at: each memory context starts with the same default bitmap, so
// it has a surface before the program selects its own.
HDC CreateCompatibleDC(HDC) {
    return guarded<HDC>(nullptr, [&] {
        auto dc = std::make_unique<DC>();
        dc->type = DC::Type::Memory;
        dc->state = defaultState();
        dc->state.bitmap = defaultBitmap();
        return addDC(std::move(dc));
    });
}

BOOL DeleteDC(HDC hdc) {
    DC *dc = findDC(hdc);
    if (!dc || dc->type == DC::Type::Window) return FALSE;
    // A printer's page goes with its context; a job still open is dropped.
    return guarded<BOOL>(FALSE, [&] {
        dcs().remove(handleValue(hdc));
        return TRUE;
    });
}

int SaveDC(HDC hdc) {
    DC *dc = findDC(hdc);
    if (!dc) return 0;
    return guarded<int>(0, [&] {
        // Saves the attributes alone. The window, its cached target and the paint region lie
        // outside the state and are not brought back by RestoreDC.
        dc->saved.push_back(dc->state);
        return int(dc->saved.size());
    });
}

BOOL RestoreDC(HDC hdc, int nSavedDC) {
    DC *dc = findDC(hdc);
    if (!dc) return FALSE;
    int depth = int(dc->saved.size());
    // A negative number counts back from the newest save: at depth 3, -1 means level 3 and -3
    // means level 1. Zero stays zero and is refused below, as is anything beyond the depth.
    int level = nSavedDC < 0 ? depth + 1 + nSavedDC : nSavedDC;
    if (level < 1 || level > depth) return FALSE;
    dc->state = std::move(dc->saved[size_t(level - 1)]);
    // The restored level goes away together with the ones saved after it: returning to level 1 of
    // 3 leaves none. The state has to be moved out before this.
    dc->saved.resize(size_t(level - 1));
    return TRUE;
}

int GetDeviceCaps(HDC hdc, int index) {
    if (const PrinterPage *page = printerPageOf(hdc)) {
        const PrinterCaps &c = page->caps();
        switch (index) {
        case HORZSIZE: return c.horzSize;
        case VERTSIZE: return c.vertSize;
        case HORZRES: return c.horzRes;
        case VERTRES: return c.vertRes;
        case LOGPIXELSX: return c.dpiX;
        case LOGPIXELSY: return c.dpiY;
        case BITSPIXEL: return 24;
        case PLANES: return 1;
        // -1 stands for more colours than an index could number, as there is no palette.
        case NUMCOLORS: return -1;
        case ASPECTX:
        case ASPECTY: return 300;
        case RASTERCAPS: return RC_STRETCHBLT | 0x0001 /* bitblt */ | 0x0008 /* bitmaps over 64K */;
        default: return 0;
        }
    }
    // Every other context of this layer stands for the one true-colour 96 dpi screen.
    switch (index) {
    case HORZSIZE: return 169; // millimetres of 640 pixels at 96 a inch
    // 480 / 96 inches times 25.4 is exactly 127.
    case VERTSIZE: return 127;
    case HORZRES: return 640;
    case VERTRES: return 480;
    case BITSPIXEL: return 32;
    case PLANES: return 1;
    case NUMCOLORS: return -1;
    case ASPECTX:
    case ASPECTY: return 36;
    case LOGPIXELSX:
    case LOGPIXELSY: return 96;
    case SIZEPALETTE: return 0;
    case RASTERCAPS: return RC_STRETCHBLT | 0x0001 /* bitblt */ | 0x0008 /* bitmaps over 64K */;
    default: return 0;
    }
}

// MM_TEXT is the one mode accepted; another leaves the context as it was and returns 0.
int SetMapMode(HDC hdc, int mode) { return mode == MM_TEXT ? setAttr(hdc, &DCState::mapMode, mode, 0) : 0; }
int GetMapMode(HDC hdc) { return getAttr(hdc, &DCState::mapMode, 0); }

DWORD SetViewportOrg(HDC hdc, int x, int y) {
    // The result packs the previous origin, so a program can put it back. A bad handle gives 0,
    // the same as an old origin of (0, 0).
    return packed(setAttr(hdc, &DCState::viewportOrg, limited(POINT{x, y}), POINT{0, 0}));
}
DWORD GetViewportOrg(HDC hdc) { return packed(getAttr(hdc, &DCState::viewportOrg, POINT{0, 0})); }
DWORD SetWindowOrg(HDC hdc, int x, int y) {
    return packed(setAttr(hdc, &DCState::windowOrg, limited(POINT{x, y}), POINT{0, 0}));
}

int SetROP2(HDC hdc, int mode) {
    // The codes are consecutive, so a range test covers them. 0 is not among them and can stand
    // for failure.
    return mode >= R2_BLACK && mode <= R2_WHITE ? setAttr(hdc, &DCState::rop2, mode, 0) : 0;
}
int GetROP2(HDC hdc) { return getAttr(hdc, &DCState::rop2, 0); }

int SetBkMode(HDC hdc, int mode) {
    return mode == TRANSPARENT || mode == OPAQUE ? setAttr(hdc, &DCState::bkMode, mode, 0) : 0;
}
int GetBkMode(HDC hdc) { return getAttr(hdc, &DCState::bkMode, 0); }

// The colour is kept as given, palette index and all. It is resolved at drawing time, so a palette
// selected later still counts.
COLORREF SetBkColor(HDC hdc, COLORREF c) { return setAttr(hdc, &DCState::bkColor, c, CLR_INVALID); }
COLORREF GetBkColor(HDC hdc) { return getAttr(hdc, &DCState::bkColor, CLR_INVALID); }
COLORREF SetTextColor(HDC hdc, COLORREF c) { return setAttr(hdc, &DCState::textColor, c, CLR_INVALID); }
COLORREF GetTextColor(HDC hdc) { return getAttr(hdc, &DCState::textColor, CLR_INVALID); }

int SetStretchBltMode(HDC hdc, int mode) {
    return mode >= BLACKONWHITE && mode <= COLORONCOLOR ? setAttr(hdc, &DCState::stretchMode, mode, 0) : 0;
}
int GetStretchBltMode(HDC hdc) { return getAttr(hdc, &DCState::stretchMode, 0); }

// The flags are not checked, and 0 is both the failure value and a valid alignment, left and top.
UINT SetTextAlign(HDC hdc, UINT align) { return setAttr(hdc, &DCState::textAlign, align, 0u); }
UINT GetTextAlign(HDC hdc) { return getAttr(hdc, &DCState::textAlign, 0u); }

} // extern "C"
