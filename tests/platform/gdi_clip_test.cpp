// Clipping of a context: clip rectangles and regions in logical coordinates,
// applied to every kind of drawing.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "win16.h"

using gdi_test::Canvas;
using gdi_test::Selected;
using Rows = std::vector<std::string>;

namespace {

// Black is painted through a clip onto a white canvas and the pixels are read back with the clip
// lifted, so a '#' marks exactly what the clip let through. The first tests set the clip by
// rectangle, by region and under a moved origin, and compare the picture row by row. The later
// ones need no picture: they build regions step by step with CombineRgn and compare the returned
// type and the bounding box. Coordinates are half open throughout, so the right and bottom edges
// of a rectangle lie outside it.
void fillAll(const Canvas &c) {
    RECT all{0, 0, c.width(), c.height()};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The pixels as they are, read past the context's clip.
Rows unclipped(const Canvas &c) {
    // GetPixel answers CLR_INVALID outside the clip, which rows() would show as '?'. The clip is
    // lifted for the reading only, and RestoreDC puts it back so that the caller's next drawing is
    // still clipped.
    SaveDC(c.dc());
    SelectClipRgn(c.dc(), nullptr);
    Rows rows = c.rows();
    RestoreDC(c.dc(), -1);
    return rows;
}

} // namespace

TEST(GdiClip, IntersectClipRectNarrowsEveryDrawing) {
    Canvas c(6, 4);
    EXPECT_EQ(IntersectClipRect(c.dc(), 1, 1, 5, 4), SIMPLEREGION);
    // The second rectangle cuts the first instead of replacing it: x 1..5 with 0..4 gives 1..4,
    // and y 1..4 with 0..3 gives 1..3, so three columns and two rows remain.
    EXPECT_EQ(IntersectClipRect(c.dc(), 0, 0, 4, 3), SIMPLEREGION);
    fillAll(c);
    EXPECT_EQ(unclipped(c), (Rows{"......", ".###..", ".###..", "......"}));
    RECT box;
    EXPECT_EQ(GetClipBox(c.dc(), &box), SIMPLEREGION);
    EXPECT_EQ(box.left, 1);
    EXPECT_EQ(box.top, 1);
    EXPECT_EQ(box.right, 4);
    EXPECT_EQ(box.bottom, 3);
    EXPECT_TRUE(PtVisible(c.dc(), 1, 1));
    EXPECT_FALSE(PtVisible(c.dc(), 4, 1));
    EXPECT_EQ(GetPixel(c.dc(), 0, 0), CLR_INVALID) << "outside the clip";
}

TEST(GdiClip, SelectClipRgnCopiesTheRegionAndNullRemovesIt) {
    Canvas c(5, 3);
    HRGN rgn = CreateRectRgn(3, 0, 5, 2);
    EXPECT_EQ(SelectClipRgn(c.dc(), rgn), SIMPLEREGION);
    EXPECT_TRUE(DeleteObject(rgn)) << "the context keeps its own copy";
    fillAll(c);
    EXPECT_EQ(unclipped(c), (Rows{"...##", "...##", "....."}));
    SelectClipRgn(c.dc(), nullptr);
    // With the clip gone, this wipes the first black area too, so the full rows below can come
    // only from the second fillAll.
    c.fill(RGB(255, 255, 255));
    fillAll(c);
    EXPECT_EQ(c.rows(), (Rows{"#####", "#####", "#####"}));
}

TEST(GdiClip, ExcludeClipRectLeavesAHole) {
    Canvas c(5, 3);
    // A 5 by 3 area without its three middle pixels is a ring, which no single rectangle
    // describes, hence COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 1, 1, 4, 2), COMPLEXREGION);
    fillAll(c);
    EXPECT_EQ(unclipped(c), (Rows{"#####", "#...#", "#####"}));
}

TEST(GdiClip, ClipFollowsTheOriginAndCoversShapesTextAndCopies) {
    Canvas c(8, 8), src(8, 8);
    src.fill(RGB(0, 0, 0));
    SetViewportOrg(c.dc(), 2, 2);
    IntersectClipRect(c.dc(), 0, 0, 3, 3); // device 2..4
    // The origin goes back before anything is drawn. The clip must stay at device 2..4, where it
    // was when set, and not slide back to 0..2 with the origin.
    SetViewportOrg(c.dc(), 0, 0);
    Selected brush(c.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc(), 0, 0, 8, 8);
    Rows shape = unclipped(c);
    // This fill is clipped as well and whitens only the 3 by 3 window, which is enough because
    // nothing outside it was ever painted.
    c.fill(RGB(255, 255, 255));
    BitBlt(c.dc(), 0, 0, 8, 8, src.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(unclipped(c), shape);
    EXPECT_EQ(shape[2], "..###...");
    EXPECT_EQ(shape[5], "........");
    c.fill(RGB(255, 255, 255));
    Selected font(c.dc(), CreateFont(-40, 0, 0, 0, FW_BOLD, 0, 0, 0, 0, 0, 0, 0, 0, "MS Sans Serif"));
    TextOut(c.dc(), -4, -10, "W", 1); // opaque: the cell covers the whole clip
    Rows text = unclipped(c);
    EXPECT_EQ(text[1], "........");
    // Joins columns 0 and 1 with columns 5 to 7, five pixels that must have stayed white. Columns
    // 2 to 4 are left out, since what the letter puts there depends on the font.
    EXPECT_EQ(text[2].substr(0, 2) + text[2].substr(5), ".....");
    EXPECT_EQ(text[5], "........");
}

TEST(GdiClip, ViewportOriginMovesLogicalCoordinates) {
    Canvas c(4, 2);
    SetViewportOrg(c.dc(), 1, 1);
    EXPECT_EQ(GetViewportOrg(c.dc()), DWORD(MAKELONG(1, 1)));
    SetPixel(c.dc(), 0, 0, RGB(0, 0, 0));
    // GetPixel takes logical coordinates too, so the origin must be zero again before rows()
    // reads, or the picture would come out shifted.
    SetViewportOrg(c.dc(), 0, 0);
    EXPECT_EQ(c.rows(), (Rows{"....", ".#.."}));
}

namespace {

// A region as a rectangle combined with others in turn: {mode, rectangle}.
struct Step {
    // One of the RGN_ codes. The region built so far is the first operand and r the second, which
    // matters for RGN_DIFF and RGN_COPY.
    int mode;
    RECT r;
};

// The type must follow the final shape, not the number of steps. Cutting {0, 10, 10, 20} from a 20
// by 20 square leaves an L, which is complex; adding the same piece again must give back one
// simple rectangle.
TEST(GdiClip, CombinedRegionsHaveTheTypeOfTheirShape) {
    const struct {
        const char *what;
        RECT first;
        std::vector<Step> steps;
        int type;
        RECT box;
    } cases[] = {
        {"one rectangle", {0, 0, 20, 10}, {}, SIMPLEREGION, {0, 0, 20, 10}},
        {"two halves side by side", {0, 0, 10, 10}, {{RGN_OR, {10, 0, 20, 10}}}, SIMPLEREGION, {0, 0, 20, 10}},
        {"a top and a bottom", {0, 0, 20, 5}, {{RGN_OR, {0, 5, 20, 10}}}, SIMPLEREGION, {0, 0, 20, 10}},
        {"an L", {0, 0, 20, 20}, {{RGN_DIFF, {0, 10, 10, 20}}}, COMPLEXREGION, {0, 0, 20, 20}},
        {"an L filled in again",
         {0, 0, 20, 20},
         {{RGN_DIFF, {0, 10, 10, 20}}, {RGN_OR, {0, 10, 10, 20}}},
         SIMPLEREGION,
         {0, 0, 20, 20}},
        {"a frame", {0, 0, 30, 30}, {{RGN_DIFF, {10, 10, 20, 20}}}, COMPLEXREGION, {0, 0, 30, 30}},
        {"two apart", {0, 0, 10, 10}, {{RGN_OR, {20, 0, 30, 10}}}, COMPLEXREGION, {0, 0, 30, 10}},
        {"the overlap", {0, 0, 20, 20}, {{RGN_AND, {10, 10, 30, 30}}}, SIMPLEREGION, {10, 10, 20, 20}},
        {"no overlap", {0, 0, 10, 10}, {{RGN_AND, {20, 20, 30, 30}}}, NULLREGION, {0, 0, 0, 0}},
        {"either but not both", {0, 0, 20, 10}, {{RGN_XOR, {10, 0, 20, 10}}}, SIMPLEREGION, {0, 0, 10, 10}},
        {"itself either but not both", {0, 0, 20, 10}, {{RGN_XOR, {0, 0, 20, 10}}}, NULLREGION, {0, 0, 0, 0}},
        {"a copy", {0, 0, 20, 10}, {{RGN_COPY, {50, 50, 60, 60}}}, SIMPLEREGION, {0, 0, 20, 10}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        HRGN rgn = CreateRectRgnIndirect(&c.first);
        int type = ERROR;
        for (const Step &s : c.steps) {
            HRGN other = CreateRectRgnIndirect(&s.r);
            // The region is both target and first operand, so each step works on the result of the
            // one before.
            type = CombineRgn(rgn, rgn, other, s.mode);
            DeleteObject(other);
        }
        // Starts from values no case expects, so an empty region passes only if GetRgnBox really
        // writes zeros.
        RECT box{-1, -1, -1, -1};
        EXPECT_EQ(GetRgnBox(rgn, &box), c.type);
        if (!c.steps.empty()) {
            EXPECT_EQ(type, c.type) << "CombineRgn's answer";
        }
        EXPECT_EQ(box.left, c.box.left);
        EXPECT_EQ(box.top, c.box.top);
        EXPECT_EQ(box.right, c.box.right);
        EXPECT_EQ(box.bottom, c.box.bottom);
        // a clip of the same shape has the same type
        HDC dc = CreateCompatibleDC(nullptr);
        // The context still holds its default 1 by 1 bitmap, so the type must come from the region
        // itself and not from its overlap with the surface.
        EXPECT_EQ(SelectClipRgn(dc, rgn), c.type);
        DeleteDC(dc);
        DeleteObject(rgn);
    }
}

TEST(GdiClip, CombineRgnRefusesWhatIsNoRegionOrNoMode) {
    HRGN a = CreateRectRgn(0, 0, 10, 10), b = CreateRectRgn(5, 5, 15, 15);
    // The modes run from RGN_AND, which is 1, to RGN_COPY, so this call and the next try the
    // values just outside both ends.
    EXPECT_EQ(CombineRgn(a, a, b, 0), ERROR);
    EXPECT_EQ(CombineRgn(a, a, b, RGN_COPY + 1), ERROR);
    EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(nullptr, a, b, RGN_OR), ERROR);
    EXPECT_EQ(CombineRgn(a, a, nullptr, RGN_COPY), SIMPLEREGION) << "a copy needs no second region";
    HBRUSH brush = CreateSolidBrush(RGB(1, 2, 3));
    // The brush is a live GDI object of the wrong kind, so checking that the handle exists is not
    // enough to refuse it.
    EXPECT_EQ(CombineRgn(a, reinterpret_cast<HRGN>(brush), b, RGN_OR), ERROR);
    RECT box;
    EXPECT_EQ(GetRgnBox(reinterpret_cast<HRGN>(brush), &box), ERROR);
    DeleteObject(brush);
    DeleteObject(a);
    DeleteObject(b);
}

} // namespace
