/*
 * Builds a set of PCX pictures and one text file from sources held in memory. pictureJobs pairs
 * file names with functions; calling one for a picture renders its SVG, reduces it to a palette or
 * to two colours, and returns a Built with the encoded bytes, a manifest line and previews. The
 * finish overloads supply bytes and manifest, then the builder adds the previews, taking those of
 * a whole file from the reduced picture so that they show what was encoded. Outline rectangles go
 * to the previews alone. A missing source, slot or mascot ends the job with std::runtime_error.
 */
#include "jobs.h"

#include "indexed.h"
#include "mascots.h"

#include <sstream>
#include <stdexcept>

namespace pictures {

// Throws on an unknown name, where a standard map's own operator[] would insert an empty entry and
// hide the missing source.
const std::string &Sources::operator[](const std::string &name) const {
    auto it = files.find(name);
    if (it == files.end()) throw std::runtime_error("source not read: " + name);
    return it->second;
}

namespace {

constexpr int kPageWidth = 512, kPageHeight = 384;
// Colouring pages keep the proportions of the printed area.
constexpr int kColoringWidth = 1200, kColoringHeight = 1576;

std::string describe(const std::string &name, int w, int h, int depth, bool masked, const std::string &composition) {
    std::ostringstream line;
    line << name << "  " << w << "x" << h << "  " << depth << "-bit  " << (masked ? "masked" : "no mask") << "  "
         << composition;
    return line.str();
}

// The mask flag and the number of used colours come from the picture itself. previews is left
// empty for the caller to fill.
Built finish(const std::string &name, const Indexed &picture, const std::string &composition) {
    Built b;
    b.name = name;
    b.bytes = encodePcx(picture);
    b.manifest = describe(name, picture.width, picture.height, 8, picture.masked,
                          composition + " (" + std::to_string(picture.coloursUsed()) + " colours used)");
    return b;
}

Built finish(const std::string &name, const Bilevel &picture, const std::string &composition) {
    Built b;
    b.name = name;
    b.bytes = encodePcx(picture);
    b.manifest = describe(name, picture.width, picture.height, 1, false, composition);
    return b;
}

// Returns a reference into the list from mascots(), not a copy.
const Mascot &mascotOf(const std::string &colour) {
    for (const Mascot &m : mascots())
        if (colour == m.colour) return m;
    throw std::runtime_error("no mascot " + colour);
}

// A mascot standing in a scene: slot-<colour> in the scene's SVG gives
// where, its height the size; the figure stands on the slot's bottom.
struct Guest {
    const char *colour;
    // Quoted in the manifest when it is not empty. It must not be null, since it is dereferenced
    // to find that out.
    const char *variant;
};

// Scenes are drawn at the size of their canvas, so slot boxes are pixels.
Rgba sceneWithMascots(const Sources &src, const std::string &svgName, int w, int h, const std::string &css,
                      const std::vector<Guest> &guests, bool lineArt, std::string &composition) {
    const std::string &svg = src[svgName];
    Rgba image = renderSvg(svg, css, w, h);
    // An output parameter: overwritten here, then extended with position and scale for each guest.
    composition = svgName;
    for (const Guest &g : guests) {
        Viewport slot;
        if (!elementBox(svg, std::string("slot-") + g.colour, slot))
            throw std::runtime_error(svgName + " has no slot-" + g.colour);
        const Mascot &m = mascotOf(g.colour);
        // Height alone sets the scale; the slot's width serves only to centre the figure.
        double scale = slot.height / m.height;
        Rgba figure = renderMascot(m, src["rexo.svg"], (lineArt ? lineArtCss(m) : mascotCss(m)) + variantCss(g.variant),
                                   scale);
        // Adding 0.5 before the cut rounds a non-negative position to the nearest pixel. A figure
        // 61 wide in a slot 80 wide at x = 100 lands at 100 + 9.5 + 0.5 = 110.
        int x = int(slot.x + (slot.width - figure.width) / 2 + 0.5);
        int y = int(slot.y + slot.height - figure.height + 0.5);
        composite(image, figure, x, y);
        composition += std::string(" + rexo.svg #rexo-") + g.colour +
                       (*g.variant ? std::string(" (") + g.variant + ")" : "") + " at " + std::to_string(x) + "," +
                       std::to_string(y) + " x" + std::to_string(int(scale * 100 + 0.5)) + "%";
    }
    return image;
}

Preview preview(const std::string &title, Rgba image, std::vector<Outline> outlines = {}, int zoom = 1) {
    return Preview{title, std::move(image), std::move(outlines), zoom};
}

// Shared path of the full-page scenes. The preview is decoded from the same indices that were
// encoded, so it shows the dithering and the loss of colours.
Built backdrop(const Sources &src, const std::string &name, const std::string &svgName,
               const std::vector<Guest> &guests, const std::string &what, std::vector<Outline> areas) {
    std::string composition;
    Rgba image = sceneWithMascots(src, svgName, kPageWidth, kPageHeight, "", guests, false, composition);
    Indexed picture = quantiseOpaque(image);
    Built b = finish(name, picture, what + ": " + composition);
    b.previews.push_back(preview(name + " (" + what + ")", toRgba(picture), std::move(areas)));
    return b;
}

Built splash(const Sources &src) {
    return backdrop(src, "nbkspl.PCX", "splash.svg",
                    {{"red", "armr:2"}, {"green", ""}, {"yellow", "arml:1"}, {"blue", "mouth:1"}}, "splash", {});
}

Built menu(const Sources &src) {
    // The numbers are left, top, right and bottom in page pixels; at zoom 1 they fall unscaled on
    // the preview. The PCX bytes do not depend on them.
    return backdrop(src, "nbkmenu.PCX", "menu.svg", {{"yellow", ""}, {"blue", "armr:1"}}, "menu backdrop",
                    {{272, 156, 502, 374, "six menu items"},
                     {272, 366, 502, 382, "\"Please click on your choice.\""},
                     {272, 236, 502, 374, "score box"}});
}

Built board1(const Sources &src) {
    // The guest list is empty, so no figure is drawn into this scene; the mascot entry only
    // outlines an area.
    return backdrop(src, "NBKBRD1.PCX", "board1.svg", {}, "Number Match board",
                    {{122, 35, 350, 155, "prompt"},
                     {370, 35, 466, 163, "target card"},
                     {15, 165, 494, 350, "answer cards"},
                     {3, 34, 142, 184, "mascot"},
                     {29, 35, 490, 308, "report table"},
                     {158, 5, 374, 30, "placard"},
                     {10, 350, 502, 380, "icon bar"}});
}

Built board2(const Sources &src) {
    return backdrop(src, "NBKBRD2.PCX", "board2.svg", {}, "Learn the Facts board",
                    {{120, 5, 300, 188, "prompt and beads"},
                     {254, 35, 494, 188, "number cards"},
                     {15, 190, 494, 347, "answer cards"},
                     {3, 35, 123, 165, "mascot"},
                     {10, 350, 502, 380, "icon bar"}});
}

Built digits(const Sources &src) {
    Bilevel strip = threshold(renderSvg(src["digits.svg"], "", 577, 55));
    Built b = finish(
        "DIGITS.PCX", strip,
        "digits.svg: cells k = 0..13 at x = 40k + 1, 39x55 (0-9, + - x /), dot 16x16 at 561,0; glyphs are 0 bits");
    std::vector<Outline> cells;
    // Repeats the layout given in the manifest text: k = 13 runs from 521 to 560, right edge
    // excluded, and the dot follows at 561. A changed cell size has to be changed in both.
    for (int k = 0; k < 14; ++k) cells.push_back({40 * k + 1, 0, 40 * k + 40, 55, ""});
    cells.push_back({561, 0, 577, 16, ""});
    b.previews.push_back(preview("DIGITS.PCX (2 colours, cells outlined)", toRgba(strip), cells, 2));
    return b;
}

Built icons(const Sources &src) {
    constexpr int width = 338;
    Rgba active = renderSvg(src["icons.svg"], "", width, 30);
    // Both rows go into one image before quantising, so that active and dimmed icons share one
    // palette.
    Rgba both(width, 60);
    paste(both, active, 0, 0);
    paste(both, dimmed(active, 205, 0.55), 0, 30);
    // The matte affects only pixels with alpha 128 to 254; lower alpha becomes the key.
    Indexed picture = quantiseMasked(both, {0x40, 0x40, 0x48});
    Built b = finish(
        "ICONS.PCX", picture,
        "icons.svg as the upper row (active), the same greyed as the lower row (dimmed); columns Help 0..51, "
        "spare 51..112, Show 112..173, Next 173..233, Menu 234..274, Answer 275..336");
    std::vector<Outline> columns = {{0, 0, 51, 60, ""},    {51, 0, 112, 60, ""},  {112, 0, 173, 60, ""},
                                    {173, 0, 234, 60, ""}, {233, 0, 274, 60, ""}, {275, 0, 337, 60, ""}};
    b.previews.push_back(preview("ICONS.PCX (copied columns outlined)", toRgba(picture), columns, 2));
    return b;
}

Built cards(const Sources &src) {
    // Five cells of 96 make the width of 480.
    Indexed picture = quantiseMasked(renderSvg(src["cards.svg"], "", 480, 128), {0x7d, 0x8f, 0xb8});
    Built b = finish("THINCARD.PCX", picture, "cards.svg: cell 0 the card face, cells 1-4 card backs, 96x128 each");
    b.previews.push_back(preview("THINCARD.PCX", toRgba(picture)));
    return b;
}

Built beads(const Sources &src) {
    Indexed picture = quantiseMasked(renderSvg(src["beads.svg"], "", 127, 130), {0x3a, 0x2a, 0x20});
    Built b = finish("BEADS.PCX", picture,
                     "beads.svg: row n-1 the bar of n beads (n = 1..10), bead k at 9 + 11k, bar 11n + 18 wide");
    std::vector<Outline> bars;
    // Bars are 13 pixels high, so ten of them fill the 130 rows; n = 3 spans y = 26 to 39.
    for (int n = 1; n <= 10; ++n) bars.push_back({0, 13 * (n - 1), 11 * n + 18, 13 * n, ""});
    b.previews.push_back(preview("BEADS.PCX (bars outlined)", toRgba(picture), bars, 3));
    return b;
}

Built mascotSheet(const Sources &src, const Mascot &m) {
    // Sheet and frames come from one call. frames is read as [sequence][frame] in step with
    // m.sequences, so the two must agree in order and length.
    MascotSheet built = buildMascotSheet(m, src["rexo.svg"]);
    Built b = finish(m.file, built.sheet, built.composition);
    b.previews.push_back(preview(std::string(m.file) + " (the sheet)", toRgba(built.sheet), {}, 2));
    for (size_t s = 0; s < m.sequences.size(); ++s) {
        const Sequence &seq = m.sequences[s];
        // The frames side by side, as the program shows them one after another.
        int gap = 4;
        // A frame takes its width plus the gap: with a width of 100, frame 2 starts at 208.
        Rgba strip(int(seq.frames.size()) * (m.width + gap), m.height);
        std::vector<Outline> parts;
        for (size_t f = 0; f < seq.frames.size(); ++f) {
            int x = int(f) * (m.width + gap);
            paste(strip, built.frames[s][f], x, 0);
            const PartFrame &pf = seq.frames[f];
            // destX and destY are relative to the frame, so the frame's offset x in the strip is
            // added.
            parts.push_back({x + pf.destX, pf.destY, x + pf.destX + seq.partWidth, pf.destY + seq.partHeight, ""});
        }
        b.previews.push_back(
            preview(std::string(seq.name) + " n=" + std::to_string(seq.count) + " " + std::to_string(seq.delay) + " ms",
                    std::move(strip), std::move(parts), 2));
    }
    return b;
}

Built coloringMascot(const Sources &src, const Mascot &m) {
    std::string composition;
    // Both rules are !important and equally specific, so the later one wins. Swapping them would
    // hide this mascot's decoration along with the others.
    std::string css = std::string(".deco{display:none!important}.deco-") + m.colour + "{display:inline!important}";
    Rgba image = sceneWithMascots(src, "coloring.svg", kColoringWidth, kColoringHeight, css, {{m.colour, ""}}, true,
                                  composition);
    Bilevel page = threshold(image);
    Built b = finish(m.coloring, page, "line art for colouring: " + composition + " (.deco-" + m.colour + ")");
    // Shrinking by 4 brings the 1200 by 1576 page to 300 by 394.
    b.previews.push_back(preview(std::string(m.coloring) + " (a quarter size)", shrunk(toRgba(page), 4)));
    return b;
}

Built coloringBeads(const Sources &src) {
    Bilevel page = threshold(renderSvg(src["coloring-beads.svg"], "", kColoringWidth, kColoringHeight));
    Built b = finish("REXO5.PCX", page, "line art for colouring: coloring-beads.svg");
    b.previews.push_back(preview("REXO5.PCX (a quarter size)", shrunk(toRgba(page), 4)));
    return b;
}

// The parents' text: the source has LF lines; the program reads CR LF.
Built parentsText(const Sources &src) {
    const std::string &text = src["PARENTS.TXT"];
    Built b;
    b.name = "PARENTS.TXT";
    std::istringstream lines(text);
    std::string line;
    bool ended = false;
    int count = 0;
    while (std::getline(lines, line)) {
        // getline removes the LF; dropping a CR here keeps a source with CR LF lines from ending
        // up with CR CR LF.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        b.bytes.insert(b.bytes.end(), line.begin(), line.end());
        b.bytes.push_back('\r');
        b.bytes.push_back('\n');
        ++count;
        // The $ line itself has been written by now; what follows it in the source is ignored.
        // Lines "Hi" and "$" give 7 bytes in 2 lines.
        if (!line.empty() && line[0] == '$') {
            ended = true;
            break;
        }
    }
    if (!ended) throw std::runtime_error("PARENTS.TXT does not end with a line beginning with $");
    // Measured on the output, so the added CRs use up part of the limit.
    if (b.bytes.size() > 65535) throw std::runtime_error("PARENTS.TXT is longer than 65535 bytes");
    b.manifest = "PARENTS.TXT  " + std::to_string(b.bytes.size()) + " bytes  " + std::to_string(count) +
                 " CR LF lines from PARENTS.TXT";
    return b;
}

} // namespace

std::vector<Job> pictureJobs() {
    // These names appear again in the Built that each builder returns, so a rename has to change
    // both places.
    std::vector<Job> jobs = {
        {"nbkspl.PCX", splash},  {"nbkmenu.PCX", menu},  {"NBKBRD1.PCX", board1},
        {"NBKBRD2.PCX", board2}, {"DIGITS.PCX", digits}, {"ICONS.PCX", icons},
        {"THINCARD.PCX", cards}, {"BEADS.PCX", beads},   {"PARENTS.TXT", parentsText},
    };
    // The capture refers to the mascot in the list, not to the loop variable, so the list from
    // mascots() must outlive the jobs.
    for (const Mascot &m : mascots()) jobs.push_back({m.file, [&m](const Sources &s) { return mascotSheet(s, m); }});
    for (const Mascot &m : mascots())
        jobs.push_back({m.coloring, [&m](const Sources &s) { return coloringMascot(s, m); }});
    jobs.push_back({"REXO5.PCX", coloringBeads});
    return jobs;
}

} // namespace pictures
