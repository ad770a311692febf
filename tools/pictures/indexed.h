// Palette pictures: quantising RGBA renders to 256 colours or to two, and
// writing them as PCX files.
#pragma once

#include "raster.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

using Colour = std::array<uint8_t, 3>;

// An 8-bit picture. With `masked` set, index `kKeyIndex` is used by
// transparent pixels only and index 0 is pure black, as the loader needs
// (transparent pixels become the black entry so that OR-drawing keeps the
// destination).
struct Indexed {
    static constexpr uint8_t kKeyIndex = 255;
    int width = 0;
    int height = 0;
    std::array<Colour, 256> palette{};
    std::vector<uint8_t> index;
    bool masked = false;

    uint8_t at(int x, int y) const { return index[size_t(y) * width + x]; }
    int coloursUsed() const;
};

// A two-colour picture: 1 is white, 0 is black, one byte a pixel.
struct Bilevel {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> white;
};

// Full-colour scene to 256 colours, dithered.
Indexed quantiseOpaque(const Rgba &image);

// Sprite sheet to 255 colours plus the transparent key, without dithering,
// so that equal RGBA pixels always get equal indices. A pixel is opaque
// when its alpha reaches half; its partial coverage is blended over `matte`.
Indexed quantiseMasked(const Rgba &image, const Colour &matte);

// Black ink on white paper; a pixel is ink when it is darker than half.
Bilevel threshold(const Rgba &image);

std::vector<uint8_t> encodePcx(const Indexed &picture);
std::vector<uint8_t> encodePcx(const Bilevel &picture);

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes);

// Back to RGBA for previews; transparent pixels get alpha 0.
Rgba toRgba(const Indexed &picture);
Rgba toRgba(const Bilevel &picture);

} // namespace pictures
