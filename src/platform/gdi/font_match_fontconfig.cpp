/*
 * Asks fontconfig for the face nearest a family, weight, slant and pitch and copies the answer
 * into the caller's FontMatch. The nearest face can belong to another family or be lighter than
 * requested, so the family and the need for emboldening are read back from the match, not from the
 * request.
 */
#include <fontconfig/fontconfig.h>

#include "gdi/font_match.h"

namespace w16::gdi {

namespace {

bool fontconfigReady() {
    static bool ready = FcInit() == FcTrue;
    return ready;
}

} // namespace

bool matchFont(const std::string &family, bool bold, bool italic, bool fixed, FontMatch &out) {
    if (!fontconfigReady()) return false;
    FcPattern *pat = FcPatternCreate();
    if (!pat) return false;
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8 *>(family.c_str()));
    FcPatternAddInteger(pat, FC_WEIGHT, bold ? FC_WEIGHT_BOLD : FC_WEIGHT_REGULAR);
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    if (fixed) FcPatternAddInteger(pat, FC_SPACING, FC_MONO);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    // Both substitutions come before FcFontMatch, which expects the configuration's rules and the
    // defaults to be filled in already.
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult result;
    FcPattern *found = FcFontMatch(nullptr, pat, &result);
    FcPatternDestroy(pat);
    if (!found) return false;
    FcChar8 *file = nullptr, *fam = nullptr;
    int index = 0;
    FcBool emb = FcFalse;
    bool ok = FcPatternGetString(found, FC_FILE, 0, &file) == FcResultMatch;
    if (ok) {
        // The string belongs to found, so it is copied before found is destroyed.
        out.file = reinterpret_cast<const char *>(file);
        FcPatternGetInteger(found, FC_INDEX, 0, &index);
        out.index = index;
        if (FcPatternGetString(found, FC_FAMILY, 0, &fam) == FcResultMatch)
            out.family = reinterpret_cast<const char *>(fam);
        int weight = 0;
        FcPatternGetInteger(found, FC_WEIGHT, 0, &weight);
        FcPatternGetBool(found, FC_EMBOLDEN, 0, &emb);
        out.embolden = bold && (emb == FcTrue || weight < FC_WEIGHT_DEMIBOLD);
    }
    FcPatternDestroy(found);
    return ok;
}

} // namespace w16::gdi
