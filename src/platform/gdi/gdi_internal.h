// The graphics layer's own structures: pixel surfaces, GDI objects, device
// contexts and the canvas every drawing call paints through.
#pragma once

#include <cstdint>
#include <memory>
#include <new>
#include <vector>

#include "core/bridge.h"
#include "core/handles.h"
#include "core/region.h"
#include "win16.h"

namespace w16::gdi {

// ---------------------------------------------------------------- pixels

// Colour pixels are 0x00RRGGBB; a monochrome pixel read out of a surface is
// 0 (black) or 0x00FFFFFF (white), so raster operations work on both alike.
constexpr uint32_t kWhitePixel = 0x00FFFFFF;

inline uint32_t pixelOf(COLORREF c) { return ((c & 0xFF) << 16) | (c & 0xFF00) | ((c >> 16) & 0xFF); }
inline COLORREF colorOf(uint32_t pixel) { return ((pixel & 0xFF) << 16) | (pixel & 0xFF00) | ((pixel >> 16) & 0xFF); }
// The monochrome pixel nearest a colour pixel.
inline uint32_t monoOf(uint32_t pixel) {
    unsigned r = (pixel >> 16) & 0xFF, g = (pixel >> 8) & 0xFF, b = pixel & 0xFF;
    return (r * 30 + g * 59 + b * 11) >= 128 * 100 ? kWhitePixel : 0;
}

// A rectangle of pixels: 32-bit colour or 1 bit a pixel (most significant bit
// first, rows padded to 2 bytes).
struct Surface {
    uint8_t *bits = nullptr;
    int width = 0;
    int height = 0;
    int stride = 0; // bytes a row
    int bpp = 32;   // 32 or 1

    bool mono() const { return bpp == 1; }
    uint32_t *row32(int y) const { return reinterpret_cast<uint32_t *>(bits + size_t(y) * stride); }
    uint8_t *row8(int y) const { return bits + size_t(y) * stride; }
    uint32_t get(int x, int y) const {
        if (bpp == 1) return (row8(y)[x >> 3] >> (7 - (x & 7))) & 1 ? kWhitePixel : 0;
        return row32(y)[x];
    }
    void set(int x, int y, uint32_t v) const {
        if (bpp == 1) {
            uint8_t &b = row8(y)[x >> 3];
            uint8_t m = uint8_t(0x80 >> (x & 7));
            b = (v & 1) ? (b | m) : (b & ~m);
        } else {
            row32(y)[x] = v & 0x00FFFFFF;
        }
    }
    RECT bounds() const { return RECT{0, 0, width, height}; }
};

int monoStride(int width);
Surface screenSurface();

// ---------------------------------------------------------------- objects

enum class Kind { Pen, Brush, Font, Bitmap, Palette, Region };

struct Object {
    explicit Object(Kind k) : kind(k) {}
    virtual ~Object() = default;
    Kind kind;
    bool stock = false;
};

struct PenObject : Object {
    PenObject() : Object(Kind::Pen) {}
    LOGPEN pen{};
};

// A brush tile in its own format: monochrome tiles take the context's text and
// background colours when they are drawn into colour.
struct Tile {
    int width = 0, height = 0;
    bool mono = false;
    std::vector<uint32_t> pixels; // row-major, 0 / kWhitePixel for mono tiles
};

struct BrushObject : Object {
    BrushObject() : Object(Kind::Brush) {}
    LOGBRUSH brush{};
    Tile tile; // BS_PATTERN
};

struct FontObject : Object {
    FontObject() : Object(Kind::Font) {}
    LOGFONT font{};
};

struct BitmapObject : Object {
    BitmapObject() : Object(Kind::Bitmap) {}
    std::vector<uint8_t> data;
    Surface surface; // points into data
};

struct PaletteObject : Object {
    PaletteObject() : Object(Kind::Palette) {}
    std::vector<PALETTEENTRY> entries;
};

struct RegionObject : Object {
    RegionObject() : Object(Kind::Region) {}
    Region region;
};

HandleTable<Object> &objects();
Object *findObject(HGDIOBJ h);
template <class T> T *findAs(HGDIOBJ h, Kind k) {
    Object *o = findObject(h);
    return o && o->kind == k ? static_cast<T *>(o) : nullptr;
}
HGDIOBJ addObject(std::unique_ptr<Object> o);
HGDIOBJ stockObject(int which);
HBITMAP defaultBitmap();    // the 1 by 1 monochrome bitmap of a new memory context
HFONT printerDefaultFont(); // the font of a new printer context, in screen pixels

// Makes a bitmap object; 0 when it cannot be made.
std::unique_ptr<BitmapObject> newBitmap(int width, int height, bool mono);

// ---------------------------------------------------------------- device contexts

class PrinterPage;

// What SaveDC keeps.
struct DCState {
    HPEN pen = nullptr;
    HBRUSH brush = nullptr;
    HFONT font = nullptr;
    HBITMAP bitmap = nullptr;
    HPALETTE palette = nullptr;
    COLORREF textColor = RGB(0, 0, 0);
    COLORREF bkColor = RGB(255, 255, 255);
    int bkMode = OPAQUE;
    int rop2 = R2_COPYPEN;
    int stretchMode = BLACKONWHITE;
    UINT textAlign = TA_LEFT | TA_TOP;
    int mapMode = MM_TEXT;
    POINT pos{0, 0};
    POINT viewportOrg{0, 0};
    POINT windowOrg{0, 0};
    bool hasClip = false;
    Region clip; // device coordinates
};

struct DC {
    enum class Type { Window, Memory, Printer } type = Type::Memory;
    HWND hwnd = nullptr;
    bool wholeWindow = false;
    DCState state;
    std::vector<DCState> saved;
    bool hasPaintRegion = false;
    Region paintRegion; // screen coordinates
    // The window's place on the screen, asked of USER again when the layout changes.
    bool haveTarget = false;
    uint64_t targetGeneration = 0;
    user::DrawTarget target;
    int styleStep = 0;                    // where a styled pen's pattern stands, kept across LineTo
    std::unique_ptr<PrinterPage> printer; // Printer: where its drawing goes
    ~DC();
};

HandleTable<DC> &dcs();
DC *findDC(HDC h);
bool objectInUse(HGDIOBJ h); // selected into some context

// Coordinates are kept well inside int range, so sums cannot overflow; no
// surface comes near the limit.
constexpr int kCoordLimit = 1 << 20;
inline int limited(int v) { return v < -kCoordLimit ? -kCoordLimit : v > kCoordLimit ? kCoordLimit : v; }
inline RECT limited(const RECT &r) {
    return RECT{limited(r.left), limited(r.top), limited(r.right), limited(r.bottom)};
}
inline POINT limited(POINT p) { return POINT{limited(p.x), limited(p.y)}; }

// Offset from logical to device coordinates.
inline POINT logicalOffset(const DCState &s) {
    return POINT{s.viewportOrg.x - s.windowOrg.x, s.viewportOrg.y - s.windowOrg.y};
}

// ---------------------------------------------------------------- drawing

// A brush or pen colour resolved for one destination: a solid pixel, or a tile
// of pixels (with holes where a hatch's gaps are transparent).
struct Ink {
    bool none = false; // NULL pen or brush: draws nothing
    bool solid = true;
    uint32_t pixel = 0;
    int tileW = 0, tileH = 0;
    std::vector<uint32_t> tile;
    std::vector<uint8_t> holes;   // 1 = leave the pixel alone
    int originX = 0, originY = 0; // surface position of tile (0, 0)

    // False where the ink leaves the pixel alone.
    bool at(int x, int y, uint32_t &p) const {
        if (solid) {
            p = pixel;
            return true;
        }
        int tx = (x - originX) % tileW, ty = (y - originY) % tileH;
        if (tx < 0) tx += tileW;
        if (ty < 0) ty += tileH;
        size_t i = size_t(ty) * tileW + tx;
        if (!holes.empty() && holes[i]) return false;
        p = tile[i];
        return true;
    }
};

// Where one drawing call paints: a surface, the offset from the context's
// logical coordinates to surface coordinates, and the pixels it may change.
struct Canvas {
    DC *dc = nullptr;
    Surface surface;
    POINT offset{0, 0};
    Region clip; // surface coordinates, inside the surface
    bool onScreen = false;
    RECT touched{0, 0, 0, 0};

    // Context attributes resolved for this surface.
    uint32_t pixelFor(COLORREF c) const;
    uint32_t textPixel() const { return pixelFor(dc->state.textColor); }
    uint32_t bkPixel() const { return pixelFor(dc->state.bkColor); }

    void fillSpan(int y, int x0, int x1, const Ink &ink, int rop2);
    void fillRect(const RECT &r, const Ink &ink, int rop2);
    void plot(int x, int y, uint32_t pixel, int rop2);
    bool visible(int x, int y) const { return clip.contains(x, y); }
    void touch(const RECT &r);
    // Marks what was changed on the screen; call once drawing is done.
    void finish();
};

// False when the context draws nowhere (stale handle, no window, no bitmap).
bool openCanvas(HDC hdc, Canvas &cv);
// A canvas for reading a context's pixels: no clip but the surface.
bool openSource(HDC hdc, Canvas &cv);

COLORREF resolveColor(const DC &dc, COLORREF c); // PALETTEINDEX through the selected palette
Ink penInk(const Canvas &cv, const LOGPEN &pen);
Ink brushInk(const Canvas &cv, HBRUSH brush);
PenObject *currentPen(const DC &dc);

// ---------------------------------------------------------------- raster operations

uint32_t rop3(uint8_t code, uint32_t p, uint32_t s, uint32_t d);
uint32_t rop2(int code, uint32_t p, uint32_t d);
inline bool ropUsesSource(uint8_t code) { return ((code >> 2) ^ code) & 0x33; }
inline bool ropUsesPattern(uint8_t code) { return ((code >> 4) ^ code) & 0x0F; }

// How a source's pixels read in the destination's format.
struct SourceView {
    const Surface *surface = nullptr;
    int dx = 0, dy = 0;      // source position = destination position + (dx, dy)
    uint32_t zeroPixel = 0;  // mono into colour: a 0 bit (the text colour)
    uint32_t onePixel = 0;   // mono into colour: a 1 bit (the background colour)
    uint32_t whitePixel = 0; // colour into mono: this pixel becomes 1
};

// Combines pattern, source and destination over r (surface coordinates of dst,
// already clipped). src may be null when the operation does not read it.
void bltRect(const Surface &dst, const RECT &r, const SourceView *src, const Ink &pattern, uint8_t code);

// ---------------------------------------------------------------- lines

// Draws the pen's line from a to b (surface coordinates) without b; keeps the
// style position in step so that joined lines continue the pattern.
void penLine(Canvas &cv, const Ink &ink, const LOGPEN &pen, POINT a, POINT b, int &styleStep);
bool penStyleOn(UINT style, int step); // for PS_DASH .. PS_DASHDOTDOT
// Plots one pixel of a styled one-pixel outline.
void penDot(Canvas &cv, const Ink &ink, const LOGPEN &pen, int x, int y, int &styleStep);

// Calls into the library from a C entry point: nothing may be thrown past it.
template <class R, class F> R guarded(R failure, F &&f) noexcept {
    try {
        return f();
    } catch (...) {
        return failure;
    }
}

} // namespace w16::gdi
