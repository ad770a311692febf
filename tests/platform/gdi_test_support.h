// Small helpers for the GDI tests: a memory context with a bitmap of its own,
// and pixels read back as rows of characters.
#pragma once

#include <initializer_list>
#include <string>
#include <utility>
#include <vector>

#include "win16.h"
#include "win16_printers.h"

namespace gdi_test {

// A memory context holding a fresh bitmap (colour, or monochrome), filled white.
class Canvas {
public:
    Canvas(int w, int h, bool mono = false) : w_(w), h_(h) {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = mono ? CreateBitmap(w, h, 1, 1, nullptr) : CreateBitmap(w, h, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        fill(RGB(255, 255, 255));
    }
    ~Canvas() {
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    Canvas(const Canvas &) = delete;
    Canvas &operator=(const Canvas &) = delete;

    HDC dc() const { return dc_; }
    HBITMAP bitmap() const { return bitmap_; }
    int width() const { return w_; }
    int height() const { return h_; }
    COLORREF at(int x, int y) const { return GetPixel(dc_, x, y); }

    void fill(COLORREF c) const { fill(RECT{0, 0, w_, h_}, c); }
    void fill(RECT r, COLORREF c) const {
        HBRUSH b = CreateSolidBrush(c);
        FillRect(dc_, &r, b);
        DeleteObject(b);
    }

    // Rows of the area, one character a pixel: each colour by the legend,
    // '?' for any other colour.
    std::vector<std::string> rows(RECT r, std::initializer_list<std::pair<COLORREF, char>> legend) const {
        std::vector<std::string> out;
        for (int y = r.top; y < r.bottom; ++y) {
            std::string row;
            for (int x = r.left; x < r.right; ++x) {
                char c = '?';
                COLORREF p = at(x, y);
                for (const auto &[colour, ch] : legend)
                    if (colour == p) c = ch;
                row.push_back(c);
            }
            out.push_back(row);
        }
        return out;
    }
    // Black '#', white '.'.
    std::vector<std::string> rows(RECT r) const { return rows(r, {{RGB(0, 0, 0), '#'}, {RGB(255, 255, 255), '.'}}); }
    std::vector<std::string> rows() const { return rows(RECT{0, 0, w_, h_}); }

private:
    int w_, h_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Selects an object for the life of the guard and deletes it afterwards.
class Selected {
public:
    Selected(HDC dc, HGDIOBJ obj) : dc_(dc), obj_(obj), old_(SelectObject(dc, obj)) {}
    ~Selected() {
        SelectObject(dc_, old_);
        DeleteObject(obj_);
    }
    Selected(const Selected &) = delete;
    Selected &operator=(const Selected &) = delete;

private:
    HDC dc_;
    HGDIOBJ obj_;
    HGDIOBJ old_;
};

} // namespace gdi_test
