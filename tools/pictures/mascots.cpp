/*
 * Draws the mascot siblings by switching style sheets over one SVG text, and cuts the parts that
 * change out of those renders to fill each sheet. The table in mascots() gives, for every
 * animation frame, the variant to draw, the part's place in the figure and its place on the sheet.
 * mascotCss and variantCss build the style sheet that renderMascot turns into pixels.
 * buildMascotSheet makes two passes: it first renders, checks and places the parts, then quantises
 * the sheet and composes the frames back from it, so that they show the reduced colours.
 */
#include "mascots.h"

#include <algorithm>
#include <cstdlib>
#include <map>
#include <sstream>
#include <stdexcept>

namespace pictures {

namespace {

struct Scheme {
    const char *css; // fills and outline of this sibling
    Colour line;     // its outline colour: partly covered edge pixels blend into it
};

// Red has no rules of its own, so the document's own colours stand. For the others the outline
// colour is written twice, as the .line stroke and as the Colour, and both must be changed
// together: #1d4a2a goes with {0x1d, 0x4a, 0x2a}. A colour missing from the table makes at() throw
// std::out_of_range.
Scheme schemeOf(const std::string &colour) {
    static const std::map<std::string, Scheme> schemes = {
        {"red", {"", {0x4a, 0x1e, 0x2c}}},
        {"green",
         {".skin{fill:#4cc35a!important}.skin2{fill:#35a046!important}.belly{fill:#f4fac8!important}"
          ".spike{fill:#ff9f1c!important}.line{stroke:#1d4a2a!important}.cheek{fill:#ff9fb0!important}"
          ".ink{fill:#1b2a22!important}",
          {0x1d, 0x4a, 0x2a}}},
        {"yellow",
         {".skin{fill:#ffd23f!important}.skin2{fill:#f0b020!important}.belly{fill:#fff8e1!important}"
          ".spike{fill:#ff6f59!important}.line{stroke:#6b4210!important}.cheek{fill:#ff9c8a!important}"
          ".ink{fill:#3a240a!important}",
          {0x6b, 0x42, 0x10}}},
        {"blue",
         {".skin{fill:#3fa7f5!important}.skin2{fill:#2b86d6!important}.belly{fill:#e0f4ff!important}"
          ".spike{fill:#ffd23f!important}.line{stroke:#163a6b!important}.cheek{fill:#ff9fc0!important}"
          ".ink{fill:#12284a!important}",
          {0x16, 0x3a, 0x6b}}},
    };
    return schemes.at(colour);
}

// The right and bottom edges are exclusive: a box with x 0 and w 10 contains 9 but not 10, and
// boxes that merely touch do not overlap.
struct Box {
    int x, y, w, h;
    bool contains(int px, int py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    bool overlaps(const Box &o) const { return x < o.x + o.w && o.x < x + w && y < o.y + o.h && o.y < y + h; }
};

// Renders of the same shapes can differ by a rounding step where other
// shapes of the path differ; only a change that shows counts.
bool looksSame(const Rgba &a, const Rgba &b, int x, int y) {
    const uint8_t *p = a.at(x, y);
    const uint8_t *q = b.at(x, y);
    if (std::abs(p[3] - q[3]) > 8) return false;
    // Colours are weighted by alpha before they are compared, so a difference in a nearly
    // transparent pixel hardly counts. At alpha 10 a difference of 200 gives 2000, under the limit
    // of 2040, and looks the same; at alpha 255 a difference of 9 gives 2295 and counts as a
    // change.
    for (int c = 0; c < 3; ++c)
        if (std::abs(p[c] * p[3] - q[c] * q[3]) > 8 * 255) return false;
    return true;
}

} // namespace

// Rows follow the field order of Mascot, Sequence and PartFrame. The size of count equals the
// number of frames in each row; buildMascotSheet walks the frames and does not read count, so a
// mismatch would pass unnoticed there. Frames may share a sheet position only if they cut
// identical pixels at the same size, as the first and last frames of greenEye do at 150,0.
// Otherwise parts must keep clear of each other and of the figure cell.
const std::vector<Mascot> &mascots() {
    // Frames as (destX, destY, srcX, srcY, variant). Every sequence starts
    // (n < 0) or ends (n > 0) on the resting pose, so the mascot always
    // comes back to rest between movements.
    // clang-format off
    static const std::vector<Mascot> all = {
        {"REDREXO.PCX", "red", "REXO1.PCX", 90, 120,
         {
             {"redEye", 2, 100, 18, 11, {{35, 17, 150, 50, "eyel:closed eyer:closed"}, {35, 17, 200, 50, ""}}},
             {"redMouth", -4, 10, 28, 15,
              {{37, 32, 150, 0, ""}, {37, 32, 200, 0, "mouth:1"}, {37, 32, 250, 0, "mouth:2"},
               {37, 32, 300, 0, "mouth:3"}}},
             {"redHand", -5, 100, 38, 38,
              {{53, 35, 150, 100, ""}, {53, 35, 200, 100, "armr:1"}, {53, 35, 250, 100, "armr:2"},
               {53, 35, 300, 100, "armr:3"}, {53, 35, 350, 100, "armr:4"}}},
         }},
        {"GRNREXO.PCX", "green", "REXO2.PCX", 100, 120,
         {
             {"greenEye", 3, 100, 21, 11,
              {{39, 17, 150, 0, ""}, {39, 17, 200, 0, "eyel:closed eyer:closed"}, {39, 17, 150, 0, ""}}},
             {"greenEye2", 3, 400, 21, 11,
              {{39, 17, 150, 0, ""}, {39, 17, 150, 25, "eyel:closed"}, {39, 17, 150, 0, ""}}},
             {"greenEye3", 3, 400, 21, 11,
              {{39, 17, 150, 0, ""}, {39, 17, 200, 25, "eyer:closed"}, {39, 17, 150, 0, ""}}},
             {"greenMouth", 3, 10, 12, 9, {{47, 48, 250, 0, ""}, {47, 48, 300, 0, "mouth:2"}, {47, 48, 250, 0, ""}}},
             {"greenTail", 3, 100, 21, 45,
              {{0, 25, 150, 100, ""}, {0, 25, 200, 100, "tail:2"}, {0, 25, 150, 100, ""}}},
             {"greenHand", -4, 100, 33, 45,
              {{59, 50, 150, 50, ""}, {59, 50, 200, 50, "armr:1"}, {59, 50, 250, 50, "armr:2"},
               {59, 50, 300, 50, "armr:3"}}},
         }},
        {"YELOREXO.PCX", "yellow", "REXO3.PCX", 120, 120,
         {
             {"yellowClose", 3, 100, 16, 10,
              {{65, 16, 180, 0, ""}, {65, 16, 240, 0, "eyel:closed eyer:closed"}, {65, 16, 180, 0, ""}}},
             {"yellowWink", 3, 250, 16, 10,
              {{65, 16, 180, 0, ""}, {65, 16, 210, 0, "eyer:closed"}, {65, 16, 180, 0, ""}}},
             {"yellowEyeTake", 3, 300, 16, 10,
              {{65, 16, 180, 0, ""}, {65, 16, 150, 0, "eyel:look eyer:look"}, {65, 16, 180, 0, ""}}},
             {"yellowMouth", -4, 10, 24, 14,
              {{60, 38, 150, 50, ""}, {60, 38, 180, 50, "mouth:1"}, {60, 38, 210, 50, "mouth:2"},
               {60, 38, 240, 50, "mouth:3"}}},
             {"yellowTail", 3, 100, 30, 38,
              {{0, 40, 150, 100, ""}, {0, 40, 200, 100, "tail:1"}, {0, 40, 150, 100, ""}}},
             {"yellowRHand", -2, 100, 40, 90, {{10, 8, 300, 0, ""}, {10, 8, 350, 0, "arml:1"}}},
             {"yellowLHand", -2, 100, 30, 40, {{86, 44, 250, 100, ""}, {86, 44, 300, 100, "armr:1"}}},
         }},
        {"BLUEREXO.PCX", "blue", "REXO4.PCX", 105, 130,
         {
             {"blueEyeTake", 3, 100, 25, 15,
              {{40, 15, 150, 0, ""}, {40, 15, 250, 0, "eyel:look eyer:look"}, {40, 15, 150, 0, ""}}},
             {"blueEye", 3, 100, 25, 15,
              {{40, 15, 150, 0, ""}, {40, 15, 200, 0, "eyel:closed eyer:closed"}, {40, 15, 150, 0, ""}}},
             {"blueMouth", -3, 10, 20, 20,
              {{40, 35, 150, 20, ""}, {40, 35, 200, 20, "mouth:1"}, {40, 35, 250, 20, "mouth:3"}}},
             {"blueTail", -3, 100, 20, 50,
              {{0, 40, 0, 150, ""}, {0, 40, 50, 150, "tail:2"}, {2, 40, 100, 150, "tail:1"}}},
             {"blueRHand", -2, 40, 40, 55, {{0, 25, 150, 50, ""}, {0, 25, 200, 50, "arml:1"}}},
             {"blueLHand", -2, 40, 35, 50, {{70, 20, 250, 50, ""}, {70, 20, 300, 50, "armr:1"}}},
             {"blueFoot", 3, 100, 40, 28,
              {{55, 95, 150, 150, ""}, {55, 95, 200, 150, "footr:1"}, {55, 95, 150, 150, ""}}},
         }},
    };
    // clang-format on
    return all;
}

// Each word hides the feature's resting drawing and shows the named state: "mouth:2" becomes
// .mouth-rest{display:none!important}.mouth-2{display:inline!important}. An empty variant yields
// an empty string, which leaves the resting figure. The SVG has to carry matching class names.
std::string variantCss(const std::string &variant) {
    std::istringstream words(variant);
    std::string word, css;
    while (words >> word) {
        auto colon = word.find(':');
        if (colon == std::string::npos) throw std::runtime_error("variant without state: " + word);
        std::string feature = word.substr(0, colon);
        css += "." + feature + "-rest{display:none!important}";
        css += "." + feature + "-" + word.substr(colon + 1) + "{display:inline!important}";
    }
    return css;
}

// Both display rules are !important, so the id selector wins over .layout by its higher
// specificity: all layouts are hidden and then this one is shown again.
std::string mascotCss(const Mascot &mascot) {
    return std::string(".layout{display:none!important}#rexo-") + mascot.colour + "{display:inline!important}" +
           schemeOf(mascot.colour).css;
}

// The line art rules have to come after mascotCss. They use the same class selectors, also
// !important, so the later rule wins; put first, they would lose to the sibling's colours.
std::string lineArtCss(const Mascot &mascot) {
    return mascotCss(mascot) +
           ".skin,.skin2,.belly,.spike,.nail,.white,.mouthin,.tongue{fill:#fff!important}"
           ".line{stroke:#000!important;opacity:1!important}.ink{fill:#000!important}.shine{fill:#fff!important}"
           ".cheek{display:none!important}";
}

// The canvas is the figure cell, but the viewport is the whole document, so the drawing keeps its
// scale and whatever lies beyond the cell is cut off. Red at scale 2 gives a 180 by 240 canvas
// under a 240 by 260 viewport. Sizes are rounded to the nearest pixel.
Rgba renderMascot(const Mascot &mascot, const std::string &svgText, const std::string &css, double scale) {
    int w = int(mascot.width * scale + 0.5), h = int(mascot.height * scale + 0.5);
    return renderSvg(svgText, css, w, h, Viewport{0, 0, kMascotDocWidth * scale, kMascotDocHeight * scale});
}

MascotSheet buildMascotSheet(const Mascot &mascot, const std::string &svgText) {
    const Scheme scheme = schemeOf(mascot.colour);
    const std::string baseCss = mascotCss(mascot);
    auto render = [&](const std::string &variant) {
        return renderMascot(mascot, svgText, baseCss + variantCss(variant), 1.0);
    };
    // The baseline that every variant is compared with, and the figure pasted into the top-left
    // cell.
    const Rgba rest = render("");

    // The sheet is just large enough for the figure and the furthest part. For blue the widest
    // reach is blueLHand at 300 + 35 = 335.
    int sheetW = mascot.width, sheetH = mascot.height;
    for (const Sequence &s : mascot.sequences)
        for (const PartFrame &f : s.frames) {
            sheetW = std::max(sheetW, f.srcX + s.partWidth);
            sheetH = std::max(sheetH, f.srcY + s.partHeight);
        }
    // Rounds an odd width up to the next even one: 335 becomes 336, and 336 stays.
    sheetW = (sheetW + 1) & ~1;
    Rgba sheetRgba(sheetW, sheetH);
    paste(sheetRgba, rest, 0, 0);

    // Each distinct variant string is rendered once and then reused. The key is the text itself,
    // so the same words in another order would be rendered again.
    std::map<std::string, Rgba> renders{{"", rest}};
    std::map<std::pair<int, int>, std::pair<Box, Rgba>> placed; // by sheet position
    // Starts with the figure cell, so the overlap test also keeps parts off the figure.
    std::vector<Box> cells{{0, 0, mascot.width, mascot.height}};
    std::ostringstream composition;
    composition << "figure " << mascot.width << "x" << mascot.height << " at 0,0 from rexo.svg #rexo-" << mascot.colour
                << ";";

    for (const Sequence &s : mascot.sequences) {
        composition << " " << s.name << ":";
        for (const PartFrame &f : s.frames) {
            auto it = renders.find(f.variant);
            if (it == renders.end()) it = renders.emplace(f.variant, render(f.variant)).first;
            const Rgba &drawn = it->second;
            const Box part{f.destX, f.destY, s.partWidth, s.partHeight};
            bool changed = false;
            // Here w and h hold the largest x and y, not a size. The box starts inside out, so the
            // first stray pixel sets all four: a change at 5,7 gives 5,7,5,7. A w of -1 afterwards
            // means that nothing changed outside.
            Box outside{rest.width, rest.height, -1, -1}; // corners of what changes outside the part
            for (int y = 0; y < rest.height; ++y)
                for (int x = 0; x < rest.width; ++x) {
                    if (looksSame(rest, drawn, x, y)) continue;
                    changed = true;
                    if (part.contains(x, y)) continue;
                    outside = {std::min(outside.x, x), std::min(outside.y, y), std::max(outside.w, x),
                               std::max(outside.h, y)};
                }
            // A frame shows the resting figure with just this rectangle replaced, so a change
            // beyond it would be lost from the animation. The message gives the corners by which
            // to enlarge or move the part.
            if (outside.w >= 0)
                throw std::runtime_error(std::string(mascot.file) + " " + s.name + " variant '" + f.variant +
                                         "' changes the figure outside its part, within " + std::to_string(outside.x) +
                                         "," + std::to_string(outside.y) + " to " + std::to_string(outside.w) + "," +
                                         std::to_string(outside.h));
            // Catches a feature name that the SVG does not use, since its rules then match
            // nothing. Resting frames are exempt because they are meant to equal the baseline.
            if (*f.variant && !changed)
                throw std::runtime_error(std::string(mascot.file) + " " + s.name + " variant '" + f.variant +
                                         "' changes nothing");

            Rgba piece = crop(drawn, f.destX, f.destY, s.partWidth, s.partHeight);
            const Box at{f.srcX, f.srcY, s.partWidth, s.partHeight};
            auto key = std::make_pair(f.srcX, f.srcY);
            auto done = placed.find(key);
            if (done != placed.end()) {
                // Reuse of a position needs equal pixels and equal size. The size is compared as
                // well because crops of different shape, such as 2 by 6 and 3 by 4, have pixel
                // buffers of the same length.
                if (done->second.second.px != piece.px || done->second.first.w != at.w || done->second.first.h != at.h)
                    throw std::runtime_error(std::string(mascot.file) + " " + s.name +
                                             ": two different parts at one place");
            } else {
                // Compared with all cells placed so far; a reused position never gets here, so a
                // part is not tested against itself.
                for (const Box &other : cells)
                    if (other.overlaps(at))
                        throw std::runtime_error(std::string(mascot.file) + " " + s.name + ": parts overlap");
                cells.push_back(at);
                placed.emplace(key, std::make_pair(at, piece));
                paste(sheetRgba, piece, f.srcX, f.srcY);
            }
            // Resting frames are written as "150,0=rest" and others with their variant, as in
            // "200,0=mouth:1".
            composition << " " << f.srcX << "," << f.srcY << (*f.variant ? "=" : "=rest") << f.variant;
        }
        composition << ";";
    }

    MascotSheet out;
    out.sheet = quantiseMasked(sheetRgba, scheme.line);
    out.composition = composition.str();

    // Each frame as the program draws it: figure, then the part (mask and
    // image) over it, clipped to the figure cell.
    const Rgba sheetView = toRgba(out.sheet);
    for (const Sequence &s : mascot.sequences) {
        std::vector<Rgba> frames;
        for (const PartFrame &f : s.frames) {
            Rgba frame = crop(sheetView, 0, 0, mascot.width, mascot.height);
            Rgba piece = crop(sheetView, f.srcX, f.srcY, s.partWidth, s.partHeight);
            // paste copies transparent pixels too, so a limb that has moved away is cleared from
            // the resting figure. composite would leave the old limb showing through.
            paste(frame, piece, f.destX, f.destY);
            frames.push_back(std::move(frame));
        }
        out.frames.push_back(std::move(frames));
    }
    return out;
}

} // namespace pictures
