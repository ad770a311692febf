// The pictures of the fractions: wedges of a circle, bars and squares, the
// numerator's parts blue and nothing filled across a border.
#include <gtest/gtest.h>

#include <map>
#include <vector>

#include "activities/module1d.h"
#include "draw_test_support.h"
#include "program_test.h"

namespace {

const COLORREF kBlue = RGB(0, 0, 255);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kBlack = RGB(0, 0, 0);
// A card where the game puts its first one.
const RECT kCard = {59, 214, 155, 342};

// The regions of a picture: the pixels that are not black, joined to their
// four neighbours, apart from the one around the picture.
struct Region {
    int blue = 0, white = 0, other = 0;
    POINT first{};
};

class Picture {
public:
    Picture(int numerator, int denominator, int style) : canvas_(200, 400) {
        SavedEngineGlobals saved;
        DepictFraction(canvas_.hdc, &kCard, numerator, denominator, style);
        Label();
    }
    COLORREF At(int x, int y) const { return canvas_.At(x, y); }
    RECT Ink() const { return canvas_.InkBounds(); }
    // The regions inside the outline, in the order met row by row.
    std::vector<Region> regions;
    // The region around the picture reaches the canvas's corner and is white.
    Region outside;
    // The region of a pixel inside: its index in regions, or -1.
    int RegionAt(int x, int y) const {
        auto it = label_.find(y * 1000 + x);
        return it == label_.end() ? -1 : it->second;
    }

private:
    void Label() {
        const int w = 200, h = 400;
        std::vector<int> seen(w * h, -2);
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) {
                if (seen[y * w + x] != -2 || At(x, y) == kBlack) continue;
                const bool around = x == 0 && y == 0;
                Region region;
                region.first = {x, y};
                const int index = around ? -1 : static_cast<int>(regions.size());
                std::vector<POINT> stack{{x, y}};
                seen[y * w + x] = index;
                while (!stack.empty()) {
                    POINT p = stack.back();
                    stack.pop_back();
                    const COLORREF c = At(p.x, p.y);
                    (c == kBlue ? region.blue : c == kWhite ? region.white : region.other)++;
                    if (!around) label_[p.y * 1000 + p.x] = index;
                    const POINT next[4] = {{p.x + 1, p.y}, {p.x - 1, p.y}, {p.x, p.y + 1}, {p.x, p.y - 1}};
                    for (POINT q : next) {
                        if (q.x < 0 || q.y < 0 || q.x >= w || q.y >= h) continue;
                        if (seen[q.y * w + q.x] != -2 || At(q.x, q.y) == kBlack) continue;
                        seen[q.y * w + q.x] = index;
                        stack.push_back(q);
                    }
                }
                if (around) outside = region;
                else regions.push_back(region);
            }
    }
    Canvas canvas_;
    std::map<int, int> label_;
};

const char *const kStyles[] = {"circle", "bars", "squares"};

// Every fraction of the game in every style: as many regions as the
// denominator, each one colour, the numerator's many of them blue, the blue
// area the numerator's share, and nothing drawn outside the card.
using DepictFraction = ProgramTest;

TEST_F(DepictFraction, EveryFractionInEveryStyleShowsItsShare) {
    for (int style = 0; style < 3; ++style)
        for (int k = 0; k < N_FRACTIONS; ++k) {
            const int n = numers[k], d = denoms[k];
            SCOPED_TRACE(testing::Message() << n << "/" << d << " as " << kStyles[style]);
            Picture picture(n, d, style);
            EXPECT_EQ(picture.outside.blue, 0) << "a fill ran out of the picture";
            EXPECT_EQ(picture.outside.other, 0);
            const RECT ink = picture.Ink();
            EXPECT_GE(ink.left, kCard.left);
            EXPECT_GE(ink.top, kCard.top);
            EXPECT_LE(ink.right, kCard.right);
            EXPECT_LE(ink.bottom, kCard.bottom);
            if (style == 0) {
                // the circle drawn alone, filled black: the radii stay inside it
                Canvas disc(200, 400);
                SelectObject(disc.hdc, GetStockObject(BLACK_BRUSH));
                Ellipse(disc.hdc, kCard.left + 8, kCard.top + 24, kCard.left + 88, kCard.top + 104);
                int outside = 0;
                for (int y = ink.top; y < ink.bottom; ++y)
                    for (int x = ink.left; x < ink.right; ++x)
                        outside += picture.At(x, y) != kWhite && disc.At(x, y) == kWhite;
                EXPECT_EQ(outside, 0) << "pixels drawn outside the circle";
            }
            ASSERT_EQ(picture.regions.size(), static_cast<size_t>(d)) << "parts joined or split";
            int blueParts = 0, blue = 0, all = 0;
            for (const Region &r : picture.regions) {
                EXPECT_EQ(r.other, 0);
                EXPECT_TRUE(r.blue == 0 || r.white == 0) << "a part half filled at " << r.first.x << "," << r.first.y;
                blueParts += r.blue > 0;
                blue += r.blue;
                all += r.blue + r.white;
            }
            EXPECT_EQ(blueParts, n);
            const double share = double(blue) / all, wanted = double(n) / d;
            if (style == 0) EXPECT_NEAR(share, wanted, 0.03);
            else EXPECT_DOUBLE_EQ(share, wanted) << "bars and squares are all the same size";
        }
}

// The wedges of a circle come counter-clockwise on screen from the radius
// straight down: the numerator's blue ones are the first of them.
TEST_F(DepictFraction, CircleWedgesTurnCounterClockwiseFromTheBottom) {
    const int cx = kCard.left + 48, cy = kCard.top + 64;
    // 1/4: the radii straight down, right, up and left; the first wedge is
    // the bottom right quarter
    Picture quarter(1, 4, 0);
    EXPECT_EQ(quarter.At(cx + 15, cy + 15), kBlue);
    EXPECT_EQ(quarter.At(cx + 15, cy - 15), kWhite);
    EXPECT_EQ(quarter.At(cx - 15, cy - 15), kWhite);
    EXPECT_EQ(quarter.At(cx - 15, cy + 15), kWhite);
    // 3/4 leaves the bottom left quarter white
    Picture threeQuarters(3, 4, 0);
    EXPECT_EQ(threeQuarters.At(cx - 15, cy + 15), kWhite);
    EXPECT_EQ(threeQuarters.At(cx + 15, cy - 15), kBlue);
    EXPECT_EQ(threeQuarters.At(cx - 15, cy - 15), kBlue);
}

TEST_F(DepictFraction, OneHalfIsACircleWithAVerticalDiameterBlueOnTheRight) {
    Picture half(1, 2, 0);
    // the circle box is 80 by 80, 8 from the card's left and 24 from its top
    const RECT ink = half.Ink();
    EXPECT_EQ(ink.left, kCard.left + 8);
    EXPECT_EQ(ink.top, kCard.top + 24);
    EXPECT_EQ(ink.right, kCard.left + 88);
    EXPECT_EQ(ink.bottom, kCard.top + 104);
    const int cx = kCard.left + 48, cy = kCard.top + 64;
    for (int y = cy - 39; y <= cy + 39; ++y) EXPECT_EQ(half.At(cx, y), kBlack) << "diameter at y " << y;
    for (int x : {cx - 30, cx - 10, cx - 1}) EXPECT_EQ(half.At(x, cy), kWhite) << x;
    for (int x : {cx + 1, cx + 10, cx + 30}) EXPECT_EQ(half.At(x, cy), kBlue) << x;
}

TEST_F(DepictFraction, SevenEighthsAsBarsElevenWideAtTenPixelSteps) {
    Picture bars(7, 8, 1);
    const int left = kCard.left + 8, top = kCard.top + 24;
    const RECT ink = bars.Ink();
    EXPECT_EQ(ink.left, left);
    EXPECT_EQ(ink.right - ink.left, 81);
    EXPECT_EQ(ink.top, top);
    EXPECT_EQ(ink.bottom - ink.top, 80);
    for (int i = 0; i <= 8; ++i) EXPECT_EQ(bars.At(left + 10 * i, top + 40), kBlack) << "shared border " << i;
    for (int i = 0; i < 8; ++i)
        for (int x = left + 10 * i + 1; x < left + 10 * i + 10; ++x)
            EXPECT_EQ(bars.At(x, top + 40), i < 7 ? kBlue : kWhite) << "bar " << i << " x " << x;
}

// The squares are 22 by 22 at 21-pixel steps; the parts are named by the
// top-left corner of each square relative to the card.
struct SquareCase {
    int numerator, denominator;
    std::vector<POINT> blue, white;
};

TEST_F(DepictFraction, SquaresWalkDownTheLeftColumnAndUpTheRight) {
    const SquareCase cases[] = {
        // 3 rows by 2: all but the top-right blue
        {5, 6, {{26, 31}, {26, 52}, {26, 73}, {47, 73}, {47, 52}}, {{47, 31}}},
        // a left column of three, a right one of two at the bottom, placed
        // as if two rows high: the left column blue
        {3, 5, {{26, 42}, {26, 63}, {26, 84}}, {{47, 84}, {47, 63}}},
        // one column of three, 11 pixels left of the middle
        {2, 3, {{26, 31}, {26, 52}}, {{26, 73}}},
        // one column of two in the middle
        {1, 2, {{37, 42}}, {{37, 63}}},
        // 4 rows by 2
        {3, 8, {{26, 20}, {26, 41}, {26, 62}}, {{26, 83}, {47, 83}, {47, 62}, {47, 41}, {47, 20}}},
    };
    for (const SquareCase &c : cases) {
        SCOPED_TRACE(testing::Message() << c.numerator << "/" << c.denominator);
        Picture squares(c.numerator, c.denominator, 2);
        auto check = [&](POINT corner, COLORREF inside) {
            const int x = kCard.left + corner.x, y = kCard.top + corner.y;
            EXPECT_EQ(squares.At(x, y), kBlack) << "corner " << corner.x << "," << corner.y;
            EXPECT_EQ(squares.At(x + 21, y + 21), kBlack);
            EXPECT_EQ(squares.At(x + 11, y + 11), inside) << "square at " << corner.x << "," << corner.y;
        };
        for (POINT p : c.blue) check(p, kBlue);
        for (POINT p : c.white) check(p, kWhite);
    }
}

} // namespace
