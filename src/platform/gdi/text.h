// Drawing a run of text, shared by TextOut and DrawText.
#pragma once

#include "gdi/font.h"
#include "gdi/gdi_internal.h"

namespace w16::gdi {

// Draws n Windows-1252 bytes with their cell's top-left corner at surface
// position (x, top), in the context's text colour, over an opaque background
// when the context asks for one. Underlines character `underlined` (-1: none).
void drawRun(Canvas &cv, RealFont &font, int x, int top, const char *s, int n, int underlined = -1);

// The same run on a printer context, in logical coordinates, cut to clip
// when given; false for any other context.
bool printRun(const DC &dc, RealFont &font, int x, int top, const char *s, int n, const RECT *clip);

// The font selected into a context (the system font when none is).
RealFont *fontOf(const DC &dc);

} // namespace w16::gdi
