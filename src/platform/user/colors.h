// The window manager's colours.
#pragma once

#include "win16.h"

namespace w16::user::color {

// Fixed colours for painting windows and controls, among them the face, shadow and grey text a
// push button is drawn with.
constexpr COLORREF kBlack = RGB(0, 0, 0);
constexpr COLORREF kWhite = RGB(255, 255, 255);
constexpr COLORREF kFace = RGB(192, 192, 192);
constexpr COLORREF kShadow = RGB(128, 128, 128);
constexpr COLORREF kActiveCaption = RGB(0, 0, 128);
constexpr COLORREF kHighlight = RGB(0, 0, 128);
constexpr COLORREF kGrayText = RGB(128, 128, 128);

} // namespace w16::user::color
