// Printer device contexts as GDI sees them: the drawing calls of a printer
// context go, in device pixels, to a page of the printing layer, which records
// them as vector graphics. Nothing here knows how a page is kept.
#pragma once

#include <memory>

#include "gdi/font.h"
#include "gdi/gdi_internal.h"

namespace w16::gdi {

// What GetDeviceCaps reports for a printer.
struct PrinterCaps {
    int horzRes = 0, vertRes = 0;   // printable area in device pixels
    int dpiX = 300, dpiY = 300;     // LOGPIXELSX, LOGPIXELSY
    int horzSize = 0, vertSize = 0; // printable area in millimetres
};

// A 32-bit picture handed to a page: 0x00RRGGBB pixels, row after row.
struct PixelBlock {
    int width = 0, height = 0;
    std::vector<uint32_t> pixels;
};

// The page a printer context draws on. Coordinates are device pixels.
class PrinterPage {
public:
    virtual ~PrinterPage() = default;
    virtual const PrinterCaps &caps() const = 0;
    // Lines joined point to point with the pen.
    virtual void polyline(const POINT *points, int n, const LOGPEN &pen) = 0;
    // The outline of the ellipse in box, counter-clockwise as seen on the page
    // from angle `from` over `extent` radians (2 pi for all of it).
    virtual void arc(const RECT &box, double from, double extent, const LOGPEN &pen) = 0;
    // A rectangle or an ellipse, filled with a solid colour when fill is
    // given, outlined with the pen when it draws.
    virtual void figure(const RECT &box, bool ellipse, const LOGPEN &pen, const COLORREF *fill) = 0;
    // A run of Windows-1252 text with its cell's top-left corner at (x, top),
    // over the background colour when bk is given, cut to clip when given.
    virtual void text(int x, int top, const char *s, int n, RealFont &font, COLORREF color, const COLORREF *bk,
                      const RECT *clip) = 0;
    // A picture stretched over the block at (x, y) of w by h pixels (negative
    // extents mirror it), every source pixel a sharp block.
    virtual void image(const PixelBlock &block, int x, int y, int w, int h) = 0;
};

// The context's pen with its colour resolved.
LOGPEN resolvedPen(const DC &dc);
// Draws lines on a printer context (logical points); false for any other context.
bool printPolyline(const DC &dc, const POINT *pts, int n);

// Makes a printer context drawing on page; null when none can be made.
HDC createPrinterDC(std::unique_ptr<PrinterPage> page);
// The page of a printer context, or null for any other handle.
PrinterPage *printerPageOf(HDC hdc);
PrinterPage *printerPageOf(const DC &dc);

} // namespace w16::gdi
