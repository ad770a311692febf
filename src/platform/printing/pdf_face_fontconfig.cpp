// On the desktop cairo finds the file's face through fontconfig.
#include <cairo-ft.h>
#include <fontconfig/fontconfig.h>

#include "printing/pdf_face.h"

namespace w16::printing {

cairo_font_face_t *newCairoFace(const std::string &file, int index) {
    FcPattern *pattern = FcPatternCreate();
    if (!pattern) return nullptr;
    FcPatternAddString(pattern, FC_FILE, reinterpret_cast<const FcChar8 *>(file.c_str()));
    FcPatternAddInteger(pattern, FC_INDEX, index);
    cairo_font_face_t *face = cairo_ft_font_face_create_for_pattern(pattern);
    FcPatternDestroy(pattern);
    return face;
}

} // namespace w16::printing
