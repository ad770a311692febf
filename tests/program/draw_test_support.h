// A memory device context over a white colour bitmap, for drawing tests;
// bitmaps made compatible with it are colour bitmaps.
#pragma once

#include <gtest/gtest.h>

#include "win16.h"

class Canvas {
public:
    Canvas(int width = 512, int height = 384) : width_(width), height_(height) {
        hdc = CreateCompatibleDC(NULL);
        bitmap_ = CreateBitmap(width, height, 1, 32, NULL);
        old_ = SelectObject(hdc, bitmap_);
        Fill(RGB(255, 255, 255));
    }
    ~Canvas() {
        SelectObject(hdc, old_);
        DeleteObject(bitmap_);
        DeleteDC(hdc);
    }
    void Fill(COLORREF c) {
        HBRUSH b = CreateSolidBrush(c);
        RECT all = {0, 0, width_, height_};
        FillRect(hdc, &all, b);
        DeleteObject(b);
    }
    COLORREF At(int x, int y) const { return GetPixel(hdc, x, y); }
    // The bounds of every pixel that is not c; empty when there is none.
    RECT InkBounds(COLORREF c = RGB(255, 255, 255)) const {
        RECT r = {width_, height_, 0, 0};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != c) {
                    if (x < r.left) r.left = x;
                    if (y < r.top) r.top = y;
                    if (x + 1 > r.right) r.right = x + 1;
                    if (y + 1 > r.bottom) r.bottom = y + 1;
                }
        if (r.right == 0) r = {0, 0, 0, 0};
        return r;
    }
    HDC hdc = 0;

private:
    int width_, height_;
    HBITMAP bitmap_ = 0;
    HGDIOBJ old_ = 0;
};

#include <algorithm>
#include <tuple>

#include "picture/fontutil.h"
#include "picture/pictutil.h"

// The engine's globals as a test found them, put back when it ends, so that
// tests sharing a process with the running program's start-up leave it alone.
inline auto EngineGlobals() {
    return std::tie(offScreenDC, backdropDC, offScreen, backdrop, ghPalette, lastPicNum, gMenuRsrc, gNChoices,
                    gMenuRect, currFont, fgColor, bgColor);
}

class SavedEngineGlobals {
public:
    SavedEngineGlobals() : values_(EngineGlobals()) { std::copy(gFont, gFont + NFONTS, fonts_); }
    ~SavedEngineGlobals() {
        EngineGlobals() = values_;
        std::copy(fonts_, fonts_ + NFONTS, gFont);
    }

private:
    std::tuple<HDC, HDC, PICDATA, PICDATA, HPALETTE, short, short, short, RECT, short, short, short> values_;
    HFONT fonts_[NFONTS];
};
