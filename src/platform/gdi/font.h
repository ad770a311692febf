// Realised fonts: a logical font mapped to a FreeType face at a pixel size,
// with metrics as the old platform reported them and a cache of glyphs.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "win16.h"

namespace w16::gdi {

struct FontMetrics {
    int height = 0; // ascent + descent
    int ascent = 0;
    int descent = 0;
    int internalLeading = 0;
    int externalLeading = 0;
    int aveCharWidth = 0;
    int maxCharWidth = 0;
    int underlinePos = 0;  // pixels below the baseline
    int lineThickness = 1; // underline and strike-out
    int strikeoutPos = 0;  // pixels above the baseline
};

// One character's coverage bitmap (0 to 255), placed relative to the pen
// position on the baseline.
struct Glyph {
    int advance = 0;
    int left = 0; // from the pen position to the bitmap's left edge
    int top = 0;  // from the baseline up to the bitmap's top row
    int width = 0, rows = 0;
    std::vector<uint8_t> coverage;
};

class RealFont {
public:
    struct Impl;
    explicit RealFont(std::unique_ptr<Impl> impl);
    ~RealFont();

    const FontMetrics &metrics() const { return metrics_; }
    const LOGFONT &logical() const { return logical_; }
    const std::string &family() const { return family_; }
    // Where the face comes from and how it is set, for drawing it elsewhere.
    const std::string &file() const { return file_; }
    int faceIndex() const { return faceIndex_; }
    bool emboldened() const { return emboldened_; }
    double emPixels() const { return emPixels_; }
    int advance(uint8_t ch);
    // The face's glyph for a Windows-1252 character.
    unsigned glyphIndex(uint8_t ch) const;
    const Glyph &glyph(uint8_t ch);
    int textWidth(const char *s, int n);

private:
    friend RealFont *realizeFont(const LOGFONT &lf);
    std::unique_ptr<Impl> impl_;
    LOGFONT logical_{};
    std::string family_;
    std::string file_;
    int faceIndex_ = 0;
    bool emboldened_ = false;
    double emPixels_ = 0;
    FontMetrics metrics_;
    std::array<std::unique_ptr<Glyph>, 256> glyphs_;
};

// The font for a logical font, made once and kept; null when no face exists.
RealFont *realizeFont(const LOGFONT &lf);
// The face that stands in for every face the program names.
std::string substituteFamily();
// Whether a logical font asks for a fixed-pitch face.
bool wantsFixedPitch(const LOGFONT &lf);
// The character a Windows-1252 byte stands for.
uint32_t unicodeOf1252(uint8_t ch);
// Windows-1252 text as UTF-8.
std::string utf8Of1252(const char *s, size_t n);

} // namespace w16::gdi
