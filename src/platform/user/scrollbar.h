// A vertical scroll bar drawn by the control it scrolls: two arrow boxes, the
// track and the thumb.
#pragma once

#include "win16.h"

namespace w16::user {

constexpr int kScrollBarWidth = 16;

struct VScrollBar {
    RECT rect{}; // in the control's client coordinates
    int pos = 0;
    int maxPos = 0; // positions 0 to maxPos

    enum Part { None, LineUp, LineDown, PageUp, PageDown, Thumb };
    Part partAt(POINT p) const;
    RECT thumbRect() const;
    // The position that puts the thumb's top at y.
    int posForThumbTop(int y) const;
    void draw(HDC hdc, bool enabled) const;
};

} // namespace w16::user
