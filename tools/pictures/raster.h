// RGBA images rendered from SVG, and the few pixel operations the
// picture builder needs on them.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace pictures {

// Straight (not premultiplied) RGBA, 4 bytes a pixel, top row first.
struct Rgba {
    int width = 0;
    int height = 0;
    std::vector<uint8_t> px;

    Rgba() = default;
    Rgba(int w, int h) : width(w), height(h), px(size_t(w) * h * 4, 0) {}
    uint8_t *at(int x, int y) { return &px[(size_t(y) * width + x) * 4]; }
    const uint8_t *at(int x, int y) const { return &px[(size_t(y) * width + x) * 4]; }
};

// Where the document's own size lands on the canvas, in canvas pixels.
struct Viewport {
    double x = 0, y = 0, width = 0, height = 0;
};

// Renders SVG text onto a transparent canvas. `css` is a user style sheet
// applied over the document (rules marked !important win over the file's
// own styles), which is how variants and colourings are chosen.
// Throws std::runtime_error when the SVG does not parse or render.
Rgba renderSvg(const std::string &svgText, const std::string &css, int width, int height, const Viewport &viewport);

// The same with the document filling the whole canvas.
Rgba renderSvg(const std::string &svgText, const std::string &css, int width, int height);

// The box of the element with this id, in document units, or nothing when
// the document has no such element.
bool elementBox(const std::string &svgText, const std::string &id, Viewport &box);

std::string readTextFile(const std::string &path);

// Replaces every occurrence of each `from` with its `to`.
std::string replaceAll(std::string text, const std::vector<std::pair<std::string, std::string>> &swaps);

Rgba crop(const Rgba &src, int x, int y, int w, int h);
void paste(Rgba &dst, const Rgba &src, int x, int y);
// Draws src over dst with alpha blending.
void composite(Rgba &dst, const Rgba &src, int x, int y);
// Averages each square of factor by factor pixels into one.
Rgba shrunk(const Rgba &src, int factor);
// Turns every pixel to grey and moves it toward `toward` by `amount` (0 to 1).
Rgba dimmed(const Rgba &src, uint8_t toward, double amount);

} // namespace pictures
