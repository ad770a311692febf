// Shapes and lines with the old conventions: right and bottom exclusive,
// outlines inside the box for PS_INSIDEFRAME, styled gaps, arcs, flood fill.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "win16.h"

using gdi_test::Canvas;
using gdi_test::Selected;
using Rows = std::vector<std::string>;

namespace {

// Draws rectangles, lines, curves and fills on small in-memory bitmaps and checks which pixels
// change. Each test makes its own Canvas, white at first, sets the pen, brush and modes it needs,
// draws, and compares either the whole picture as rows of characters or chosen pixels. A grey
// ground, where one is laid, tells untouched pixels from the white of the default brush and the
// black of the default pen. Selected guards are declared after their canvas, so they restore the
// old object and delete their own while the context still exists.
const COLORREF kBlack = RGB(0, 0, 0), kWhite = RGB(255, 255, 255), kGrey = RGB(128, 128, 128);
const COLORREF kRed = RGB(255, 0, 0);

// '#' black, '.' white, '-' grey, 'r' red.
Rows picture(const Canvas &c) {
    // A colour outside these four becomes '?', so a wrong or blended colour fails the comparison
    // instead of passing for ground.
    return c.rows(RECT{0, 0, c.width(), c.height()}, {{kBlack, '#'}, {kWhite, '.'}, {kGrey, '-'}, {kRed, 'r'}});
}

} // namespace

TEST(GdiShapes, RectangleTouchesPixelsZeroToNine) {
    Canvas c(12, 12);
    c.fill(kGrey);
    EXPECT_TRUE(Rectangle(c.dc(), 0, 0, 10, 10));
    Rows rows = picture(c);
    EXPECT_EQ(rows[0], "##########--");
    // Outline at columns 0 and 9, default white brush between them; columns 10 and 11 must keep
    // the grey ground.
    for (int y = 1; y < 9; ++y) EXPECT_EQ(rows[size_t(y)], "#........#--") << y;
    EXPECT_EQ(rows[9], "##########--");
    EXPECT_EQ(rows[10], "------------");
}

// With the null pen the box 1 to 5 fills pixels 1 to 3 only; an outlined rectangle would reach
// pixel 4.
TEST(GdiShapes, WithoutAnOutlineTheFillIsOnePixelSmaller) {
    Canvas c(6, 6);
    c.fill(kGrey);
    Selected brush(c.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    Rectangle(c.dc(), 1, 1, 5, 5);
    EXPECT_EQ(picture(c), (Rows{"------", "-###--", "-###--", "-###--", "------", "------"}));
}

// A focus frame: PS_INSIDEFRAME of width 2 over a rectangle grown by 2 lies
// wholly inside the grown rectangle.
TEST(GdiShapes, InsideFramePenStaysInsideTheBox) {
    Canvas c(10, 10);
    c.fill(kGrey);
    RECT r{3, 3, 7, 7};
    // Turns 3..7 into 1..9, that is pixels 1 to 8. The frame takes two pixels on each side, which
    // leaves exactly the original pixels 3 to 6 uncovered.
    InflateRect(&r, 2, 2);
    Selected pen(c.dc(), CreatePen(PS_INSIDEFRAME, 2, kRed));
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), r.left, r.top, r.right, r.bottom);
    EXPECT_EQ(picture(c), (Rows{"----------", "-rrrrrrrr-", "-rrrrrrrr-", "-rr----rr-", "-rr----rr-", "-rr----rr-",
                                "-rr----rr-", "-rrrrrrrr-", "-rrrrrrrr-", "----------"}));
}

TEST(GdiShapes, WidePensAreCentredOnTheEdgePixels) {
    Canvas c(9, 9);
    c.fill(kGrey);
    Selected pen(c.dc(), CreatePen(PS_SOLID, 3, kBlack));
    // The bands cover 1 to 3 and 5 to 7 in both directions, so the default white brush shows at
    // pixel (4, 4) alone.
    Rectangle(c.dc(), 2, 2, 7, 7);
    // Edge pixels 2 and 6, each covered from one pixel before to one after.
    EXPECT_EQ(picture(c), (Rows{"---------", "-#######-", "-#######-", "-#######-", "-###.###-", "-#######-",
                                "-#######-", "-#######-", "---------"}));
}

// The focus frame of menus: a dotted pen XORed over the screen with an opaque
// white background, so the dots leave the screen alone and the gaps invert it.
TEST(GdiShapes, DottedXorRectangleInvertsTheGaps) {
    const int w = 8, h = 6;
    Canvas c(w, h);
    // The ground differs from pixel to pixel, so a frame that overwrote the screen instead of
    // combining with it could not match.
    auto pattern = [](int x, int y) { return RGB(40 * x, 30 * y, (x + y) % 2 ? 200 : 60); };
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) SetPixel(c.dc(), x, y, pattern(x, y));
    Selected pen(c.dc(), CreatePen(PS_DOT, 1, kBlack));
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    SetROP2(c.dc(), R2_XORPEN);
    // The gaps are drawn only in opaque mode; in transparent mode the XOR would never reach them.
    ASSERT_EQ(GetBkMode(c.dc()), OPAQUE);
    Rectangle(c.dc(), 0, 0, w, h);

    // The outline walked clockwise from the top-left corner: three on, three off.
    std::vector<POINT> walk;
    // Each leg starts one pixel past the corner that ended the one before, so every edge pixel is
    // listed once: 8 + 5 + 7 + 4 = 24, four whole periods of the dot pattern.
    for (int x = 0; x < w; ++x) walk.push_back({x, 0});
    for (int y = 1; y < h; ++y) walk.push_back({w - 1, y});
    for (int x = w - 2; x >= 0; --x) walk.push_back({x, h - 1});
    for (int y = h - 2; y > 0; --y) walk.push_back({0, y});
    std::vector<std::vector<bool>> gap(h, std::vector<bool>(w, false));
    // The pattern runs on around corners: the top row ends at k = 7, so the right side begins at k
    // = 8 with the last pixel of a dot and its gap starts at k = 9.
    for (size_t k = 0; k < walk.size(); ++k) gap[size_t(walk[k].y)][size_t(walk[k].x)] = k % 6 >= 3;
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            COLORREF p = pattern(x, y);
            // XOR with white flips all three channels, so (40, 30, 60) becomes (215, 225, 195).
            // The mask clears the top byte, which a COLORREF read from a pixel leaves at zero.
            COLORREF want = gap[size_t(y)][size_t(x)] ? (~p & 0x00FFFFFF) : p;
            EXPECT_EQ(c.at(x, y), want) << x << "," << y;
        }
}

TEST(GdiShapes, TransparentModeLeavesDotGapsAlone) {
    Canvas c(8, 1);
    c.fill(kGrey);
    Selected pen(c.dc(), CreatePen(PS_DOT, 1, kBlack));
    SetBkMode(c.dc(), TRANSPARENT);
    MoveTo(c.dc(), 0, 0);
    LineTo(c.dc(), 8, 0);
    EXPECT_EQ(picture(c), Rows{"###---##"});
    // The second line goes over the first without a refill. MoveTo and LineTo start the pattern
    // afresh, so the dots fall on the same pixels and only the gaps change, from grey to the
    // background colour.
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), kRed);
    MoveTo(c.dc(), 0, 0);
    LineTo(c.dc(), 8, 0);
    EXPECT_EQ(picture(c), Rows{"###rrr##"});
}

TEST(GdiShapes, LinesLeaveOutTheirLastPoint) {
    Canvas c(5, 5);
    // MoveTo returns the previous position, x in the low word and y in the high word; a new
    // context starts at (0, 0).
    EXPECT_EQ(MoveTo(c.dc(), 0, 0), DWORD(MAKELONG(0, 0)));
    LineTo(c.dc(), 4, 0);
    LineTo(c.dc(), 4, 4);
    LineTo(c.dc(), 0, 0);
    EXPECT_EQ(GetCurrentPosition(c.dc()), DWORD(MAKELONG(0, 0)));
    // Each line stops short of its end, which the next line starts from.
    EXPECT_EQ(picture(c), (Rows{"#####", ".#..#", "..#.#", "...##", "....#"}));
    // In the closed triangle above, the next line hides each missing end. A single line on its own
    // shows it: pixel 3 stays white.
    Canvas d(4, 1);
    MoveTo(d.dc(), 0, 0);
    LineTo(d.dc(), 3, 0);
    EXPECT_EQ(picture(d), Rows{"###."});
}

TEST(GdiShapes, WideLinesAreSolidBands) {
    Canvas c(6, 5);
    Selected pen(c.dc(), CreatePen(PS_DOT, 2, kBlack)); // wide pens draw solid
    MoveTo(c.dc(), 1, 2);
    // An even width leans up and to the left: a point covers itself and the pixel before it. So x
    // = 1 to 4 gives columns 0 to 4, and y = 2 gives rows 1 and 2.
    LineTo(c.dc(), 5, 2);
    // A square nib two pixels wide swept over x = 1 .. 4.
    EXPECT_EQ(picture(c), (Rows{"......", "#####.", "#####.", "......", "......"}));
}

TEST(GdiShapes, ArcRunsCounterClockwise) {
    // From the bottom middle to the top middle: the right half only.
    Canvas c(20, 20);
    // The last four numbers are the start and end points, here (10, 20) and (10, 0).
    // Counter-clockwise is as seen on the screen, where y grows downwards.
    Arc(c.dc(), 0, 0, 20, 20, 10, 20, 10, 0);
    int left = 0, right = 0;
    for (int y = 0; y < 20; ++y)
        for (int x = 0; x < 20; ++x)
            if (c.at(x, y) == kBlack) (x < 10 ? left : right)++;
    EXPECT_EQ(left, 0);
    // Only a lower bound, as the exact curve is left open. An unbroken half circle crosses all 20
    // rows and so has at least one pixel in each.
    EXPECT_GT(right, 20);
    EXPECT_EQ(c.at(19, 9), kBlack);
    EXPECT_EQ(c.at(10, 0), kBlack);
    EXPECT_EQ(c.at(10, 19), kBlack);
    EXPECT_EQ(c.at(5, 5), kWhite) << "nothing filled";

    // The other way round: the left half.
    Canvas d(20, 20);
    // Same box with the two points swapped, which selects the other half.
    Arc(d.dc(), 0, 0, 20, 20, 10, 0, 10, 20);
    EXPECT_EQ(d.at(0, 10), kBlack);
    EXPECT_EQ(d.at(19, 10), kWhite);
}

TEST(GdiShapes, EllipseIsSymmetricAndInsideItsBox) {
    Canvas c(11, 9);
    c.fill(kGrey);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    // The box covers columns 1 to 9 and rows 1 to 7, centred on the 11 by 9 canvas. That is why
    // whole rows, ground included, can be compared with their mirror images about column 5 and row
    // 4.
    Ellipse(c.dc(), 1, 1, 10, 8);
    Rows rows = picture(c);
    EXPECT_EQ(rows[0], "-----------");
    EXPECT_EQ(rows[8], "-----------");
    EXPECT_EQ(rows[4].substr(0, 3), "-#r") << "touches both sides";
    EXPECT_EQ(rows[4].substr(8), "r#-");
    EXPECT_EQ(rows[1][1], '-') << "corners stay";
    EXPECT_NE(rows[1].find('#'), std::string::npos) << "touches the top";
    for (size_t y = 0; y < rows.size(); ++y) {
        EXPECT_EQ(rows[y], std::string(rows[y].rbegin(), rows[y].rend())) << "mirror " << y;
        EXPECT_EQ(rows[y], rows[8 - y]) << "flip " << y;
    }
}

TEST(GdiShapes, RoundRectCutsItsCorners) {
    Canvas c(10, 10);
    c.fill(kGrey);
    // The last two numbers are the full width and height of the corner ellipse, so each corner
    // curves over 3 pixels and the middle of every side stays straight.
    RoundRect(c.dc(), 0, 0, 10, 10, 6, 6);
    Rows rows = picture(c);
    EXPECT_EQ(rows[0][0], '-');
    EXPECT_EQ(rows[0][5], '#');
    EXPECT_EQ(rows[5][0], '#');
    EXPECT_EQ(rows[9][9], '-');
    EXPECT_EQ(rows[5][5], '.');
}

TEST(GdiShapes, PieFillsItsWedge) {
    Canvas c(21, 21);
    c.fill(kGrey);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    // From the right middle to the top middle: the upper right quarter.
    Pie(c.dc(), 0, 0, 21, 21, 21, 10, 10, 0);
    // One point inside the wedge, then one each in the upper left and lower right quarters, which
    // must keep the ground.
    EXPECT_EQ(c.at(15, 5), kRed);
    EXPECT_EQ(c.at(5, 5), kGrey);
    EXPECT_EQ(c.at(15, 15), kGrey);
    EXPECT_EQ(c.at(14, 10), kBlack) << "the radius to the start";
    EXPECT_EQ(c.at(10, 4), kBlack) << "the radius to the end";
}

TEST(GdiShapes, PolygonFillsByTheAlternateRule) {
    Canvas c(6, 5);
    c.fill(kGrey);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    const POINT box[] = {{1, 1}, {5, 1}, {5, 4}, {1, 4}};
    // Pixels 1 to 4 by 1 to 3 are filled: only the right and bottom edges are left out. Rectangle
    // with the null pen would lose one more column and row.
    Polygon(c.dc(), box, 4);
    EXPECT_EQ(picture(c), (Rows{"------", "-rrrr-", "-rrrr-", "-rrrr-", "------"}));
}

TEST(GdiShapes, FloodFillStopsAtTheBlackBorder) {
    Canvas c(9, 7);
    SelectObject(c.dc(), GetStockObject(NULL_BRUSH));
    Rectangle(c.dc(), 1, 1, 8, 6);
    SetPixel(c.dc(), 3, 3, kBlack); // an island, filled around
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    // The last argument is the colour that stops the fill. The brush colour spreads from (4, 2)
    // over everything else it can reach, passing around the island.
    EXPECT_TRUE(FloodFill(c.dc(), 4, 2, kBlack));
    EXPECT_EQ(picture(c),
              (Rows{".........", ".#######.", ".#rrrrr#.", ".#r#rrr#.", ".#rrrrr#.", ".#######.", "........."}));
    EXPECT_FALSE(FloodFill(c.dc(), 1, 1, kBlack)) << "starting on the border";
    EXPECT_FALSE(FloodFill(c.dc(), 40, 40, kBlack)) << "outside";
}

TEST(GdiShapes, FloodFillPassesDiagonalGapsOnlyFourWays) {
    Canvas c(5, 5);
    const Rows walls = {"..#..", "..#..", "###..", ".....", "....."};
    for (int y = 0; y < 5; ++y)
        for (int x = 0; x < 5; ++x)
            if (walls[size_t(y)][size_t(x)] == '#') SetPixel(c.dc(), x, y, kBlack);
    Selected brush(c.dc(), CreateSolidBrush(kRed));
    // The walls close off a two by two pocket in the corner, and the fill has to stay in it.
    ExtFloodFill(c.dc(), 0, 0, kBlack, FLOODFILLBORDER);
    EXPECT_EQ(picture(c), (Rows{"rr#..", "rr#..", "###..", ".....", "....."}));
    // Here the colour means the opposite: the fill spreads only over pixels that have it, so all
    // the remaining white turns red.
    ExtFloodFill(c.dc(), 4, 4, kWhite, FLOODFILLSURFACE);
    EXPECT_EQ(picture(c), (Rows{"rr#rr", "rr#rr", "###rr", "rrrrr", "rrrrr"}));
}

TEST(GdiShapes, RectangleFillsAndFrames) {
    Canvas c(6, 4);
    c.fill(kGrey);
    RECT r{1, 1, 5, 3};
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(picture(c), (Rows{"------", "-....-", "-....-", "------"}));
    // The box is two pixels high, so a one-pixel frame covers it completely and no white is left
    // inside.
    FrameRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
    RECT inner{2, 1, 4, 2};
    // The two white pixels in the picture below come from this inversion of black, not from the
    // earlier fill.
    InvertRect(c.dc(), &inner);
    EXPECT_EQ(picture(c), (Rows{"------", "-#..#-", "-####-", "------"}));
}

TEST(GdiShapes, HatchedBrushGapsFollowTheBackgroundMode) {
    Canvas c(8, 8);
    c.fill(kGrey);
    // Passed straight to FillRect and never selected, so it needs no guard but must be deleted by
    // hand.
    HBRUSH hatch = CreateHatchBrush(HS_HORIZONTAL, kRed);
    RECT all{0, 0, 8, 8};
    SetBkMode(c.dc(), TRANSPARENT);
    FillRect(c.dc(), &all, hatch);
    Rows rows = picture(c);
    EXPECT_EQ(rows[4], "rrrrrrrr");
    EXPECT_EQ(rows[3], "--------") << "gaps untouched";
    SetBkMode(c.dc(), OPAQUE);
    SetBkColor(c.dc(), kWhite);
    FillRect(c.dc(), &all, hatch);
    EXPECT_EQ(picture(c)[3], "........") << "gaps in the background colour";
    DeleteObject(hatch);
}

TEST(GdiShapes, ExtremeCoordinatesAreClippedSafely) {
    // Fits a 32-bit int, but the distance from -big to big is 4000000000 and does not, so extents
    // cannot simply be subtracted as int.
    const int big = 2000000000;
    Canvas c(4, 3), src(4, 3);
    Selected brush(c.dc(), GetStockObject(BLACK_BRUSH));
    SelectObject(c.dc(), GetStockObject(NULL_PEN));
    EXPECT_TRUE(Rectangle(c.dc(), -big, -big, big, big));
    EXPECT_EQ(picture(c), (Rows{"####", "####", "####"}));
    c.fill(kWhite);
    SelectObject(c.dc(), GetStockObject(BLACK_PEN));
    Ellipse(c.dc(), -big, -big, big, big);
    MoveTo(c.dc(), -big, 1);
    LineTo(c.dc(), big, 1);
    EXPECT_EQ(picture(c)[1], "####");
    // Neither call has source pixels to copy, yet both must report success.
    EXPECT_TRUE(BitBlt(c.dc(), -big, -big, big, big, src.dc(), big, big, SRCCOPY));
    EXPECT_TRUE(StretchBlt(c.dc(), 0, 0, big, big, src.dc(), -big, 0, 4, 3, SRCCOPY));
    EXPECT_TRUE(TextOut(c.dc(), -big, big, "x", 1));
    RECT r{-big, -big, big, big};
    EXPECT_EQ(IntersectClipRect(c.dc(), -big, -big, big, big), SIMPLEREGION);
    // The clip still holds the whole canvas, so this fill must turn every pixel white.
    FillRect(c.dc(), &r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    EXPECT_EQ(picture(c), (Rows{"....", "....", "...."}));
}
