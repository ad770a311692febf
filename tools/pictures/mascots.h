// The four mascot sheets: the resting figure in the top-left cell and,
// elsewhere on the sheet, every replacement part of every animation
// sequence, cut from renders of the same figure with one variant drawn.
#pragma once

#include "indexed.h"
#include "raster.h"

#include <string>
#include <vector>

namespace pictures {

struct PartFrame {
    int destX, destY; // where the part goes within the figure
    int srcX, srcY;   // where it lies on the sheet
    // Variant drawn in this frame: space-separated feature:state words
    // ("eyel:closed eyer:closed"); empty for the resting figure.
    const char *variant;
};

struct Sequence {
    const char *name;
    int count; // negative: played forwards, then backwards
    int delay;
    int partWidth, partHeight;
    std::vector<PartFrame> frames;
};

struct Mascot {
    const char *file;     // the sheet, e.g. "REDREXO.PCX"
    const char *colour;   // "red", "green", "yellow", "blue"
    const char *coloring; // the colouring picture of this mascot
    int width, height;    // the figure cell
    std::vector<Sequence> sequences;
};

const std::vector<Mascot> &mascots();

// Style sheet that shows one variant of the figure ("" for the rest).
std::string variantCss(const std::string &variant);
// Style sheet that selects the mascot's layout and colours.
std::string mascotCss(const Mascot &mascot);
// The same mascot as black line art on white, for colouring.
std::string lineArtCss(const Mascot &mascot);

// Size of the mascot document in pixels; every layout starts at its origin.
constexpr int kMascotDocWidth = 120;
constexpr int kMascotDocHeight = 130;

struct MascotSheet {
    Indexed sheet;
    // Every frame of every sequence as the program composes it, sequence
    // by sequence, for the contact sheet.
    std::vector<std::vector<Rgba>> frames;
    std::string composition; // for the manifest
};

// Throws when a variant changes the figure outside its part rectangle,
// when a non-resting variant changes nothing, or when parts overlap.
MascotSheet buildMascotSheet(const Mascot &mascot, const std::string &svgText);

// The resting figure at `scale`, for backdrops and colouring pages.
Rgba renderMascot(const Mascot &mascot, const std::string &svgText, const std::string &css, double scale);

} // namespace pictures
