// Small PCX files written by the tests, in a scratch data folder that is the
// current directory while a test runs.
#pragma once

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "win16.h"

namespace pcxtest {

using Bytes = std::vector<uint8_t>;

// A current directory of its own with an empty "NbkPak" folder; the old one
// comes back at the end.
class ScratchDataDir {
public:
    ScratchDataDir() {
        old_ = std::filesystem::current_path();
        char tmpl[] = "/tmp/numbrook-pcx-XXXXXX";
        dir_ = mkdtemp(tmpl);
        std::filesystem::create_directory(dir_ / "NbkPak");
        std::filesystem::current_path(dir_);
    }
    ~ScratchDataDir() {
        std::filesystem::current_path(old_);
        std::filesystem::remove_all(dir_);
    }
    // Writes NbkPak/name.
    void Put(const std::string &name, const Bytes &bytes) const {
        std::ofstream out(dir_ / "NbkPak" / name, std::ios::binary);
        out.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    }

private:
    std::filesystem::path old_, dir_;
};

struct Header {
    int width = 1, height = 1;
    int bitsPerPixel = 8, planes = 1;
    int bytesPerRow = 0; // 0: the least that holds a row, made even
    uint8_t palette16[48] = {};
};

inline void PutWord(Bytes &b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>((v >> 8) & 0xFF);
}

inline int BytesPerRow(const Header &h) {
    if (h.bytesPerRow) return h.bytesPerRow;
    int bits = h.width * h.bitsPerPixel;
    int n = (bits + 7) / 8;
    return n + (n & 1);
}

inline Bytes HeaderBytes(const Header &h) {
    Bytes b(128, 0);
    b[0] = 10;
    b[1] = 5;
    b[2] = 1;
    b[3] = static_cast<uint8_t>(h.bitsPerPixel);
    PutWord(b, 4, 0);
    PutWord(b, 6, 0);
    PutWord(b, 8, h.width - 1);
    PutWord(b, 10, h.height - 1);
    for (int i = 0; i < 48; ++i) b[16 + i] = h.palette16[i];
    b[65] = static_cast<uint8_t>(h.planes);
    PutWord(b, 66, BytesPerRow(h));
    return b;
}

// Run-length encoding of one decoded row: runs up to 63; bytes 0xC1 and
// above always as a run.
inline void EncodeRow(Bytes &out, const Bytes &row) {
    for (size_t i = 0; i < row.size();) {
        size_t n = 1;
        while (i + n < row.size() && row[i + n] == row[i] && n < 63) ++n;
        if (n > 1 || row[i] > 0xC0) {
            out.push_back(static_cast<uint8_t>(0xC0 | n));
            out.push_back(row[i]);
        } else {
            out.push_back(row[i]);
        }
        i += n;
    }
}

// The 256-colour palette that ends an 8-bit file: its marker and 768 bytes.
inline void AppendPalette256(Bytes &out, const std::vector<COLORREF> &colors) {
    out.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        COLORREF c = i < static_cast<int>(colors.size()) ? colors[i] : 0;
        out.push_back(GetRValue(c));
        out.push_back(GetGValue(c));
        out.push_back(GetBValue(c));
    }
}

// Distinct colours, entry 0 black: entry i has red i.
inline std::vector<COLORREF> RampPalette(int n) {
    std::vector<COLORREF> colors;
    for (int i = 0; i < n; ++i) colors.push_back(RGB(i * (256 / n), 255 - i, 40));
    colors[0] = RGB(0, 0, 0);
    return colors;
}

// An 8-bit picture from its pixel indices (row-major).
inline Bytes Picture8(int width, int height, const Bytes &pixels, const std::vector<COLORREF> &colors) {
    Header h;
    h.width = width;
    h.height = height;
    Bytes out = HeaderBytes(h);
    const int bpr = BytesPerRow(h);
    for (int y = 0; y < height; ++y) {
        Bytes row(bpr, 0);
        for (int x = 0; x < width; ++x) row[x] = pixels[y * width + x];
        EncodeRow(out, row);
    }
    AppendPalette256(out, colors);
    return out;
}

// A 16-colour picture: four planes a row, plane 0 holding the value's bit 3.
inline Bytes Picture4(int width, int height, const Bytes &pixels, const std::vector<COLORREF> &colors) {
    Header h;
    h.width = width;
    h.height = height;
    h.bitsPerPixel = 1;
    h.planes = 4;
    for (int i = 0; i < 16; ++i) {
        h.palette16[3 * i] = GetRValue(colors[i]);
        h.palette16[3 * i + 1] = GetGValue(colors[i]);
        h.palette16[3 * i + 2] = GetBValue(colors[i]);
    }
    Bytes out = HeaderBytes(h);
    const int bpr = BytesPerRow(h);
    for (int y = 0; y < height; ++y) {
        Bytes row(4 * bpr, 0);
        for (int x = 0; x < width; ++x)
            for (int plane = 0; plane < 4; ++plane)
                if (pixels[y * width + x] & (8 >> plane))
                    row[plane * bpr + x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        EncodeRow(out, row);
    }
    return out;
}

// A black and white picture, 1 = white.
inline Bytes Picture1(int width, int height, const Bytes &pixels) {
    Header h;
    h.width = width;
    h.height = height;
    h.bitsPerPixel = 1;
    Bytes out = HeaderBytes(h);
    const int bpr = BytesPerRow(h);
    for (int y = 0; y < height; ++y) {
        Bytes row(bpr, 0);
        for (int x = 0; x < width; ++x)
            if (pixels[y * width + x]) row[x / 8] |= static_cast<uint8_t>(0x80 >> (x % 8));
        EncodeRow(out, row);
    }
    return out;
}

// The colour of pixel (x, y) of a bitmap.
inline COLORREF PixelOf(HBITMAP hbm, int x, int y) {
    HDC dc = CreateCompatibleDC(NULL);
    HGDIOBJ old = SelectObject(dc, hbm);
    COLORREF c = GetPixel(dc, x, y);
    SelectObject(dc, old);
    DeleteDC(dc);
    return c;
}

} // namespace pcxtest
