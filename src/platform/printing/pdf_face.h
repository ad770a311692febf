// The cairo face of a font file's face, for the text of a PDF job: made
// through fontconfig on the desktop, from FreeType alone in the browser.
#pragma once

#include <cairo.h>

#include <string>

namespace w16::printing {

// A new face, or null when the file cannot be read.
cairo_font_face_t *newCairoFace(const std::string &file, int index);

} // namespace w16::printing
