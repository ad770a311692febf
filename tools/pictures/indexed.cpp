/*
 * Turns RGBA renders into palette or two-colour pictures, and those into PCX bytes or back into
 * RGBA. Scenes go through libimagequant with dithering; sprites get a palette with two reserved
 * slots and a plain nearest-colour lookup; line art is cut at mid-grey. The two encoders share a
 * header writer and a row encoder, and differ in how they pack a row and where the palette goes.
 * Errors reported by the library or the output stream become std::runtime_error.
 */
#include "indexed.h"

#include <libimagequant.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <unordered_map>

namespace pictures {

namespace {

constexpr Colour kBlack{0, 0, 0};
constexpr Colour kKeyColour{255, 0, 255};

// Gives 0x00RRGGBB. The top byte is zero, so the value fits a non-negative int32_t and leaves -1
// free to mean transparent.
uint32_t packed(const Colour &c) { return uint32_t(c[0]) << 16 | uint32_t(c[1]) << 8 | c[2]; }

// One overload per handle type, so that LiqPtr frees what was already created when check throws.
struct LiqDeleter {
    void operator()(liq_attr *a) const { liq_attr_destroy(a); }
    void operator()(liq_image *i) const { liq_image_destroy(i); }
    void operator()(liq_result *r) const { liq_result_destroy(r); }
    void operator()(liq_histogram *h) const { liq_histogram_destroy(h); }
};
template <typename T> using LiqPtr = std::unique_ptr<T, LiqDeleter>;

void check(liq_error e, const char *what) {
    if (e != LIQ_OK) throw std::runtime_error(std::string("libimagequant: ") + what);
}

LiqPtr<liq_attr> makeAttr(int colours) {
    LiqPtr<liq_attr> attr(liq_attr_create());
    check(liq_set_max_colors(attr.get(), colours), "max colours");
    check(liq_set_speed(attr.get(), 3), "speed");
    return attr;
}

// Weighted distance close to how the eye sees flat cartoon colours.
int distance(const Colour &a, const Colour &b) {
    // A difference of 10 costs 300 in red, 400 in green and 200 in blue. The largest sum, 9 * 255
    // * 255 = 585225, fits an int; the result is only compared, so no square root is needed.
    int dr = a[0] - b[0], dg = a[1] - b[1], db = a[2] - b[2];
    return 3 * dr * dr + 4 * dg * dg + 2 * db * db;
}

// Colours of the opaque pixels with their counts, after blending the
// partly covered ones over the matte.
std::unordered_map<uint32_t, unsigned> opaqueHistogram(const Rgba &image, const Colour &matte,
                                                       std::vector<int32_t> &pixelColour) {
    std::unordered_map<uint32_t, unsigned> counts;
    // Receives the blended colour per pixel; pixels with alpha below 128 keep -1 and stay out of
    // the counts.
    pixelColour.assign(size_t(image.width) * image.height, -1);
    for (size_t i = 0; i < pixelColour.size(); ++i) {
        const uint8_t *p = &image.px[i * 4];
        if (p[3] < 128) continue;
        Colour c;
        // The 127 rounds to nearest: 200 at alpha 200 over matte 64 sums to 43520, which plain
        // division would cut to 170 and this makes 171.
        for (int k = 0; k < 3; ++k) c[k] = uint8_t((p[k] * p[3] + matte[k] * (255 - p[3]) + 127) / 255);
        uint32_t key = packed(c);
        pixelColour[i] = int32_t(key);
        ++counts[key];
    }
    return counts;
}

Colour unpack(uint32_t v) { return {uint8_t(v >> 16), uint8_t(v >> 8), uint8_t(v)}; }

} // namespace

// Counts distinct indices, not distinct colours; the key index counts too when transparent pixels
// use it.
int Indexed::coloursUsed() const {
    std::array<bool, 256> seen{};
    for (uint8_t i : index) seen[i] = true;
    int n = 0;
    for (bool s : seen) n += s;
    return n;
}

Indexed quantiseOpaque(const Rgba &image) {
    Indexed out;
    out.width = image.width;
    out.height = image.height;
    out.index.resize(size_t(image.width) * image.height);

    auto attr = makeAttr(256);
    LiqPtr<liq_image> input(liq_image_create_rgba(attr.get(), image.px.data(), image.width, image.height, 0));
    if (!input) throw std::runtime_error("libimagequant: image");
    liq_result *raw = nullptr;
    check(liq_image_quantize(input.get(), attr.get(), &raw), "quantise");
    LiqPtr<liq_result> result(raw);
    check(liq_set_dithering_level(result.get(), 1.0f), "dithering");
    check(liq_write_remapped_image(result.get(), input.get(), out.index.data(), out.index.size()), "remap");
    // Read after the remap, which may still refine the palette. The entries are copied because
    // they belong to result; slots past count stay black.
    const liq_palette *palette = liq_get_palette(result.get());
    for (unsigned i = 0; i < palette->count; ++i)
        out.palette[i] = {palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
    return out;
}

Indexed quantiseMasked(const Rgba &image, const Colour &matte) {
    Indexed out;
    out.width = image.width;
    out.height = image.height;
    out.masked = true;
    // Starts out fully transparent; the last loop overwrites opaque pixels only.
    out.index.assign(size_t(image.width) * image.height, Indexed::kKeyIndex);

    std::vector<int32_t> pixelColour;
    auto counts = opaqueHistogram(image, matte, pixelColour);

    std::vector<Colour> chosen; // the palette after the black entry
    // Black already has slot 0 and the key has 255, which leaves slots 1 to 254. Up to 254 other
    // colours are therefore kept exactly.
    counts.erase(packed(kBlack));
    if (counts.size() <= 254) {
        for (const auto &entry : counts) chosen.push_back(unpack(entry.first));
    } else {
        auto attr = makeAttr(255);
        LiqPtr<liq_histogram> histogram(liq_histogram_create(attr.get()));
        std::vector<liq_histogram_entry> entries;
        entries.reserve(counts.size());
        for (const auto &[key, count] : counts) {
            Colour c = unpack(key);
            entries.push_back({{c[0], c[1], c[2], 255}, count});
        }
        check(liq_histogram_add_colors(histogram.get(), attr.get(), entries.data(), int(entries.size()), 0),
              "histogram");
        // Fixing black makes it one of the 255 requested colours and leaves 254 for the rest. The
        // size test below keeps slot 255 free even if no returned entry equals black exactly.
        check(liq_histogram_add_fixed_color(histogram.get(), {0, 0, 0, 255}, 0), "fixed black");
        liq_result *raw = nullptr;
        check(liq_histogram_quantize(histogram.get(), attr.get(), &raw), "quantise");
        LiqPtr<liq_result> result(raw);
        const liq_palette *palette = liq_get_palette(result.get());
        for (unsigned i = 0; i < palette->count; ++i) {
            Colour c{palette->entries[i].r, palette->entries[i].g, palette->entries[i].b};
            if (c != kBlack && chosen.size() < 254) chosen.push_back(c);
        }
    }
    out.palette[0] = kBlack;
    for (size_t i = 0; i < chosen.size(); ++i) out.palette[i + 1] = chosen[i];
    out.palette[Indexed::kKeyIndex] = kKeyColour;

    // Cache from colour to slot, so the palette search runs once per distinct colour. The search
    // ends at chosen.size() and so never yields the key slot; a tie goes to the lower index.
    std::unordered_map<uint32_t, uint8_t> nearest;
    for (size_t i = 0; i < pixelColour.size(); ++i) {
        if (pixelColour[i] < 0) continue;
        uint32_t key = uint32_t(pixelColour[i]);
        auto found = nearest.find(key);
        if (found == nearest.end()) {
            Colour c = unpack(key);
            int best = 0;
            for (size_t k = 1; k <= chosen.size(); ++k)
                if (distance(c, out.palette[k]) < distance(c, out.palette[best])) best = int(k);
            found = nearest.emplace(key, uint8_t(best)).first;
        }
        out.index[i] = found->second;
    }
    return out;
}

Bilevel threshold(const Rgba &image) {
    Bilevel out;
    out.width = image.width;
    out.height = image.height;
    out.white.resize(size_t(image.width) * image.height);
    for (size_t i = 0; i < out.white.size(); ++i) {
        const uint8_t *p = &image.px[i * 4];
        // Over white paper.
        double grey = (0.3 * p[0] + 0.59 * p[1] + 0.11 * p[2]) * p[3] / 255.0 + (255 - p[3]);
        // Black ink at alpha 128 gives 127 and stays black; at alpha 127 it gives 128 and turns
        // white.
        out.white[i] = grey >= 128 ? 1 : 0;
    }
    return out;
}

namespace {

// Low byte first, as PCX stores its words: 511 becomes FF 01.
void put16(std::vector<uint8_t> &out, size_t at, unsigned v) {
    out[at] = uint8_t(v & 0xFF);
    out[at + 1] = uint8_t(v >> 8);
}

std::vector<uint8_t> header(int width, int height, int bitsPerPixel, int bytesPerRow) {
    std::vector<uint8_t> h(128, 0);
    h[0] = 0x0A; // PCX
    h[1] = 5;    // version 3.0 and later
    h[2] = 1;    // run-length encoded
    h[3] = uint8_t(bitsPerPixel);
    // The far corner is inclusive, so a width of 512 is stored as 511. The near corner stays at 0,
    // 0.
    put16(h, 8, unsigned(width - 1));
    put16(h, 10, unsigned(height - 1));
    put16(h, 12, 72);
    put16(h, 14, 72);
    if (bitsPerPixel == 1) std::fill(h.begin() + 19, h.begin() + 22, 0xFF); // entry 1 white
    h[65] = 1;                                                              // planes
    put16(h, 66, unsigned(bytesPerRow));
    put16(h, 68, 1); // colour palette
    return h;
}

// One scan line; runs never cross it, and every byte from 0xC0 up is
// written as a run so that no reader can take it for a count.
void encodeRow(std::vector<uint8_t> &out, const uint8_t *row, int length) {
    // A count has six bits, hence the limit of 63: 100 bytes of 05 become FF 05 E5 05. A lone C8
    // becomes C1 C8.
    for (int i = 0; i < length;) {
        int run = 1;
        while (i + run < length && run < 63 && row[i + run] == row[i]) ++run;
        if (run > 1 || row[i] >= 0xC0) out.push_back(uint8_t(0xC0 | run));
        out.push_back(row[i]);
        i += run;
    }
}

} // namespace

std::vector<uint8_t> encodePcx(const Indexed &picture) {
    // Rounded up to even: width 127 takes 128 bytes. The extra byte keeps its initial 0, because
    // the copy covers only width bytes.
    int bytesPerRow = (picture.width + 1) & ~1;
    std::vector<uint8_t> out = header(picture.width, picture.height, 8, bytesPerRow);
    std::vector<uint8_t> row(size_t(bytesPerRow), 0);
    for (int y = 0; y < picture.height; ++y) {
        std::copy_n(&picture.index[size_t(y) * picture.width], picture.width, row.begin());
        encodeRow(out, row.data(), bytesPerRow);
    }
    // Marker byte for the 256-colour palette, whose 768 bytes end the file.
    out.push_back(0x0C);
    for (const Colour &c : picture.palette) out.insert(out.end(), c.begin(), c.end());
    return out;
}

std::vector<uint8_t> encodePcx(const Bilevel &picture) {
    // Whole 16-bit words: width 577 takes 37 words, 74 bytes.
    int bytesPerRow = ((picture.width + 15) / 16) * 2;
    std::vector<uint8_t> out = header(picture.width, picture.height, 1, bytesPerRow);
    std::vector<uint8_t> row(static_cast<size_t>(bytesPerRow));
    for (int y = 0; y < picture.height; ++y) {
        // Refilled for each line, since pixels only clear bits; padding bits thus stay white. The
        // leftmost pixel is the top bit: x = 10 clears 0x20 in byte 1.
        std::fill(row.begin(), row.end(), 0xFF);
        for (int x = 0; x < picture.width; ++x)
            if (!picture.white[size_t(y) * picture.width + x]) row[x / 8] &= uint8_t(~(0x80 >> (x % 8)));
        encodeRow(out, row.data(), bytesPerRow);
    }
    return out;
}

void writeFile(const std::string &path, const std::vector<uint8_t> &bytes) {
    // Binary mode keeps 0A bytes from being expanded on Windows. A failed open leaves the stream
    // failed, so the test below catches that as well.
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
    if (!out) throw std::runtime_error("cannot write " + path);
}

Rgba toRgba(const Indexed &picture) {
    Rgba out(picture.width, picture.height);
    for (int y = 0; y < picture.height; ++y)
        for (int x = 0; x < picture.width; ++x) {
            uint8_t i = picture.at(x, y);
            uint8_t *p = out.at(x, y);
            const Colour &c = picture.palette[i];
            p[0] = c[0], p[1] = c[1], p[2] = c[2];
            // Index 255 is an ordinary colour unless masked is set.
            p[3] = picture.masked && i == Indexed::kKeyIndex ? 0 : 255;
        }
    return out;
}

Rgba toRgba(const Bilevel &picture) {
    Rgba out(picture.width, picture.height);
    for (size_t i = 0; i < picture.white.size(); ++i) {
        uint8_t v = picture.white[i] ? 255 : 0;
        out.px[i * 4] = out.px[i * 4 + 1] = out.px[i * 4 + 2] = v;
        out.px[i * 4 + 3] = 255;
    }
    return out;
}

} // namespace pictures
