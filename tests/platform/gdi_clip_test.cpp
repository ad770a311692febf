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

// Asks for the whole canvas to be painted, so the black pixels left afterwards are a picture of
// the clip itself.
void fillAll(const Canvas &c) {
    RECT all{0, 0, c.width(), c.height()};
    FillRect(c.dc(), &all, static_cast<HBRUSH>(GetStockObject(BLACK_BRUSH)));
}

// The pixels as they are, read past the context's clip.
Rows unclipped(const Canvas &c) {
    // GetPixel gives CLR_INVALID outside the clip, so the clip has to be off while reading. Saving
    // and restoring the context puts it back, which lets a test go on drawing with the same clip.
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
    // The second rectangle is intersected with the first and does not replace it: (1,1,5,4) and
    // (0,0,4,3) leave (1,1,4,3). Right and bottom edges are exclusive, so columns 1 to 3 of rows 1
    // and 2 can be painted.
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
    c.fill(RGB(255, 255, 255));
    fillAll(c);
    EXPECT_EQ(c.rows(), (Rows{"#####", "#####", "#####"}));
}

TEST(GdiClip, ExcludeClipRectLeavesAHole) {
    Canvas c(5, 3);
    // Taking a hole out of the full 5 by 3 canvas leaves an area that is no longer one rectangle,
    // hence COMPLEXREGION.
    EXPECT_EQ(ExcludeClipRect(c.dc(), 1, 1, 4, 2), COMPLEXREGION);
    fillAll(c);
    EXPECT_EQ(unclipped(c), (Rows{"#####", "#...#", "#####"}));
}

TEST(GdiClip, ClipFollowsTheOriginAndCoversShapesTextAndCopies) {
    Canvas c(8, 8), src(8, 8);
    src.fill(RGB(0, 0, 0));
    SetViewportOrg(c.dc(), 2, 2);
    IntersectClipRect(c.dc(), 0, 0, 3, 3); // device 2..4
    // The clip was fixed in device coordinates when it was set, so moving the origin back does not
    // move it. Everything below draws in plain device positions against a clip of 2 to 4 both
    // ways.
    SetViewportOrg(c.dc(), 0, 0);
    Selected brush(c.dc(), GetStockObject(BLACK_BRUSH));
    Rectangle(c.dc(), 0, 0, 8, 8);
    Rows shape = unclipped(c);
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
    // Joins columns 0 and 1 with columns 5 to 7, the five pixels outside the clip. Columns 2 to 4
    // are left out because their content depends on the shape of the glyph.
    EXPECT_EQ(text[2].substr(0, 2) + text[2].substr(5), ".....");
    EXPECT_EQ(text[5], "........");
}

TEST(GdiClip, ViewportOriginMovesLogicalCoordinates) {
    Canvas c(4, 2);
    SetViewportOrg(c.dc(), 1, 1);
    EXPECT_EQ(GetViewportOrg(c.dc()), DWORD(MAKELONG(1, 1)));
    SetPixel(c.dc(), 0, 0, RGB(0, 0, 0));
    // With the origin at zero again, logical and device positions agree, and the pixel drawn at
    // logical (0,0) shows up in column 1 of row 1.
    SetViewportOrg(c.dc(), 0, 0);
    EXPECT_EQ(c.rows(), (Rows{"....", ".#.."}));
}
