// Finding the font file for a family, weight, slant and pitch: fontconfig on
// the desktop, a table of the packed faces in the browser.
#pragma once

#include <string>

namespace w16::gdi {

struct FontMatch {
    std::string file;
    int index = 0;
    std::string family;
    bool embolden = false;
};

bool matchFont(const std::string &family, bool bold, bool italic, bool fixed, FontMatch &out);

} // namespace w16::gdi
