// The screen fitted into a view: the picture's rectangle for views of the
// sizes screens and windows have, input mapped through it both ways, and the
// sharp scaling that draws it.
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

#include "core/fit.h"
#include "core/screen.h"
#include "core/sharp_scale.h"

using w16::Fit;
using w16::fitScreen;
using w16::PixelOrder;
using w16::ScaleMode;
using w16::SharpScaler;

namespace {

// Checks the path from a view's size to its pixels: deviceSize turns points into device pixels,
// fitScreen places the picture in them, screenToView and viewToScreen carry points across, and
// SharpScaler draws the screen into the picture. One table of views, kFits, feeds the rectangle
// test and several of the mapping and drawing tests, so a new row there is tried in all of them.
// Expected pixels are worked out in the tests themselves or compared with a full redraw, and noise
// comes from fixed seeds, so a failure repeats.
constexpr int kW = w16::screen::kWidth, kH = w16::screen::kHeight;

// One view and the picture expected in it. The rectangle's right and bottom lie one past the last
// pixel, and it may reach beyond the view when whole pixels do not fit.
struct FitCase {
    double width, height, ratio; // the view in points, and device pixels a point
    ScaleMode mode;
    RECT picture; // in device pixels
};

// Written as position and size, so {0, 12, 900, 687} reads "0,12 900x675" in a failure.
std::string show(const RECT &r) {
    return std::to_string(r.left) + "," + std::to_string(r.top) + " " + std::to_string(r.right - r.left) + "x" +
           std::to_string(r.bottom - r.top);
}

Fit fitOf(const FitCase &c) {
    POINT device = w16::deviceSize(c.width, c.height, c.ratio);
    return fitScreen(device.x, device.y, c.mode);
}

// Fit takes the largest 4:3 picture and centres it: 1366x768 at 1.25 is 1708x960 device pixels,
// the picture is 960 * 4 / 3 = 1280 wide, and (1708 - 1280) / 2 = 214 is its left. Whole takes the
// largest whole factor, but at least 1: 1366x768 at 2 is 2732x1536, factor 3 gives 1920x1440,
// placed at 406,48. An odd pixel left over goes to the right or bottom, as with 900x700, where 25
// spare rows put the top at 12.
const FitCase kFits[] = {
    {640, 480, 1, ScaleMode::Fit, {0, 0, 640, 480}},         {1024, 768, 1, ScaleMode::Fit, {0, 0, 1024, 768}},
    {1366, 768, 1, ScaleMode::Fit, {171, 0, 1195, 768}}, // a laptop: full height
    {1280, 800, 1, ScaleMode::Fit, {106, 0, 1173, 800}}, // 16:10, 1066.7 wide
    {1920, 1080, 1, ScaleMode::Fit, {240, 0, 1680, 1080}},   {2560, 1440, 1, ScaleMode::Fit, {320, 0, 2240, 1440}},
    {900, 700, 1, ScaleMode::Fit, {0, 12, 900, 687}}, // a window taller than 4:3: full width
    {1366, 768, 2, ScaleMode::Fit, {342, 0, 2390, 1536}},    {1920, 1080, 2, ScaleMode::Fit, {480, 0, 3360, 2160}},
    {1366, 768, 1.25, ScaleMode::Fit, {214, 0, 1494, 960}}, // 1707.5 device pixels wide: 1708
    {360, 640, 3, ScaleMode::Fit, {0, 555, 1080, 1365}},    // a phone upright
    {320, 240, 1, ScaleMode::Fit, {0, 0, 320, 240}},        // smaller than the screen
    {1366, 768, 1, ScaleMode::Whole, {363, 144, 1003, 624}}, {1920, 1080, 1, ScaleMode::Whole, {320, 60, 1600, 1020}},
    {2560, 1440, 1, ScaleMode::Whole, {320, 0, 2240, 1440}}, {1366, 768, 2, ScaleMode::Whole, {406, 48, 2326, 1488}},
    {500, 400, 1, ScaleMode::Whole, {0, 0, 640, 480}}, // too small: whole pixels, cut at the right and bottom
};

// A screen of pixels that all differ from their neighbours in two channels
// on their own, so a pixel made of any other mix shows.
std::vector<uint32_t> noiseScreen(unsigned seed) {
    // The generator's sequence is fixed by the C++ standard, so a seed gives the same screen
    // everywhere.
    std::mt19937 random(seed);
    std::vector<uint32_t> s(kW * kH);
    for (uint32_t &p : s) p = random() & 0xFFFFFF;
    return s;
}

std::vector<uint32_t> drawAll(const SharpScaler &scaler, const std::vector<uint32_t> &screen,
                              PixelOrder order = PixelOrder::Xrgb) {
    const Fit &f = scaler.fit();
    // Filled with a marker whose top byte is not zero, unlike the screens' pixels, so a view pixel
    // the scaler never wrote can be told from a drawn one.
    std::vector<uint32_t> view(size_t(f.viewWidth) * size_t(f.viewHeight), 0xDEADBEEF);
    scaler.draw(screen.data(), RECT{0, 0, kW, kH}, view.data(), order);
    return view;
}

// k is 0 for red, 1 for green and 2 for blue: channel(0x123456, 1) shifts by 8 and gives 0x34.
int channel(uint32_t c, int k) { return int((c >> (16 - 8 * k)) & 0xFF); }

} // namespace

TEST(ScreenFit, PictureRectangleForViewsAndPixelRatios) {
    for (const FitCase &c : kFits) {
        Fit f = fitOf(c);
        std::string what = std::to_string(int(c.width)) + "x" + std::to_string(int(c.height)) + " at " +
                           std::to_string(c.ratio) + (c.mode == ScaleMode::Whole ? " whole" : " fit");
        EXPECT_EQ(show(f.picture), show(c.picture)) << what;
        // The view keeps its full device size whatever the picture does: at 500x400 with whole
        // pixels the picture is 640x480, but the view stays 500x400.
        POINT device = w16::deviceSize(c.width, c.height, c.ratio);
        EXPECT_EQ(f.viewWidth, device.x) << what;
        EXPECT_EQ(f.viewHeight, device.y) << what;
    }
}

TEST(ScreenFit, CornersAndCentreMapBothWays) {
    struct Case {
        int viewWidth, viewHeight;
        POINT topLeft, centre, bottomRight; // the view pixels of screen 0,0, 320,240 and 639,479
    };
    // A screen pixel maps to the view pixel under the middle of its block. At 1920x1080 the scale
    // is 2.25 and the picture starts at x 240, so column 0 gives 240 + 0.5 * 2.25 = 241.1, hence
    // 241, and column 639 gives 240 + 639.5 * 2.25 = 1678.9, hence 1678.
    const Case cases[] = {
        {640, 480, {0, 0}, {320, 240}, {639, 479}},
        {1366, 768, {171, 0}, {683, 384}, {1194, 767}},
        {1920, 1080, {241, 1}, {961, 541}, {1678, 1078}},
        {900, 700, {0, 12}, {450, 350}, {899, 686}},
    };
    for (const Case &c : cases) {
        Fit f = fitScreen(c.viewWidth, c.viewHeight, ScaleMode::Fit);
        std::string what = std::to_string(c.viewWidth) + "x" + std::to_string(c.viewHeight);
        const POINT screenPoints[] = {{0, 0}, {320, 240}, {639, 479}};
        const POINT viewPoints[] = {c.topLeft, c.centre, c.bottomRight};
        for (int k = 0; k < 3; ++k) {
            POINT v = w16::screenToView(f, screenPoints[k].x, screenPoints[k].y);
            EXPECT_EQ(v.x, viewPoints[k].x) << what << " point " << k;
            EXPECT_EQ(v.y, viewPoints[k].y) << what << " point " << k;
            // Back from that view pixel, the very same screen pixel must come out.
            POINT s = w16::viewToScreen(f, v.x, v.y);
            EXPECT_EQ(s.x, screenPoints[k].x) << what << " point " << k;
            EXPECT_EQ(s.y, screenPoints[k].y) << what << " point " << k;
        }
        // the picture's own corners, and the black around it, go to the screen's corners
        const RECT &p = f.picture;
        // Each axis is clamped on its own, also for points outside the view: x -50 gives column 0,
        // while a y 50 below the view gives row 479.
        const POINT corners[][2] = {{{p.left, p.top}, {0, 0}},
                                    {{p.right - 1, p.bottom - 1}, {kW - 1, kH - 1}},
                                    {{0, 0}, {0, 0}},
                                    {{c.viewWidth - 1, c.viewHeight - 1}, {kW - 1, kH - 1}},
                                    {{-50, c.viewHeight + 50}, {0, kH - 1}}};
        for (const auto &[view, screen] : corners) {
            POINT s = w16::viewToScreen(f, view.x, view.y);
            EXPECT_EQ(s.x, screen.x) << what << " from " << view.x << "," << view.y;
            EXPECT_EQ(s.y, screen.y) << what << " from " << view.x << "," << view.y;
        }
    }
}

TEST(ScreenFit, EveryScreenPixelComesBackFromTheMiddleOfItsBlock) {
    for (const FitCase &c : kFits) {
        Fit f = fitOf(c);
        // In a narrower picture several screen pixels share one device pixel, so they cannot all
        // come back. The 500x400 view with whole pixels is still tried, since its picture is 640
        // wide though cut off.
        if (f.picture.right - f.picture.left < kW) continue; // more screen pixels than device pixels
        for (int x = 0; x < kW; ++x) {
            // The points run down the diagonal: y is x * 3 / 4 rounded down, which grows by at
            // most one a step, so every column and every row is met.
            POINT v = w16::screenToView(f, x, x * kH / kW);
            POINT s = w16::viewToScreen(f, v.x, v.y);
            ASSERT_EQ(s.x, x) << show(f.picture);
            ASSERT_EQ(s.y, x * kH / kW) << show(f.picture);
        }
    }
}

TEST(SharpScale, FlatColourStaysExactAndTheBlackAroundIsLeftAlone) {
    std::vector<uint32_t> screen(kW * kH, 0x00C0C0C0);
    for (const FitCase &c : kFits) {
        Fit f = fitOf(c);
        // Keeps the pixel loops short: 2560x1440 is 3.7 million pixels and stays, 2732x1536 is 4.2
        // million and is left out.
        if (size_t(f.viewWidth) * size_t(f.viewHeight) > 4000000) continue;
        SharpScaler scaler(f);
        std::vector<uint32_t> view = drawAll(scaler, screen);
        RECT inside = f.picture;
        for (int y = 0; y < f.viewHeight; ++y)
            for (int x = 0; x < f.viewWidth; ++x) {
                // With one colour everywhere, blending must give that colour back exactly, so
                // weights that do not add up to a whole show here. The test is exact at the edges
                // too: the last row and column of the picture are drawn, and the next ones still
                // hold the marker.
                bool in = x >= inside.left && x < inside.right && y >= inside.top && y < inside.bottom;
                ASSERT_EQ(view[size_t(y) * size_t(f.viewWidth) + size_t(x)], in ? 0x00C0C0C0u : 0xDEADBEEFu)
                    << show(f.picture) << " at " << x << "," << y;
            }
    }
}

TEST(SharpScale, WholeFactorsGiveBlocksOfTheScreenPixel) {
    std::vector<uint32_t> screen = noiseScreen(1);
    for (int k : {1, 2, 3}) {
        // Ten columns more than the picture needs put it at x 5, so the view's row length differs
        // from the picture's width and a mix-up of the two would show.
        SharpScaler scaler(fitScreen(kW * k + 10, kH * k, ScaleMode::Fit));
        std::vector<uint32_t> view = drawAll(scaler, screen);
        const int w = scaler.fit().viewWidth, left = scaler.fit().picture.left;
        EXPECT_EQ(left, 5);
        // Whole division gives the block: at factor 3, picture columns 6, 7 and 8 all show screen
        // column 2.
        for (int y = 0; y < kH * k; ++y)
            for (int x = 0; x < kW * k; ++x)
                ASSERT_EQ(view[size_t(y) * size_t(w) + size_t(left + x)], screen[size_t(y / k) * kW + size_t(x / k)])
                    << "factor " << k << " at " << x << "," << y;
    }
}

// Each row and column of the picture is a copy of one screen row or column,
// or a blend of two neighbours with one weight: tried on stripes of noise,
// where any wider blur or a blend of pixels that are not neighbours shows.
TEST(SharpScale, EachRowAndColumnIsACopyOrABlendOfTwoNeighbours) {
    std::mt19937 random(7);
    for (int size : {768, 800, 1080, 675, 1440, 960}) {
        // The view is one column wider than the 4:3 width rounded down, so the height decides the
        // scale and the picture fills all `size` rows, as `out` relies on. For 768 that is a view
        // of 1025 with a picture of 1024.
        Fit f = fitScreen(size * kW / kH + 1, size, ScaleMode::Fit);
        SharpScaler scaler(f);
        for (bool columns : {true, false}) {
            // n counts the screen's lines in the direction tried, and out the device lines they
            // are spread over.
            const int n = columns ? kW : kH, out = columns ? f.picture.right - f.picture.left : size;
            std::vector<uint32_t> line(static_cast<size_t>(n)), screen(kW * kH);
            // Blue stays zero. With red and green independent, a weight that fits one channel by
            // chance will rarely fit the other.
            for (uint32_t &p : line) p = random() & 0xFFFF00; // red and green differ on their own
            // Every line across the stripes is the same, so one probe line through the view, three
            // pixels inside the picture, is enough to see them all.
            for (int y = 0; y < kH; ++y)
                for (int x = 0; x < kW; ++x) screen[size_t(y) * kW + size_t(x)] = line[size_t(columns ? x : y)];
            std::vector<uint32_t> view = drawAll(scaler, screen);
            int pure = 0;
            for (int i = 0; i < out; ++i) {
                int vx = columns ? f.picture.left + i : f.picture.left + 3,
                    vy = columns ? f.picture.top + 3 : f.picture.top + i;
                uint32_t v = view[size_t(vy) * size_t(f.viewWidth) + size_t(vx)];
                // the pair of neighbours, and the weight, that make v
                bool made = false;
                // Rounded down: for 1024 columns, column 100 gives 100 * 640 / 1024 = 62. The
                // pairs tried then start at 60 to 63, fewer at the ends, where j and j + 1 must
                // both be on the screen.
                const int near = i * n / out; // where it lies on the screen
                for (int j = std::max(0, near - 2); j + 1 < n && j <= near + 1 && !made; ++j) {
                    uint32_t a = line[size_t(j)], b = line[size_t(j + 1)];
                    // Tries weights in steps of 1/64, from all b to all a. The loops stop at the
                    // first pair and weight that fit, so each device line is counted in `pure`
                    // once at most.
                    for (int wa = 0; wa <= 64 && !made; ++wa) {
                        made = true;
                        for (int k = 0; k < 2; ++k) {
                            double mix = (wa * channel(a, k) + (64 - wa) * channel(b, k)) / 64.0;
                            // The nearest weight tried is at most 1/128 off, which is under 2
                            // levels of 255; the rest of the 2.5 leaves half a level for rounding.
                            made = made && std::abs(mix - channel(v, k)) <= 2.5;
                        }
                        // A copy must be equal in all 32 bits; a value that is merely close counts
                        // as a blend.
                        if (made) pure += v == a || v == b;
                    }
                }
                ASSERT_TRUE(made) << size << (columns ? " column " : " row ") << i << " is #" << std::hex << v;
            }
            // only the seams between blocks are blended: at most one device pixel each
            EXPECT_GE(pure, out - (n - 1)) << size << (columns ? " columns" : " rows");
        }
    }
}

TEST(SharpScale, DrawingWhatChangedGivesTheSamePictureAsDrawingAll) {
    // The first and last pixel of the screen, a box at odd places, and one full row.
    const RECT changes[] = {{0, 0, 1, 1}, {639, 479, 640, 480}, {100, 50, 173, 91}, {0, 200, 640, 201}};
    for (const FitCase &c : kFits) {
        Fit f = fitOf(c);
        if (size_t(f.viewWidth) * size_t(f.viewHeight) > 4000000) continue;
        SharpScaler scaler(f);
        std::vector<uint32_t> screen = noiseScreen(2);
        std::vector<uint32_t> view = drawAll(scaler, screen);
        for (const RECT &r : changes) {
            // Turning over every bit of red and blue makes sure that each pixel in the rectangle
            // really changes. The changes add up from one rectangle to the next, and the view is
            // carried along, never drawn anew.
            for (int y = r.top; y < r.bottom; ++y)
                for (int x = r.left; x < r.right; ++x) screen[size_t(y) * kW + size_t(x)] ^= 0x00FF00FF;
            std::vector<uint32_t> before = view;
            // A changed pixel also shows in the seams it shares with its neighbours, so the
            // returned view rectangle has to take those in.
            RECT drawn = scaler.draw(screen.data(), r, view.data(), PixelOrder::Xrgb);
            std::vector<uint32_t> whole = drawAll(scaler, screen);
            for (int y = 0; y < f.viewHeight; ++y)
                for (int x = 0; x < f.viewWidth; ++x) {
                    size_t i = size_t(y) * size_t(f.viewWidth) + size_t(x);
                    bool inDrawn = x >= drawn.left && x < drawn.right && y >= drawn.top && y < drawn.bottom;
                    ASSERT_EQ(view[i], whole[i]) << show(f.picture) << " change " << show(r) << " at " << x << "," << y;
                    // Nothing outside the returned rectangle may be written, so a caller can pass
                    // on just that part of the view.
                    if (!inDrawn) {
                        ASSERT_EQ(view[i], before[i]) << show(f.picture) << " outside " << show(drawn);
                    }
                }
        }
    }
}

TEST(SharpScale, CanvasOrderIsRgbaBytesWithFullAlpha) {
    std::vector<uint32_t> screen(kW * kH, 0x00123456);
    SharpScaler scaler(fitScreen(kW, kH, ScaleMode::Fit));
    std::vector<uint32_t> view = drawAll(scaler, screen, PixelOrder::Rgba);
    // Read as bytes, because the order in memory is what counts: red, green, blue, then alpha,
    // which must be FF although the screen pixel's top byte is 0. At factor 1 the first view pixel
    // is a plain copy of the first screen pixel.
    const auto *bytes = reinterpret_cast<const uint8_t *>(view.data());
    EXPECT_EQ(bytes[0], 0x12);
    EXPECT_EQ(bytes[1], 0x34);
    EXPECT_EQ(bytes[2], 0x56);
    EXPECT_EQ(bytes[3], 0xFF);
}
