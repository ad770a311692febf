#include "core/fit.h"

#include <algorithm>
#include <cmath>

#include "core/screen.h"

namespace w16 {
namespace {

constexpr long kW = screen::kWidth, kH = screen::kHeight;

// n * num / den to the nearest whole number, at least 1.
int scaled(long n, long num, long den) { return static_cast<int>(std::max(1L, (2 * n * num + den) / (2 * den))); }

// Along one axis: the device pixel of a screen coordinate's block middle, and back.
int toView(int s, int origin, int size, long screenSize) {
    return origin + static_cast<int>((2L * s + 1) * size / (2 * screenSize));
}
int toScreen(int d, int origin, int size, long screenSize) {
    long s = static_cast<long>(std::floor((d - origin + 0.5) * static_cast<double>(screenSize) / size));
    return static_cast<int>(std::clamp(s, 0L, screenSize - 1));
}

} // namespace

POINT deviceSize(double width, double height, double ratio) {
    return POINT{static_cast<LONG>(std::max(1L, std::lround(width * ratio))),
                 static_cast<LONG>(std::max(1L, std::lround(height * ratio)))};
}

Fit fitScreen(int viewWidth, int viewHeight, ScaleMode mode) {
    long w = std::max(1, viewWidth), h = std::max(1, viewHeight);
    int pw, ph;
    if (mode == ScaleMode::Whole) {
        long k = std::max(1L, std::min(w / kW, h / kH));
        pw = static_cast<int>(kW * k);
        ph = static_cast<int>(kH * k);
    } else if (w * kH <= h * kW) { // the width is what limits
        pw = static_cast<int>(w);
        ph = scaled(w, kH, kW);
    } else {
        pw = scaled(h, kW, kH);
        ph = static_cast<int>(h);
    }
    Fit fit;
    fit.viewWidth = static_cast<int>(w);
    fit.viewHeight = static_cast<int>(h);
    // a picture larger than the view (whole pixels in a small view) keeps its top left
    int left = static_cast<int>(std::max(0L, (w - pw) / 2)), top = static_cast<int>(std::max(0L, (h - ph) / 2));
    fit.picture = RECT{left, top, left + pw, top + ph};
    return fit;
}

POINT viewToScreen(const Fit &fit, int x, int y) {
    const RECT &p = fit.picture;
    return POINT{toScreen(x, p.left, p.right - p.left, kW), toScreen(y, p.top, p.bottom - p.top, kH)};
}

POINT screenToView(const Fit &fit, int x, int y) {
    const RECT &p = fit.picture;
    return POINT{toView(x, p.left, p.right - p.left, kW), toView(y, p.top, p.bottom - p.top, kH)};
}

} // namespace w16
