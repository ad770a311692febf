// Where there is no fontconfig: the file opened by FreeType, the FreeType
// face kept as long as the cairo face that draws with it.
#include <cairo-ft.h>
#include <ft2build.h>
#include FT_FREETYPE_H

#include "printing/pdf_face.h"

namespace w16::printing {
namespace {

FT_Library library() {
    static FT_Library lib = [] {
        FT_Library made = nullptr;
        return FT_Init_FreeType(&made) == 0 ? made : nullptr;
    }();
    return lib;
}

const cairo_user_data_key_t kFtFaceKey{};

} // namespace

cairo_font_face_t *newCairoFace(const std::string &file, int index) {
    FT_Face ft = nullptr;
    if (!library() || FT_New_Face(library(), file.c_str(), index, &ft) != 0) return nullptr;
    cairo_font_face_t *face = cairo_ft_font_face_create_for_ft_face(ft, 0);
    auto done = [](void *f) { FT_Done_Face(static_cast<FT_Face>(f)); };
    if (cairo_font_face_set_user_data(face, &kFtFaceKey, ft, done) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        FT_Done_Face(ft);
        return nullptr;
    }
    return face;
}

} // namespace w16::printing
