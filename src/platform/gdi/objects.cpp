// The table of GDI objects, the stock objects, selecting and deleting.
#include <algorithm>
#include <cstring>

#include "gdi/gdi_internal.h"

namespace w16::gdi {
namespace {

// Slots are indexed directly by the stock object constants, 0 to 16. A slot that makeAllStock does
// not fill stays null, and stockObject hands that null on.
constexpr int kStockCount = 17;
HGDIOBJ gStock[kStockCount];
// This bitmap and the printer font below have no stock number, so GetStockObject cannot return
// them; code reaches them through defaultBitmap and printerDefaultFont.
HBITMAP gDefaultBitmap;
HFONT gPrinterFont;
size_t gStockMade = 0;

HGDIOBJ makeStock(std::unique_ptr<Object> o) {
    // The mark has to be set before ownership moves to the table. DeleteObject relies on it to
    // leave the object alone, and SelectObject to let one bitmap sit in several contexts.
    o->stock = true;
    ++gStockMade;
    return addObject(std::move(o));
}

HGDIOBJ stockBrush(UINT style, COLORREF c) {
    auto b = std::make_unique<BrushObject>();
    b->brush = LOGBRUSH{style, c, 0};
    return makeStock(std::move(b));
}

HGDIOBJ stockPen(UINT style, COLORREF c) {
    auto p = std::make_unique<PenObject>();
    // The pen width is the x of the POINT; y carries nothing.
    p->pen = LOGPEN{style, POINT{1, 0}, c};
    return makeStock(std::move(p));
}

HGDIOBJ stockFont(int height, int weight, BYTE pitchAndFamily, const char *face) {
    auto f = std::make_unique<FontObject>();
    f->font.lfHeight = height;
    f->font.lfWeight = weight;
    f->font.lfCharSet = ANSI_CHARSET;
    f->font.lfPitchAndFamily = pitchAndFamily;
    std::strncpy(f->font.lfFaceName, face, LF_FACESIZE - 1);
    return makeStock(std::move(f));
}

// The twenty colours every palette device reserves, in their usual order.
const PALETTEENTRY kDefaultPalette[20] = {
    {0, 0, 0, 0},       {128, 0, 0, 0},     {0, 128, 0, 0},     {128, 128, 0, 0},   {0, 0, 128, 0},
    {128, 0, 128, 0},   {0, 128, 128, 0},   {192, 192, 192, 0}, {192, 220, 192, 0}, {166, 202, 240, 0},
    {255, 251, 240, 0}, {160, 160, 164, 0}, {128, 128, 128, 0}, {255, 0, 0, 0},     {0, 255, 0, 0},
    {255, 255, 0, 0},   {0, 0, 255, 0},     {255, 0, 255, 0},   {0, 255, 255, 0},   {255, 255, 255, 0},
};

void makeAllStock() {
    gStock[WHITE_BRUSH] = stockBrush(BS_SOLID, RGB(255, 255, 255));
    gStock[LTGRAY_BRUSH] = stockBrush(BS_SOLID, RGB(192, 192, 192));
    gStock[GRAY_BRUSH] = stockBrush(BS_SOLID, RGB(128, 128, 128));
    gStock[DKGRAY_BRUSH] = stockBrush(BS_SOLID, RGB(128, 128, 128));
    gStock[BLACK_BRUSH] = stockBrush(BS_SOLID, RGB(0, 0, 0));
    gStock[NULL_BRUSH] = stockBrush(BS_NULL, 0);
    gStock[WHITE_PEN] = stockPen(PS_SOLID, RGB(255, 255, 255));
    gStock[BLACK_PEN] = stockPen(PS_SOLID, RGB(0, 0, 0));
    gStock[NULL_PEN] = stockPen(PS_NULL, 0);
    gStock[OEM_FIXED_FONT] = stockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Terminal");
    gStock[ANSI_FIXED_FONT] = stockFont(12, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Courier");
    gStock[ANSI_VAR_FONT] = stockFont(13, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
    // The system font: 16 pixels from top to bottom, bold, proportional.
    gStock[SYSTEM_FONT] = stockFont(16, FW_BOLD, VARIABLE_PITCH | FF_SWISS, "System");
    // The same handle under a second number: no new object is made, so gStockMade does not count
    // it twice.
    gStock[DEVICE_DEFAULT_FONT] = gStock[SYSTEM_FONT];
    gStock[SYSTEM_FIXED_FONT] = stockFont(16, FW_NORMAL, FIXED_PITCH | FF_MODERN, "Fixedsys");
    auto pal = std::make_unique<PaletteObject>();
    pal->entries.assign(std::begin(kDefaultPalette), std::end(kDefaultPalette));
    gStock[DEFAULT_PALETTE] = makeStock(std::move(pal));
    auto bm = newBitmap(1, 1, true);
    gDefaultBitmap = static_cast<HBITMAP>(makeStock(std::move(bm)));
    // A printer's own face: as tall as the system font, of normal weight.
    gPrinterFont = static_cast<HFONT>(stockFont(16, FW_NORMAL, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif"));
}

// Made on first use; reached from calls that cannot fail, so it throws nothing
// (without memory the stock objects are simply missing).
void ensureStock() noexcept {
    // Set before the work starts, so a failed attempt is not repeated: slots filled before the
    // exception keep their handles and the rest stay null for good.
    static bool made = false;
    if (made) return;
    made = true;
    try {
        makeAllStock();
    } catch (...) {
    }
}

// Regions are not compared, so a region never counts as in use here.
bool stateUses(const DCState &s, HGDIOBJ h) {
    return s.pen == h || s.brush == h || s.font == h || s.bitmap == h || s.palette == h;
}

} // namespace

HandleTable<Object> &objects() {
    // Built on the first call, so it does not depend on the order in which other files' statics
    // are initialised.
    static HandleTable<Object> table(handle_range::kGdiObjects, handle_range::kOther);
    return table;
}

// The table takes ownership, and callers keep only the handle. A null object gives a null handle
// and adds nothing.
HGDIOBJ addObject(std::unique_ptr<Object> o) {
    if (!o) return nullptr;
    return handleOf<HGDIOBJ>(objects().add(std::move(o)));
}

// The pointer is borrowed from the table and must not be kept past a DeleteObject of the same
// handle.
Object *findObject(HGDIOBJ h) {
    ensureStock();
    return h ? objects().get(handleValue(h)) : nullptr;
}

HGDIOBJ stockObject(int which) {
    ensureStock();
    if (which < 0 || which >= kStockCount) return nullptr;
    return gStock[which];
}

HBITMAP defaultBitmap() {
    ensureStock();
    return gDefaultBitmap;
}

HFONT printerDefaultFont() {
    ensureStock();
    return gPrinterFont;
}

// Saved states count as well as the current one, since restoring such a state would bring the
// handle back into use.
bool objectInUse(HGDIOBJ h) {
    bool used = false;
    dcs().forEach([&](uintptr_t, const DC &dc) {
        if (stateUses(dc.state, h)) used = true;
        for (const DCState &s : dc.saved)
            if (stateUses(s, h)) used = true;
    });
    return used;
}

// The stock is made first so that both numbers include it. With all 17 stock objects made and two
// from the program, 19 - 17 gives 2.
size_t liveObjectCount() {
    ensureStock();
    return objects().size() - gStockMade;
}

// Falls back to the black stock pen when the context's handle does not name a pen.
PenObject *currentPen(const DC &dc) {
    PenObject *p = findAs<PenObject>(dc.state.pen, Kind::Pen);
    return p ? p : findAs<PenObject>(stockObject(BLACK_PEN), Kind::Pen);
}

} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

HGDIOBJ GetStockObject(int fnObject) {
    return guarded<HGDIOBJ>(nullptr, [&] { return stockObject(fnObject); });
}

// The object's own kind, not the handle's static type, decides which field is replaced. The
// previous handle is returned so that the caller can select it again later.
HGDIOBJ SelectObject(HDC hdc, HGDIOBJ h) {
    DC *dc = findDC(hdc);
    Object *o = findObject(h);
    if (!dc || !o) return nullptr;
    DCState &s = dc->state;
    HGDIOBJ old = nullptr;
    switch (o->kind) {
    case Kind::Pen:
        old = s.pen;
        s.pen = static_cast<HPEN>(h);
        break;
    case Kind::Brush:
        old = s.brush;
        s.brush = static_cast<HBRUSH>(h);
        break;
    case Kind::Font:
        old = s.font;
        s.font = static_cast<HFONT>(h);
        break;
    case Kind::Bitmap: {
        if (dc->type != DC::Type::Memory) return nullptr;
        // Must come before the search below, which would otherwise find this very context holding
        // the bitmap and refuse.
        if (s.bitmap == h) return h;
        // A bitmap lives in one memory context at a time (the stock one excepted).
        if (!o->stock) {
            bool elsewhere = false;
            dcs().forEach([&](uintptr_t, const DC &other) {
                if (other.state.bitmap == h) elsewhere = true;
            });
            if (elsewhere) return nullptr;
        }
        old = s.bitmap;
        s.bitmap = static_cast<HBITMAP>(h);
        break;
    }
    // The result is SelectClipRgn's return code cast to a handle, not a previous object, so it
    // must not be selected back.
    case Kind::Region: return handleOf<HGDIOBJ>(uintptr_t(SelectClipRgn(hdc, static_cast<HRGN>(h))));
    case Kind::Palette: return nullptr; // SelectPalette does that
    }
    return old;
}

BOOL DeleteObject(HGDIOBJ h) {
    Object *o = findObject(h);
    if (!o) return FALSE;
    // Reports success but removes nothing, so the shared handle stays valid for everyone else.
    if (o->stock) return TRUE;
    // A palette only names colours: contexts that still hold one being deleted
    // go back to the default palette (the program deletes the old screen
    // palette while its off-screen page still has it selected).
    if (o->kind == Kind::Palette) {
        HPALETTE pal = static_cast<HPALETTE>(h);
        HPALETTE standard = static_cast<HPALETTE>(stockObject(DEFAULT_PALETTE));
        // Current and saved states must both be rewritten: one reference left behind would make
        // objectInUse refuse the deletion below.
        dcs().forEach([&](uintptr_t, DC &dc) {
            if (dc.state.palette == pal) dc.state.palette = standard;
            for (DCState &saved : dc.saved)
                if (saved.palette == pal) saved.palette = standard;
        });
    }
    // A pen, brush, font or bitmap that is still selected is kept, and the caller has to select
    // another one before deleting it.
    if (objectInUse(h)) return FALSE;
    objects().remove(handleValue(h));
    return TRUE;
}

int GetObject(HGDIOBJ h, int cbBuffer, void *lpvObject) {
    Object *o = findObject(h);
    // A negative size is refused here because give would turn it into a huge size_t for memcpy.
    if (!o || cbBuffer < 0) return 0;
    // Without a buffer the full size is returned, whatever cbBuffer says. Otherwise the data is
    // cut to the buffer and the copied length returned: a palette's two-byte count with cbBuffer 1
    // yields one byte and the result 1.
    auto give = [&](const void *data, int size) {
        if (!lpvObject) return size;
        int n = std::min(size, cbBuffer);
        std::memcpy(lpvObject, data, size_t(n));
        return n;
    };
    switch (o->kind) {
    case Kind::Pen: return give(&static_cast<PenObject *>(o)->pen, sizeof(LOGPEN));
    case Kind::Brush: return give(&static_cast<BrushObject *>(o)->brush, sizeof(LOGBRUSH));
    case Kind::Font: return give(&static_cast<FontObject *>(o)->font, sizeof(LOGFONT));
    case Kind::Bitmap: {
        const Surface &sf = static_cast<BitmapObject *>(o)->surface;
        // The bits pointer is null, so callers learn the layout but get no access to the pixels.
        BITMAP bm{0, sf.width, sf.height, sf.stride, 1, BYTE(sf.bpp), nullptr};
        return give(&bm, sizeof(BITMAP));
    }
    case Kind::Palette: {
        // Only the number of entries is given; the colours come from GetPaletteEntries.
        // CreatePalette takes its count from a LOGPALETTE, whose field is a WORD too, so nothing
        // is lost in the cast.
        WORD n = WORD(static_cast<PaletteObject *>(o)->entries.size());
        return give(&n, sizeof(WORD));
    }
    case Kind::Region: return 0;
    }
    return 0;
}

// Changes no state: it only tells whether the handle names a brush or a palette, the two kinds
// that answer TRUE.
BOOL UnrealizeObject(HGDIOBJ h) {
    Object *o = findObject(h);
    return o && (o->kind == Kind::Brush || o->kind == Kind::Palette);
}

} // extern "C"
