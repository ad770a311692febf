// A small strict reader of the PCX files of the picture folder, independent
// of the builder. It refuses what the program's loader could misread: a
// depth other than 8, 4 or 1, rows longer than its 768-byte buffer, a run
// that crosses the end of a row, a run of length 0, or a data byte that a
// loader could take for a run count.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace picture_tests {

using Rgb = std::array<uint8_t, 3>;

struct Pcx {
    int width = 0;
    int height = 0;
    int depth = 0;              // bits per pixel times planes: 8, 4 or 1
    std::vector<uint8_t> pixel; // one palette index a pixel, top row first
    std::vector<Rgb> palette;   // 256, 16 or 2 entries

    uint8_t at(int x, int y) const { return pixel[size_t(y) * width + x]; }
};

// Decodes `bytes`; on a fault returns false with the reason in `error`.
bool readPcx(const std::vector<uint8_t> &bytes, Pcx &out, std::string &error);

std::vector<uint8_t> readFileBytes(const std::string &path);

} // namespace picture_tests
