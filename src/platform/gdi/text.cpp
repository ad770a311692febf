// Logical fonts, text metrics and TextOut.
#include "gdi/text.h"

#include <algorithm>
#include <cmath>

#include <cstring>
#include "gdi/printer.h"

namespace w16::gdi {
namespace {

// Blends a glyph's coverage over the destination in the text colour.
void blendGlyph(Canvas &cv, const Glyph &g, int penX, int baseline, uint32_t text) {
    // A glyph without coverage, such as a space, has no first byte to point at below; drawRun
    // still moves the pen by its advance.
    if (g.coverage.empty()) return;
    // top counts upward from the baseline, so it is subtracted: a baseline of 20 and a top of 12
    // put the first row at y 8.
    int gx = penX + g.left, gy = baseline - g.top;
    RECT box{gx, gy, gx + g.width, gy + g.rows};
    const Surface &s = cv.surface;
    unsigned tr = (text >> 16) & 0xFF, tg = (text >> 8) & 0xFF, tb = text & 0xFF;
    for (const RECT &c : cv.clip.rects) {
        RECT part = rectIntersect(box, c);
        if (rectEmpty(part)) continue;
        cv.touch(part);
        for (int y = part.top; y < part.bottom; ++y) {
            // Rows are counted from gy, not from the clipped part: with gy at 8 and the part
            // starting at 10, reading begins at row 2. Rows lie g.width bytes apart, with no
            // padding.
            const uint8_t *cov = &g.coverage[size_t(y - gy) * g.width];
            for (int x = part.left; x < part.right; ++x) {
                unsigned a = cov[x - gx];
                if (a == 0) continue;
                if (s.mono()) {
                    // A mono surface can't hold a blend, so coverage of at least half sets the
                    // pixel and anything less leaves it as it was.
                    if (a >= 128) s.set(x, y, text);
                    continue;
                }
                uint32_t &d = s.row32(y)[x];
                if (a == 255) {
                    d = text;
                    continue;
                }
                // The two weights add up to 255, so a channel stays between its old and new value.
                // Adding 127 rounds to the nearest: from 0 to 3 at coverage 128 is (384 + 127) /
                // 255 = 2, where plain division gives 1.
                auto mix = [a](unsigned from, unsigned to) { return (from * (255 - a) + to * a + 127) / 255; };
                unsigned r = mix((d >> 16) & 0xFF, tr), gg = mix((d >> 8) & 0xFF, tg), b = mix(d & 0xFF, tb);
                d = (r << 16) | (gg << 8) | b;
            }
        }
    }
}

// Runs f(dc, font) for a context whose font can be realised; fail otherwise.
template <class R, class F> R withFont(HDC hdc, R fail, F &&f) {
    DC *dc = findDC(hdc);
    if (!dc) return fail;
    return guarded<R>(fail, [&]() -> R {
        RealFont *font = fontOf(*dc);
        return font ? f(*dc, *font) : fail;
    });
}

// Only the request is stored here. The real font is looked up by fontOf each time a context needs
// it.
HFONT addFont(const LOGFONT &lf) {
    auto f = std::make_unique<FontObject>();
    f->font = lf;
    return static_cast<HFONT>(addObject(std::move(f)));
}

} // namespace

// A selected handle that doesn't resolve to a font falls back to the system font. The result can
// still be null when the font can't be realised, which withFont turns into its fail value.
RealFont *fontOf(const DC &dc) {
    const FontObject *f = findAs<FontObject>(dc.state.font, Kind::Font);
    if (!f) f = findAs<FontObject>(stockObject(SYSTEM_FONT), Kind::Font);
    const PrinterPage *page = printerPageOf(dc);
    if (page && f->stock) {
        // The stock fonts are the screen's: on a printer they keep their size
        // in inches.
        LOGFONT lf = f->font;
        // A stock height of 16 at 600 dpi becomes 16 * 600 / 96 = 100. The sign of a negative
        // height survives, and the change is made on a copy because the stock object is shared.
        lf.lfHeight = int(std::lround(lf.lfHeight * double(page->caps().dpiY) / 96));
        return realizeFont(lf);
    }
    return realizeFont(f->font);
}

// False means "not a printer", not a failure: TextOut then goes on to draw the run on a canvas.
bool printRun(const DC &dc, RealFont &font, int x, int top, const char *s, int n, const RECT *clip) {
    PrinterPage *page = printerPageOf(dc);
    if (!page) return false;
    POINT o = logicalOffset(dc.state);
    COLORREF bk = resolveColor(dc, dc.state.bkColor);
    RECT cut{};
    // The clip gets the same offset as the run, so the two stay aligned on the page.
    if (clip) cut = RECT{clip->left + o.x, clip->top + o.y, clip->right + o.x, clip->bottom + o.y};
    page->text(x + o.x, top + o.y, s, n, font, resolveColor(dc, dc.state.textColor),
               dc.state.bkMode == OPAQUE ? &bk : nullptr, clip ? &cut : nullptr);
    return true;
}

void drawRun(Canvas &cv, RealFont &font, int x, int top, const char *s, int n, int underlined) {
    const FontMetrics &m = font.metrics();
    int width = font.textWidth(s, n);
    const DCState &st = cv.dc->state;
    // The background of the whole run is filled before the first glyph. Filling it cell by cell
    // would wipe out the parts of a glyph that reach into the next cell.
    if (st.bkMode == OPAQUE) {
        Ink bk;
        bk.pixel = cv.bkPixel();
        cv.fillRect(RECT{x, top, x + width, top + m.height}, bk, R2_COPYPEN);
    }
    uint32_t text = cv.textPixel();
    int baseline = top + m.ascent;
    int pen = x;
    Ink line;
    line.pixel = text;
    for (int i = 0; i < n; ++i) {
        // char may be signed: without the cast, byte 0xE9 would be looked up as -23 instead of
        // 233.
        const Glyph &g = font.glyph(static_cast<uint8_t>(s[i]));
        blendGlyph(cv, g, pen, baseline, text);
        if (i == underlined) {
            int y = baseline + m.underlinePos;
            cv.fillRect(RECT{pen, y, pen + g.advance, y + m.lineThickness}, line, R2_COPYPEN);
        }
        pen += g.advance;
    }
    const LOGFONT &lf = font.logical();
    // A font's own underline and strikeout are drawn once over the full width, after the glyphs.
    // underlinePos counts down from the baseline and strikeoutPos counts up, hence the different
    // signs.
    if (lf.lfUnderline) {
        int y = baseline + m.underlinePos;
        cv.fillRect(RECT{x, y, x + width, y + m.lineThickness}, line, R2_COPYPEN);
    }
    if (lf.lfStrikeOut) {
        int y = baseline - m.strikeoutPos;
        cv.fillRect(RECT{x, y, x + width, y + m.lineThickness}, line, R2_COPYPEN);
    }
}

} // namespace w16::gdi

using namespace w16;
using namespace w16::gdi;

extern "C" {

HFONT CreateFont(int nHeight, int nWidth, int nEscapement, int nOrientation, int fnWeight, BYTE fbItalic,
                 BYTE fbUnderline, BYTE fbStrikeOut, BYTE fbCharSet, BYTE fbOutputPrecision, BYTE fbClipPrecision,
                 BYTE fbQuality, BYTE fbPitchAndFamily, LPCSTR lpszFace) {
    LOGFONT lf{nHeight,     nWidth,    nEscapement,       nOrientation,    fnWeight,  fbItalic,         fbUnderline,
               fbStrikeOut, fbCharSet, fbOutputPrecision, fbClipPrecision, fbQuality, fbPitchAndFamily, {}};
    // At most LF_FACESIZE - 1 bytes are copied, so the last byte keeps the zero from the
    // initialiser and a long name is cut but still terminated. A null name leaves it empty.
    if (lpszFace) std::strncpy(lf.lfFaceName, lpszFace, LF_FACESIZE - 1);
    return CreateFontIndirect(&lf);
}

HFONT CreateFontIndirect(const LOGFONT *lplf) {
    if (!lplf) return nullptr;
    return guarded<HFONT>(nullptr, [&] {
        LOGFONT lf = *lplf;
        // The caller's array may be filled to its last byte; ending the copy here keeps later
        // string reads inside it.
        lf.lfFaceName[LF_FACESIZE - 1] = 0;
        return addFont(lf);
    });
}

BOOL GetTextMetrics(HDC hdc, TEXTMETRIC *tm) {
    if (!tm) return FALSE;
    return withFont<BOOL>(hdc, FALSE, [&](DC &dc, RealFont &f) -> BOOL {
        const FontMetrics &m = f.metrics();
        const LOGFONT &lf = f.logical();
        *tm = TEXTMETRIC{};
        tm->tmHeight = m.height;
        tm->tmAscent = m.ascent;
        tm->tmDescent = m.descent;
        tm->tmInternalLeading = m.internalLeading;
        tm->tmExternalLeading = m.externalLeading;
        tm->tmAveCharWidth = m.aveCharWidth;
        tm->tmMaxCharWidth = m.maxCharWidth;
        tm->tmWeight = lf.lfWeight == FW_DONTCARE ? FW_NORMAL : lf.lfWeight;
        tm->tmItalic = lf.lfItalic;
        tm->tmUnderlined = lf.lfUnderline;
        tm->tmStruckOut = lf.lfStrikeOut;
        tm->tmFirstChar = 0x20;
        tm->tmLastChar = 0xFF;
        tm->tmDefaultChar = 0x1F;
        tm->tmBreakChar = 0x20;
        // The low bit set means variable pitch; 0x06 says an outline (TrueType) font.
        bool fixed = wantsFixedPitch(lf);
        BYTE family = lf.lfPitchAndFamily & 0xF0;
        // The pitch bit is inverted, so a fixed font reports 0 there. A variable font without a
        // family gives 1 | 0x06 | FF_SWISS = 0x27.
        tm->tmPitchAndFamily = BYTE((fixed ? 0 : 1) | 0x06 | (family ? family : FF_SWISS));
        tm->tmCharSet = lf.lfCharSet;
        tm->tmOverhang = 0;
        const PrinterPage *page = printerPageOf(dc);
        tm->tmDigitizedAspectX = page ? page->caps().dpiX : 96;
        tm->tmDigitizedAspectY = page ? page->caps().dpiY : 96;
        return TRUE;
    });
}

int GetTextFace(HDC hdc, int cb, LPSTR face) {
    if (!face || cb <= 0) return 0;
    return withFont<int>(hdc, 0, [&](DC &, RealFont &f) {
        const std::string &name = f.family();
        // cb includes the terminator but the result doesn't: "Arial" with cb 4 stores "Ari" and
        // returns 3.
        int n = std::min(int(name.size()), cb - 1);
        std::memcpy(face, name.data(), size_t(n));
        face[n] = 0;
        return n;
    });
}

BOOL GetCharWidth(HDC hdc, UINT first, UINT last, int *widths) {
    // The limit of 0xFF keeps the byte cast below from wrapping. The caller's array must hold last
    // - first + 1 entries.
    if (!widths || last < first || last > 0xFF) return FALSE;
    return withFont<BOOL>(hdc, FALSE, [&](DC &, RealFont &f) -> BOOL {
        for (UINT c = first; c <= last; ++c) widths[c - first] = f.advance(uint8_t(c));
        return TRUE;
    });
}

DWORD GetTextExtent(HDC hdc, LPCSTR s, int n) {
    if (!s && n > 0) return 0;
    return withFont<DWORD>(hdc, 0, [&](DC &, RealFont &f) -> DWORD {
        // An empty string has no width but still reports the font's height, so a result of 0 is
        // left for failure.
        int w = n > 0 ? f.textWidth(s, n) : 0;
        return DWORD(MAKELONG(w, f.metrics().height));
    });
}

BOOL TextOut(HDC hdc, int x, int y, LPCSTR s, int n) {
    if (!s && n > 0) return FALSE;
    return withFont<BOOL>(hdc, FALSE, [&](DC &dcr, RealFont &f) -> BOOL {
        DC *dc = &dcr;
        n = std::max(n, 0);
        x = limited(x), y = limited(y);
        UINT align = dc->state.textAlign;
        bool updateCP = align & TA_UPDATECP;
        if (updateCP) {
            x = dc->state.pos.x;
            y = dc->state.pos.y;
        }
        const FontMetrics &m = f.metrics();
        int width = f.textWidth(s, n);
        int left = x;
        // TA_CENTER includes the TA_RIGHT bit, so the whole value is compared, and before TA_RIGHT
        // is tested; TA_BASELINE and TA_BOTTOM overlap in the same way. Centred at x 100, a width
        // of 31 starts at 85.
        if ((align & TA_CENTER) == TA_CENTER) left = x - width / 2;
        else if (align & TA_RIGHT) left = x - width;
        int top = y;
        if ((align & TA_BASELINE) == TA_BASELINE) top = y - m.ascent;
        else if (align & TA_BOTTOM) top = y - m.height;
        // The current position moves past the text, except for centred text.
        if (updateCP && (align & TA_CENTER) != TA_CENTER) dc->state.pos.x = (align & TA_RIGHT) ? x - width : x + width;
        // The printer takes logical coordinates, while the canvas below needs its offset added.
        // The current position has already moved by now, so it advances even when no canvas can be
        // opened.
        if (printRun(*dc, f, left, top, s, n, nullptr)) return TRUE;
        Canvas cv;
        if (!openCanvas(hdc, cv)) return TRUE;
        drawRun(cv, f, left + cv.offset.x, top + cv.offset.y, s, n);
        cv.finish();
        return TRUE;
    });
}

} // extern "C"
