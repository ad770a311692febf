// Draws the screen into its fitted picture, sharply: each screen pixel
// becomes a block of whole device pixels wherever the factor allows, and a
// device pixel on the seam between two blocks is their average by the area
// it covers of each; no pixel takes more than its neighbours.
#pragma once

#include <cstdint>
#include <vector>

#include "core/fit.h"

namespace w16 {

// How a device pixel's word holds its colour.
enum class PixelOrder {
    Xrgb, // 0x00RRGGBB, as the screen
    Rgba, // the bytes R, G, B, A in memory (a canvas's image data)
};

class SharpScaler {
public:
    explicit SharpScaler(const Fit &fit);
    const Fit &fit() const { return fit_; }
    // Draws the part of the picture that shows dirty (screen coordinates) of
    // screen into view (fit().viewWidth pixels a row); returns the part of
    // the view drawn, empty when none.
    RECT draw(const uint32_t *screen, const RECT &dirty, uint32_t *view, PixelOrder order) const;

private:
    // One axis: for each device pixel, the screen pixels it covers and their
    // weights; for each screen pixel, the device pixels it touches.
    struct Axis {
        Axis(int screenSize, int pictureSize);
        struct Taps {
            int first = 0, count = 0, weights = 0; // weights: an index into weight
        };
        std::vector<Taps> taps;
        std::vector<uint32_t> weight;          // in kOne parts, each device pixel's summing to kOne
        std::vector<int> touchFirst, touchEnd; // device pixels within the picture
    };
    Fit fit_;
    Axis x_, y_;
};

} // namespace w16
