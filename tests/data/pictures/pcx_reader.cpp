/*
 * Loads a file's bytes and decodes a PCX picture from them into one palette index a pixel. The
 * header is checked first, then the palette is taken, then the runs are unpacked row by row into a
 * buffer from which the pixels are drawn. The first fault ends the work with its reason, and the
 * output may by then be partly filled.
 */
#include "pcx_reader.h"

#include <fstream>
#include <iterator>

namespace picture_tests {

namespace {

unsigned u16(const std::vector<uint8_t> &b, size_t at) { return b[at] | unsigned(b[at + 1]) << 8; }

} // namespace

// A file that cannot be opened gives an empty vector, which readPcx refuses as shorter than its
// header.
std::vector<uint8_t> readFileBytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Pass a fresh Pcx: at depths 8 and 4 the palette entries are appended to those already there.
bool readPcx(const std::vector<uint8_t> &b, Pcx &out, std::string &error) {
    if (b.size() < 128) return error = "shorter than its header", false;
    if (b[0] != 0x0A || b[2] != 1) return error = "not a run-length PCX", false;
    const int bits = b[3], planes = b[65];
    const unsigned bytesPerRow = u16(b, 66);
    // The header's edges are inclusive: 0 and 511 make a width of 512.
    out.width = int(u16(b, 8)) - int(u16(b, 4)) + 1;
    out.height = int(u16(b, 10)) - int(u16(b, 6)) + 1;
    out.depth = bits * planes;
    if (out.width <= 0 || out.height <= 0) return error = "empty picture", false;
    if (!((bits == 8 && planes == 1) || (bits == 1 && planes == 4) || (bits == 1 && planes == 1)))
        return error = "depth " + std::to_string(out.depth) + " in an unreadable layout", false;
    if (bytesPerRow * planes > 768) return error = "rows longer than 768 bytes", false;
    if (bytesPerRow * 8 < unsigned(out.width * bits)) return error = "rows shorter than the width", false;

    size_t end = b.size();
    if (out.depth == 8) {
        // The palette is the file's last 769 bytes, a marker and 256 entries of three; end moves
        // before it so that no run reads into it.
        if (b.size() < 128 + 769 || b[b.size() - 769] != 0x0C) return error = "no 256-colour palette", false;
        end = b.size() - 769;
        for (int i = 0; i < 256; ++i)
            out.palette.push_back({b[end + 1 + 3 * i], b[end + 2 + 3 * i], b[end + 3 + 3 * i]});
    } else if (out.depth == 4) {
        for (int i = 0; i < 16; ++i) out.palette.push_back({b[16 + 3 * i], b[17 + 3 * i], b[18 + 3 * i]});
    } else {
        out.palette = {{0, 0, 0}, {255, 255, 255}}; // as the loader fixes it
    }

    const size_t rowBytes = size_t(bytesPerRow) * planes;
    std::vector<uint8_t> row(rowBytes);
    out.pixel.assign(size_t(out.width) * out.height, 0);
    size_t at = 128;
    for (int y = 0; y < out.height; ++y) {
        for (size_t filled = 0; filled < rowBytes;) {
            if (at >= end) return error = "data ends in row " + std::to_string(y), false;
            uint8_t v = b[at++];
            size_t count = 1;
            // Two high bits mark a run: 0xC2 7 gives two 7s. A value of 0xC0 or more must itself
            // come as a run of one.
            if (v >= 0xC0) {
                count = v & 0x3F;
                if (count == 0) return error = "a run of length 0", false;
                if (at >= end) return error = "data ends in a run", false;
                v = b[at++];
            }
            // Checked before the copy, which would otherwise write past the row buffer.
            if (filled + count > rowBytes) return error = "a run crosses the end of row " + std::to_string(y), false;
            for (size_t i = 0; i < count; ++i) row[filled++] = v;
        }
        for (int x = 0; x < out.width; ++x) {
            uint8_t value = 0;
            if (out.depth == 8) {
                value = row[x];
            } else {
                // Plane 0 gives the most significant bit of the value.
                for (int p = 0; p < planes; ++p)
                    value = uint8_t(value << 1 | ((row[p * bytesPerRow + x / 8] >> (7 - x % 8)) & 1));
            }
            out.pixel[size_t(y) * out.width + x] = value;
        }
    }
    if (at != end) return error = "data left after the last row", false;
    return true;
}

} // namespace picture_tests
