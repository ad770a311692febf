/*
 * Turns 32-bit pixels into an image file, PPM for a name ending in .ppm and PNG for the rest. PPM
 * rows go out one by one, while encodePng builds a PNG whole in memory, layer in layer: filtered
 * rows inside a zlib stream inside chunks with a length and a checksum. Both paths take red, green
 * and blue from bits 16, 8 and 0 up and drop the top byte.
 */
#include "host/headless/image_file.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <memory>
#include <vector>

namespace w16::host {
namespace {

struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
using File = std::unique_ptr<FILE, FileCloser>;

// Table-driven CRC-32 as PNG uses it. The inversions on entry and exit cancel between calls, so
// passing an earlier result as crc continues it over more bytes.
uint32_t crc32(const uint8_t *data, size_t n, uint32_t crc = 0) {
    static const std::vector<uint32_t> table = [] {
        std::vector<uint32_t> t(256);
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    crc = ~crc;
    for (size_t i = 0; i < n; ++i) crc = table[(crc ^ data[i]) & 0xFF] ^ (crc >> 8);
    return ~crc;
}

void put32(std::vector<uint8_t> &v, uint32_t x) {
    for (int s = 24; s >= 0; s -= 8) v.push_back(static_cast<uint8_t>(x >> s));
}

// The length counts the data alone, but the CRC covers the four type letters too: an empty IEND
// has length 0 and a checksum over its name.
void chunk(std::vector<uint8_t> &out, const char *type, const std::vector<uint8_t> &data) {
    put32(out, static_cast<uint32_t>(data.size()));
    std::vector<uint8_t> body(type, type + 4);
    body.insert(body.end(), data.begin(), data.end());
    out.insert(out.end(), body.begin(), body.end());
    put32(out, crc32(body.data(), body.size()));
}

// A PNG whose image data is deflate in stored blocks: no compressor needed.
std::vector<uint8_t> encodePng(const uint32_t *px, int w, int h) {
    std::vector<uint8_t> raw;
    raw.reserve(static_cast<size_t>(h) * (w * 3 + 1));
    for (int y = 0; y < h; ++y) {
        // Each row starts with filter type 0, plain bytes; without it a reader would take the
        // first red as the filter.
        raw.push_back(0);
        for (int x = 0; x < w; ++x) {
            uint32_t p = px[y * w + x];
            raw.push_back(static_cast<uint8_t>(p >> 16));
            raw.push_back(static_cast<uint8_t>(p >> 8));
            raw.push_back(static_cast<uint8_t>(p));
        }
    }
    std::vector<uint8_t> z{0x78, 0x01};
    uint32_t a = 1, b = 0;
    for (uint8_t c : raw) {
        a = (a + c) % 65521;
        b = (b + a) % 65521;
    }
    // A stored block holds at most 65535 bytes: a 640 by 480 picture has 922080 raw bytes, so 14
    // full blocks and a last one of 4590.
    for (size_t pos = 0; pos < raw.size() || pos == 0;) {
        size_t n = std::min<size_t>(65535, raw.size() - pos);
        bool last = pos + n >= raw.size();
        z.push_back(last ? 1 : 0);
        // The length and its complement go low byte first, unlike the big-endian fields put32
        // writes.
        z.push_back(static_cast<uint8_t>(n));
        z.push_back(static_cast<uint8_t>(n >> 8));
        z.push_back(static_cast<uint8_t>(~n));
        z.push_back(static_cast<uint8_t>(~n >> 8));
        z.insert(z.end(), raw.begin() + pos, raw.begin() + pos + n);
        pos += n;
        if (last) break;
    }
    put32(z, (b << 16) | a);

    std::vector<uint8_t> out{0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    std::vector<uint8_t> ihdr;
    put32(ihdr, static_cast<uint32_t>(w));
    put32(ihdr, static_cast<uint32_t>(h));
    ihdr.insert(ihdr.end(), {8, 2, 0, 0, 0}); // 8-bit RGB
    chunk(out, "IHDR", ihdr);
    chunk(out, "IDAT", z);
    chunk(out, "IEND", {});
    return out;
}

// Lowers the name but not the suffix, which must come in small letters.
bool endsWith(const std::string &s, const char *suffix) {
    std::string t(suffix);
    if (s.size() < t.size()) return false;
    for (size_t i = 0; i < t.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(s[s.size() - t.size() + i])) != t[i]) return false;
    return true;
}

} // namespace

bool writeScreenImage(const std::string &path, const uint32_t *pixels, int width, int height) {
    File f(std::fopen(path.c_str(), "wb"));
    if (!f) return false;
    if (endsWith(path, ".ppm")) {
        std::fprintf(f.get(), "P6\n%d %d\n255\n", width, height);
        std::vector<uint8_t> row(static_cast<size_t>(width) * 3);
        for (int y = 0; y < height; ++y) {
            for (int x = 0; x < width; ++x) {
                uint32_t p = pixels[y * width + x];
                row[x * 3] = static_cast<uint8_t>(p >> 16);
                row[x * 3 + 1] = static_cast<uint8_t>(p >> 8);
                row[x * 3 + 2] = static_cast<uint8_t>(p);
            }
            if (std::fwrite(row.data(), 1, row.size(), f.get()) != row.size()) return false;
        }
        return std::fflush(f.get()) == 0;
    }
    std::vector<uint8_t> png = encodePng(pixels, width, height);
    // The flush is checked because FileCloser drops what fclose returns, and a write error may
    // show up just then.
    return std::fwrite(png.data(), 1, png.size(), f.get()) == png.size() && std::fflush(f.get()) == 0;
}

} // namespace w16::host
