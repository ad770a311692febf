// The faces packed with the program, where there is no fontconfig: the
// files fontconfig chooses on the desktop for the same family and style, at
// the same places (the page fetches them there on first use).
#include <strings.h>

#include <cstring>

#include "gdi/font_match.h"
#include "kernel/storage.h"

namespace w16::gdi {

namespace {

struct Face {
    const char *family;   // as asked for
    const char *reported; // as fontconfig names it
    const char *folder;
    const char *files[4]; // regular, bold, italic, bold italic
};

constexpr char kDejaVu[] = "/usr/share/fonts/truetype/dejavu/";

const Face kFaces[] = {
    {"DejaVu Sans",
     "DejaVu Sans",
     kDejaVu,
     {"DejaVuSans.ttf", "DejaVuSans-Bold.ttf", "DejaVuSans-Oblique.ttf", "DejaVuSans-BoldOblique.ttf"}},
    {"DejaVu Sans Condensed",
     "DejaVu Sans",
     kDejaVu,
     {"DejaVuSansCondensed.ttf", "DejaVuSansCondensed-Bold.ttf", "DejaVuSansCondensed-Oblique.ttf",
      "DejaVuSansCondensed-BoldOblique.ttf"}},
    {"DejaVu Sans Mono",
     "DejaVu Sans Mono",
     kDejaVu,
     {"DejaVuSansMono.ttf", "DejaVuSansMono-Bold.ttf", "DejaVuSansMono-Oblique.ttf", "DejaVuSansMono-BoldOblique.ttf"}},
    {"Andika",
     "Andika",
     "/usr/share/fonts/truetype/andika/",
     {"Andika-Regular.ttf", "Andika-Bold.ttf", "Andika-Italic.ttf", "Andika-BoldItalic.ttf"}},
};

} // namespace

// A family not packed is drawn in the first, as fontconfig falls back to it.
bool matchFont(const std::string &family, bool bold, bool italic, bool fixed, FontMatch &out) {
    const Face *face = fixed ? &kFaces[2] : &kFaces[0];
    for (const Face &f : kFaces)
        if (::strcasecmp(f.family, family.c_str()) == 0) face = &f;
    out.file = std::string(face->folder) + face->files[(bold ? 1 : 0) + (italic ? 2 : 0)];
    out.index = 0;
    out.family = face->reported;
    out.embolden = false;
    kernel::fetchOnFirstUse(out.file);
    return true;
}

} // namespace w16::gdi
