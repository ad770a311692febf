// Device contexts and GDI objects: defaults, selection, deletion, stock objects.
#include <gtest/gtest.h>

#include "core/bridge.h"
#include "win16.h"

TEST(GdiObjects, MemoryContextStartsWithOneByOneMonochromeBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    ASSERT_NE(dc, nullptr);
    HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
    BITMAP info{};
    ASSERT_EQ(GetObject(bm, sizeof info, &info), int(sizeof info));
    EXPECT_EQ(info.bmBitsPixel, 1);
    DeleteObject(bm);
    DeleteDC(dc);
}
