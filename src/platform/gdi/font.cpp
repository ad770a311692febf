// Fonts through FreeType: the substitute face, sizes and
// metrics as the old platform computed them for outline fonts, glyphs.
#include "gdi/font.h"

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_TRUETYPE_TABLES_H
#include FT_OUTLINE_H

#include <strings.h>
#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>

#include "core/bridge.h"
#include "gdi/font_match.h"

namespace w16::gdi {

struct RealFont::Impl {
    FT_Face face = nullptr;
    bool embolden = false;
    ~Impl() {
        if (face) FT_Done_Face(face);
    }
};

namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library l = nullptr;
        if (FT_Init_FreeType(&l) != 0) l = nullptr;
        return l;
    }();
    return lib;
}

int scaled(long units, double scale) { return int(std::lround(units * scale)); }

// Metrics as the old platform reported them for an outline font: the cell
// runs from the Windows ascent to the Windows descent; what lies above the
// em is internal leading; extra line gap is external leading.
FontMetrics measure(FT_Face face, double emPixels) {
    FontMetrics m;
    double scale = emPixels / face->units_per_EM;
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    const TT_HoriHeader *hhea = static_cast<const TT_HoriHeader *>(FT_Get_Sfnt_Table(face, FT_SFNT_HHEA));
    long asc = face->ascender, desc = -face->descender, gap = 0;
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent)) {
        asc = os2->usWinAscent;
        desc = os2->usWinDescent;
    }
    if (hhea) gap = std::max(0L, long(hhea->Line_Gap) - ((asc + desc) - (hhea->Ascender - hhea->Descender)));
    m.ascent = scaled(asc, scale);
    m.descent = scaled(desc, scale);
    m.height = m.ascent + m.descent;
    m.internalLeading = std::max(0, m.height - int(std::lround(emPixels)));
    m.externalLeading = scaled(gap, scale);
    m.aveCharWidth = os2 && os2->xAvgCharWidth > 0 ? scaled(os2->xAvgCharWidth, scale) : 0;
    m.maxCharWidth = scaled(face->max_advance_width, scale);
    m.underlinePos = std::max(1, scaled(-face->underline_position, scale));
    m.lineThickness = std::max(1, scaled(face->underline_thickness, scale));
    m.strikeoutPos = os2 && os2->yStrikeoutPosition > 0 ? scaled(os2->yStrikeoutPosition, scale) : m.ascent / 3;
    return m;
}

// The em size in pixels: a negative height is the character height (the
// em), a positive one the whole cell.
double emFor(FT_Face face, int lfHeight) {
    if (lfHeight < 0) return -lfHeight;
    int cell = lfHeight == 0 ? 16 : lfHeight;
    const TT_OS2 *os2 = static_cast<const TT_OS2 *>(FT_Get_Sfnt_Table(face, FT_SFNT_OS2));
    long span = face->ascender - face->descender;
    if (os2 && os2->version != 0xFFFF && (os2->usWinAscent || os2->usWinDescent))
        span = long(os2->usWinAscent) + os2->usWinDescent;
    if (span <= 0) span = face->units_per_EM;
    return double(cell) * face->units_per_EM / double(span);
}

// Every face name maps to the one substitute, so the name is no part of the key.
using FontKey = std::tuple<int, int, int, int, int, int, int, int, std::string>;

FontKey keyOf(const LOGFONT &lf, const std::string &family) {
    return FontKey{lf.lfHeight,         lf.lfWeight, lf.lfItalic,  lf.lfUnderline, lf.lfStrikeOut,
                   lf.lfPitchAndFamily, lf.lfWidth,  lf.lfCharSet, family};
}

std::map<FontKey, std::unique_ptr<RealFont>> &fontCache() {
    static std::map<FontKey, std::unique_ptr<RealFont>> cache;
    return cache;
}

} // namespace

bool wantsFixedPitch(const LOGFONT &lf) {
    return (lf.lfPitchAndFamily & 3) == FIXED_PITCH || (lf.lfPitchAndFamily & 0xF0) == FF_MODERN;
}

uint32_t unicodeOf1252(uint8_t ch) {
    static const uint16_t k80[32] = {
        0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
        0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
        0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
    };
    return ch >= 0x80 && ch < 0xA0 ? k80[ch - 0x80] : ch;
}

std::string utf8Of1252(const char *s, size_t n) {
    std::string out;
    for (size_t i = 0; i < n; ++i) {
        uint32_t u = unicodeOf1252(static_cast<uint8_t>(s[i]));
        if (u < 0x80) {
            out.push_back(char(u));
        } else if (u < 0x800) {
            out.push_back(char(0xC0 | (u >> 6)));
            out.push_back(char(0x80 | (u & 0x3F)));
        } else {
            out.push_back(char(0xE0 | (u >> 12)));
            out.push_back(char(0x80 | ((u >> 6) & 0x3F)));
            out.push_back(char(0x80 | (u & 0x3F)));
        }
    }
    return out;
}

// DejaVu Sans gives the cell heights the screens are laid out for (16 pixels
// at a character height of 14). Andika, made for beginning readers, is a line
// and a half high at the same size and pushes the last menu item off the page,
// so it is there to be chosen (--font Andika), not the default.
std::string substituteFamily() {
    const std::string &chosen = options().fontFace;
    return chosen.empty() ? std::string("DejaVu Sans") : chosen;
}

RealFont::RealFont(std::unique_ptr<Impl> impl) : impl_(std::move(impl)) {}
RealFont::~RealFont() = default;

// The system font of dialogs, menus and message boxes. The old one was a bold
// face whose letters average half its 16-pixel cell across, and dialog
// templates are measured in it (8 by 16 pixels to 4 by 8 units). DejaVu Sans
// Bold averages 10 and makes every dialog a quarter wider than designed; the
// condensed cut averages 9, and is narrowed to the old average.
static bool isSystemFace(const LOGFONT &lf) { return !wantsFixedPitch(lf) && strcasecmp(lf.lfFaceName, "System") == 0; }

static std::string familyOf(const LOGFONT &lf) {
    if (wantsFixedPitch(lf)) return "DejaVu Sans Mono";
    if (isSystemFace(lf)) return "DejaVu Sans Condensed";
    return substituteFamily();
}

RealFont *realizeFont(const LOGFONT &lf) {
    bool fixed = wantsFixedPitch(lf);
    std::string family = familyOf(lf);
    FontKey key = keyOf(lf, family);
    auto &cache = fontCache();
    auto it = cache.find(key);
    if (it != cache.end()) return it->second.get();
    if (!library()) return nullptr;

    bool bold = lf.lfWeight >= FW_SEMIBOLD;
    FontMatch m;
    if (!matchFont(family, bold, lf.lfItalic != 0, fixed, m)) return nullptr;
    auto impl = std::make_unique<RealFont::Impl>();
    if (FT_New_Face(library(), m.file.c_str(), m.index, &impl->face) != 0) {
        impl->face = nullptr;
        return nullptr;
    }
    impl->embolden = m.embolden;
    FT_Face face = impl->face;
    double em = emFor(face, lf.lfHeight);
    if (FT_Set_Char_Size(face, 0, FT_F26Dot6(std::lround(em * 64)), 72, 72) != 0) return nullptr;

    auto font = std::make_unique<RealFont>(std::move(impl));
    font->logical_ = lf;
    font->family_ = m.family;
    font->file_ = m.file;
    font->faceIndex_ = m.index;
    font->emboldened_ = m.embolden;
    font->emPixels_ = em;
    font->metrics_ = measure(face, em);
    if (isSystemFace(lf)) {
        static const char kLetters[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz";
        double average = font->textWidth(kLetters, 52) / 52.0, wanted = font->metrics_.height / 2.0;
        if (average > wanted) {
            double narrow = wanted / average;
            FT_Set_Char_Size(face, FT_F26Dot6(std::lround(em * narrow * 64)), FT_F26Dot6(std::lround(em * 64)), 72, 72);
            for (auto &g : font->glyphs_) g.reset();
            font->metrics_.aveCharWidth = int(std::lround(font->metrics_.aveCharWidth * narrow));
            font->metrics_.maxCharWidth = int(std::lround(font->metrics_.maxCharWidth * narrow));
        }
    }
    if (font->metrics_.aveCharWidth == 0) font->metrics_.aveCharWidth = font->advance('x');
    RealFont *raw = font.get();
    cache.emplace(key, std::move(font));
    return raw;
}

const Glyph &RealFont::glyph(uint8_t ch) {
    std::unique_ptr<Glyph> &slot = glyphs_[ch];
    if (slot) return *slot;
    slot = std::make_unique<Glyph>();
    Glyph &g = *slot;
    FT_Face face = impl_->face;
    FT_UInt index = FT_Get_Char_Index(face, unicodeOf1252(ch));
    if (FT_Load_Glyph(face, index, FT_LOAD_DEFAULT | FT_LOAD_TARGET_LIGHT) != 0) return g;
    FT_GlyphSlot gs = face->glyph;
    if (impl_->embolden && gs->format == FT_GLYPH_FORMAT_OUTLINE) {
        FT_Pos strength = FT_MulFix(face->units_per_EM, face->size->metrics.y_scale) / 24;
        FT_Outline_Embolden(&gs->outline, strength);
        gs->advance.x += strength;
    }
    g.advance = int((gs->advance.x + 32) >> 6);
    if (FT_Render_Glyph(gs, FT_RENDER_MODE_NORMAL) != 0) return g;
    const FT_Bitmap &bm = gs->bitmap;
    g.left = gs->bitmap_left;
    g.top = gs->bitmap_top;
    g.width = int(bm.width);
    g.rows = int(bm.rows);
    g.coverage.resize(size_t(g.width) * g.rows);
    for (int y = 0; y < g.rows; ++y) {
        const uint8_t *src = bm.buffer + ptrdiff_t(y) * bm.pitch;
        if (bm.pixel_mode == FT_PIXEL_MODE_MONO) {
            for (int x = 0; x < g.width; ++x)
                g.coverage[size_t(y) * g.width + x] = (src[x >> 3] >> (7 - (x & 7))) & 1 ? 255 : 0;
        } else {
            std::memcpy(&g.coverage[size_t(y) * g.width], src, size_t(g.width));
        }
    }
    return g;
}

int RealFont::advance(uint8_t ch) { return glyph(ch).advance; }

unsigned RealFont::glyphIndex(uint8_t ch) const { return FT_Get_Char_Index(impl_->face, unicodeOf1252(ch)); }

int RealFont::textWidth(const char *s, int n) {
    int w = 0;
    for (int i = 0; i < n; ++i) w += advance(static_cast<uint8_t>(s[i]));
    return w;
}

} // namespace w16::gdi
