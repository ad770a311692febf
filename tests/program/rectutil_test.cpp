/*
 * Checks the numbered list of rectangles that the program keeps as shared state, with nChoices as
 * its length. One group loads lists by number, adds to them and reads them back through GetRect,
 * including numbers outside the list. The other lets CreateRectData build the list from a bounding
 * box and menu texts, which needs a device context and the fonts made first. Each test unloads the
 * list afterwards, so none starts with another's rectangles.
 */
#include "picture/rectutil.h"

#include <gtest/gtest.h>

#include <cstdlib>

#include "draw_test_support.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "program_test.h"

namespace {

// Returns by value what GetRect writes through a pointer, so a lookup can stand inside an
// expectation.
RECT Rect(int which) {
    RECT r;
    GetRect(which, &r);
    return r;
}

// Takes left, top, right, bottom, the order of RECT, and prints the actual values on failure.
testing::AssertionResult Is(const RECT &r, int left, int top, int right, int bottom) {
    if (r.left == left && r.top == top && r.right == right && r.bottom == bottom) return testing::AssertionSuccess();
    return testing::AssertionFailure() << "(" << r.left << ", " << r.top << ", " << r.right << ", " << r.bottom << ")";
}

class RectLists : public ProgramTest {
protected:
    void TearDown() override { UnloadRectData(); }
};

// Stored as top, left, bottom, right; read back as left, top, right, bottom.
TEST_F(RectLists, LoadedListsAreTurnedIntoRects) {
    struct Case {
        int list, count, k;
        RECT r;
    };
    const Case cases[] = {
        {1011, 11, 1, {122, 35, 350, 155}}, {1011, 11, 9, {461, 350, 502, 380}}, {1011, 11, 11, {122, 5, 502, 205}},
        {1013, 10, 2, {13, 35, 118, 150}},  {1014, 10, 3, {15, 187, 494, 347}},  {1021, 11, 11, {120, 5, 502, 205}},
        {1098, 5, 4, {290, 320, 350, 345}}, {1099, 5, 5, {464, 347, 505, 377}},
    };
    for (const Case &c : cases) {
        // Nothing is unloaded between the cases, so each load has to replace the list before it;
        // otherwise the counts would add up.
        LoadRectData(c.list);
        EXPECT_EQ(nChoices, c.count) << c.list;
        EXPECT_TRUE(Is(Rect(c.k), c.r.left, c.r.top, c.r.right, c.r.bottom)) << c.list << " #" << c.k;
    }
}

TEST_F(RectLists, OutsideTheListIsEmpty) {
    LoadRectData(1011);
    EXPECT_TRUE(Is(Rect(1), 122, 35, 350, 155));
    // Numbers run from 1 to nChoices, here 11, so 12 is the first one past the end.
    EXPECT_TRUE(Is(Rect(12), 0, 0, 0, 0));
    EXPECT_TRUE(Is(Rect(0), 0, 0, 0, 0));
    EXPECT_TRUE(Is(Rect(-1), 0, 0, 0, 0));
}

TEST_F(RectLists, MissingListEmptiesTheCurrentOne) {
    LoadRectData(1011);
    // List 1011 is loaded first so that a failed load which kept the old rectangles would be
    // noticed.
    LoadRectData(4242);
    EXPECT_EQ(nChoices, 0);
    for (int k = 0; k <= 12; ++k) EXPECT_TRUE(Is(Rect(k), 0, 0, 0, 0)) << k;
}

TEST_F(RectLists, AddedRectsAreNumberedInOrder) {
    LoadRectData(1011);
    // Emptied first, so that the added rectangles are numbered from 1 and not from 12.
    UnloadRectData();
    EXPECT_TRUE(Is(Rect(1), 0, 0, 0, 0));
    const RECT added[] = {{1, 2, 3, 4}, {-5, -6, 7, 8}, {100, 200, 300, 383}};
    for (const RECT &r : added) AddRect(&r);
    EXPECT_EQ(nChoices, 3);
    for (int k = 1; k <= 3; ++k) {
        const RECT &r = added[k - 1];
        EXPECT_TRUE(Is(Rect(k), r.left, r.top, r.right, r.bottom)) << k;
    }
    EXPECT_TRUE(Is(Rect(4), 0, 0, 0, 0));
}

TEST_F(RectLists, AddRectExtendsALoadedList) {
    LoadRectData(1098);
    const RECT card = {10, 20, 30, 40};
    AddRect(&card);
    EXPECT_EQ(nChoices, 6);
    // The last loaded entry must survive the growth from 5 to 6.
    EXPECT_TRUE(Is(Rect(5), 465, 347, 506, 378));
    EXPECT_TRUE(Is(Rect(6), 10, 20, 30, 40));
}

class MenuRects : public ProgramTest {
protected:
    void SetUp() override {
        hdc = CreateCompatibleDC(NULL);
        InitFonts();
        SelectFont(hdc, sfont);
    }
    void TearDown() override {
        UnloadRectData();
        DeleteDC(hdc);
        // By reference, so that each deleted font's handle is also cleared in the global array and
        // cannot be used again.
        for (HFONT &f : gFont)
            if (f) DeleteObject(f), f = 0;
    }
    SavedEngineGlobals saved;
    HDC hdc = 0;
};

TEST_F(MenuRects, ScoreBoxIsTheOneBoundsRect) {
    LoadRectData(1011);
    const RECT bounds = {272, 228, 502, 374};
    // The 11 loaded rectangles must give way to this single one.
    CreateRectData(hdc, &bounds, -1);
    EXPECT_EQ(nChoices, 1);
    EXPECT_TRUE(Is(Rect(1), 272, 228, 502, 374));
}

// Each item's hit rectangle is its plate, 4 pixels inside it at the top and the bottom.
TEST_F(MenuRects, MainMenuItemsAreTwoLinesApart) {
    const RECT bounds = {272, 156, 502, 374};
    // Differs from the font used for the items, so the check after the call can tell whether it
    // was restored.
    SelectFont(hdc, lfont); // the font number is put back afterwards
    CreateRectData(hdc, &bounds, 1000);
    EXPECT_EQ(GetFontNum(), lfont);
    SelectFont(hdc, sfont);
    const int lHeight = GetFontHeight(hdc, sfont);
    ASSERT_GT(lHeight, 0);
    ASSERT_EQ(nChoices, 6);
    char item[STRING_BUFFER_SIZE];
    for (int k = 1; k <= 6; ++k) {
        RECT r = Rect(k);
        // With a line height of 16, item 1 runs from 156 + 11 = 167 to 156 + 7 + 28 - 4 = 187, and
        // item 2 starts 32 lower, at 199.
        EXPECT_EQ(r.top, bounds.top + 11 + 2 * lHeight * (k - 1)) << k;
        EXPECT_EQ(r.bottom, bounds.top + 7 + 2 * lHeight * (k - 1) + lHeight * 7 / 4 - 4) << k;
        LoadString(NULL, 1000 + k, item, sizeof item);
        TextFace(hdc, FW_BOLD);
        const int w = StringPixelWidth(hdc, item); // as wide as the plate: measured in bold, whatever hdc holds
        TextFace(hdc, FW_NORMAL);
        EXPECT_EQ(r.right - r.left, w + 20) << k;
        // Compares the sums of the edges, twice the centres, so nothing is halved; a difference of
        // 1 allows for an odd width.
        EXPECT_LE(std::abs((r.left + r.right) - (bounds.left + bounds.right)), 1) << k;
    }
}

} // namespace
