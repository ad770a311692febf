/*
 * Works out where the parts of a vertical scroll bar lie, which part a point hits, and how the bar
 * is drawn. Everything is computed afresh from rect, pos and maxPos, so a change to those fields
 * shows at the next call. thumbRect turns a position into pixels and posForThumbTop turns pixels
 * back, so both must use the same track and travel.
 */
#include "user/scrollbar.h"

#include <algorithm>

#include "user/colors.h"
#include "user/dialog_internal.h"
#include "user/window_internal.h"

namespace w16::user {
namespace {

// In a bar shorter than two full arrow boxes each gets half: a height of 20 gives 10 and 10, so
// they never overlap.
int arrowHeight(const RECT &bar) { return std::min(kScrollBarWidth, (bar.bottom - bar.top) / 2); }

// A small black triangle pointing up or down, centred in r.
void drawArrow(HDC hdc, const RECT &r, bool up, COLORREF color) {
    int cx = (r.left + r.right) / 2, cy = (r.top + r.bottom) / 2;
    for (int row = 0; row < 4; ++row) {
        // The rows are 2 * half + 1 pixels wide: 1, 3, 5, 7 going down for an up arrow, and the
        // reverse for a down arrow.
        int half = up ? row : 3 - row;
        fillSolid(hdc, RECT{cx - half - 1, cy - 2 + row, cx + half, cy - 1 + row}, color);
    }
}

} // namespace

RECT VScrollBar::thumbRect() const {
    int arrow = arrowHeight(rect);
    int trackTop = rect.top + arrow, trackBottom = rect.bottom - arrow;
    int thumb = std::min(kScrollBarWidth, trackBottom - trackTop);
    int travel = trackBottom - trackTop - thumb;
    // For a bar from 0 to 100 the track is 16 to 84, the thumb 16 and the travel 52, so position 5
    // of 10 puts the top at 16 + 26 = 42. With maxPos 0 the thumb rests at the top, which also
    // avoids a division by zero.
    int top = trackTop + (maxPos > 0 ? travel * std::clamp(pos, 0, maxPos) / maxPos : 0);
    return RECT{rect.left + 1, top, rect.right, top + thumb};
}

VScrollBar::Part VScrollBar::partAt(POINT p) const {
    if (!PtInRect(&rect, p)) return None;
    int arrow = arrowHeight(rect);
    if (p.y < rect.top + arrow) return LineUp;
    if (p.y >= rect.bottom - arrow) return LineDown;
    RECT thumb = thumbRect();
    if (p.y < thumb.top) return PageUp;
    if (p.y >= thumb.bottom) return PageDown;
    return Thumb;
}

int VScrollBar::posForThumbTop(int y) const {
    int arrow = arrowHeight(rect);
    int trackTop = rect.top + arrow, trackBottom = rect.bottom - arrow;
    int thumb = std::min(kScrollBarWidth, trackBottom - trackTop);
    int travel = trackBottom - trackTop - thumb;
    if (travel <= 0 || maxPos <= 0) return 0;
    // Adding half the travel rounds to the nearest position. In that same bar y = 42 gives (260 +
    // 26) / 52 = 5, and a y beyond the track is clamped to an end.
    return std::clamp(((y - trackTop) * maxPos + travel / 2) / travel, 0, maxPos);
}

void VScrollBar::draw(HDC hdc, bool enabled) const {
    int arrow = arrowHeight(rect);
    fillSolid(hdc, rect, color::kFace);
    fillSolid(hdc, RECT{rect.left, rect.top, rect.left + 1, rect.bottom}, color::kBlack);
    RECT up{rect.left + 1, rect.top, rect.right, rect.top + arrow};
    RECT down{rect.left + 1, rect.bottom - arrow, rect.right, rect.bottom};
    drawBevel(hdc, RECT{up.left, up.top, up.right, up.bottom - 1}, false);
    fillSolid(hdc, RECT{up.left, up.bottom - 1, up.right, up.bottom}, color::kBlack);
    drawBevel(hdc, RECT{down.left, down.top + 1, down.right, down.bottom}, false);
    fillSolid(hdc, RECT{down.left, down.top, down.right, down.top + 1}, color::kBlack);
    COLORREF ink = enabled && maxPos > 0 ? color::kBlack : color::kGrayText;
    drawArrow(hdc, up, true, ink);
    drawArrow(hdc, down, false, ink);
    if (!enabled || maxPos <= 0) return;
    RECT thumb = thumbRect();
    frameSolid(hdc, RECT{thumb.left - 1, thumb.top - 1, thumb.right, thumb.bottom + 1}, color::kBlack);
    drawBevel(hdc, thumb, false);
}

} // namespace w16::user
