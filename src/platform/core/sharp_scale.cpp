#include "core/sharp_scale.h"

#include <algorithm>

#include "core/screen.h"

namespace w16 {
namespace {

constexpr uint32_t kOne = 1u << 12; // a weight of one on an axis; two axes make 1 << 24

uint32_t pack(uint32_t r, uint32_t g, uint32_t b, PixelOrder order) {
    return order == PixelOrder::Xrgb ? (r << 16) | (g << 8) | b : 0xFF000000u | (b << 16) | (g << 8) | r;
}

} // namespace

// A device pixel i of n covers [i * s, (i + 1) * s) of the screen's s pixels,
// measured in parts of 1 / n; screen pixel j covers [j * n, (j + 1) * n).
SharpScaler::Axis::Axis(int screenSize, int pictureSize) : touchFirst(screenSize), touchEnd(screenSize) {
    const long s = screenSize, n = std::max(1, pictureSize);
    taps.resize(static_cast<size_t>(n));
    for (long i = 0; i < n; ++i) {
        long from = i * s, to = (i + 1) * s;
        Taps &t = taps[static_cast<size_t>(i)];
        t.first = static_cast<int>(from / n);
        t.count = static_cast<int>((to - 1) / n) - t.first + 1;
        t.weights = static_cast<int>(weight.size());
        uint32_t given = 0;
        size_t largest = weight.size();
        for (long j = t.first; j < t.first + t.count; ++j) {
            long overlap = std::min(to, (j + 1) * n) - std::max(from, j * n);
            weight.push_back(static_cast<uint32_t>((overlap * kOne + s / 2) / s));
            given += weight.back();
            if (weight.back() > weight[largest]) largest = weight.size() - 1;
        }
        weight[largest] += kOne - given; // what rounding left over goes to the largest share
    }
    for (long j = 0; j < s; ++j) {
        touchFirst[static_cast<size_t>(j)] = static_cast<int>(j * n / s);
        touchEnd[static_cast<size_t>(j)] = static_cast<int>(((j + 1) * n + s - 1) / s);
    }
}

SharpScaler::SharpScaler(const Fit &fit)
    : fit_(fit),
      x_(screen::kWidth, fit.picture.right - fit.picture.left),
      y_(screen::kHeight, fit.picture.bottom - fit.picture.top) {}

RECT SharpScaler::draw(const uint32_t *screen, const RECT &dirty, uint32_t *view, PixelOrder order) const {
    RECT d = rectIntersect(dirty, RECT{0, 0, screen::kWidth, screen::kHeight});
    if (rectEmpty(d)) return RECT{0, 0, 0, 0};
    const RECT &p = fit_.picture;
    // the picture's part, then cut to the view (a whole-pixel picture may be larger)
    RECT part{p.left + x_.touchFirst[static_cast<size_t>(d.left)], p.top + y_.touchFirst[static_cast<size_t>(d.top)],
              p.left + x_.touchEnd[static_cast<size_t>(d.right - 1)],
              p.top + y_.touchEnd[static_cast<size_t>(d.bottom - 1)]};
    part = rectIntersect(part, RECT{0, 0, fit_.viewWidth, fit_.viewHeight});
    for (int vy = part.top; vy < part.bottom; ++vy) {
        const Axis::Taps &ty = y_.taps[static_cast<size_t>(vy - p.top)];
        uint32_t *out = view + static_cast<size_t>(vy) * static_cast<size_t>(fit_.viewWidth);
        for (int vx = part.left; vx < part.right; ++vx) {
            const Axis::Taps &tx = x_.taps[static_cast<size_t>(vx - p.left)];
            if (ty.count == 1 && tx.count == 1) { // inside a block: the screen pixel itself
                uint32_t c = screen[ty.first * screen::kWidth + tx.first];
                out[vx] = pack((c >> 16) & 0xFF, (c >> 8) & 0xFF, c & 0xFF, order);
                continue;
            }
            uint32_t r = 0, g = 0, b = 0; // at most 255 << 24 each
            for (int k = 0; k < ty.count; ++k) {
                const uint32_t *row = screen + (ty.first + k) * screen::kWidth + tx.first;
                uint32_t wy = y_.weight[static_cast<size_t>(ty.weights + k)];
                for (int j = 0; j < tx.count; ++j) {
                    uint32_t w = wy * x_.weight[static_cast<size_t>(tx.weights + j)], c = row[j];
                    r += w * ((c >> 16) & 0xFF);
                    g += w * ((c >> 8) & 0xFF);
                    b += w * (c & 0xFF);
                }
            }
            constexpr uint32_t half = kOne * kOne / 2;
            out[vx] = pack((r + half) >> 24, (g + half) >> 24, (b + half) >> 24, order);
        }
    }
    return part;
}

} // namespace w16
