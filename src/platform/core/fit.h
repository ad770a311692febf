// Where a host shows the 640 by 480 screen in a view of any size: the
// picture's rectangle, aspect kept and centred, and input mapped through it.
// Every size here is in device pixels unless it says otherwise.
#pragma once

#include "win16.h"

namespace w16 {

enum class ScaleMode {
    Fit,   // the largest factor, whole or not, that fits the view
    Whole, // the largest whole factor that fits, at least 1
};

struct Fit {
    int viewWidth = 0, viewHeight = 0; // the view in device pixels
    RECT picture{0, 0, 0, 0};          // where the screen shows in it
};

// A view of width by height points (CSS pixels, window points) at ratio
// device pixels a point, in whole device pixels.
POINT deviceSize(double width, double height, double ratio);

Fit fitScreen(int viewWidth, int viewHeight, ScaleMode mode);

// The screen pixel under a device pixel of the view; a point outside the
// picture goes to its nearest edge.
POINT viewToScreen(const Fit &fit, int x, int y);
// The device pixel at the middle of the block a screen pixel is shown as.
POINT screenToView(const Fit &fit, int x, int y);

} // namespace w16
