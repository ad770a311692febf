// Window device contexts: drawing into the one screen at the window's place,
// following it when it moves, inside the painted part during WM_PAINT.
#include <gtest/gtest.h>

#include "core/bridge.h"
#include "core/screen.h"
#include "headless_platform.h"
#include "user_test_window.h"

namespace {

// Reads one pixel straight from the screen's row-by-row buffer, so x and y are screen coordinates
// and must lie inside the screen. The value is 0xRRGGBB while a COLORREF has red in its low byte:
// RGB(0x12, 0x34, 0x56) shows up here as 0x123456.
uint32_t screenAt(int x, int y) { return w16::screen::pixels()[y * w16::screen::kWidth + x]; }

class GdiWindowTest : public testing::Test {
protected:
    void SetUp() override {
        MakeTestWindows(&frame, &child);
        // Messages left from making the windows are handled now, so that no late paint runs in the
        // middle of a test's drawing.
        pump();
        // ClientToScreen shifts the point it is given, so starting from 0,0 yields the screen
        // position of the child's client corner.
        origin = POINT{0, 0};
        ClientToScreen(child, &origin);
    }
    static void pump() {
        // PeekMessage returns at once when the queue is empty, which ends the loop; GetMessage
        // would wait there.
        MSG m;
        while (PeekMessage(&m, nullptr, 0, 0, PM_REMOVE)) DispatchMessage(&m);
    }
    HWND frame = nullptr, child = nullptr;
    POINT origin{0, 0};
};

} // namespace

TEST_F(GdiWindowTest, EachNewContextHasTheDefaultAttributes) {
    HDC first = GetDC(child);
    SetTextColor(first, RGB(1, 2, 3));
    SetBkMode(first, TRANSPARENT);
    SetROP2(first, R2_XORPEN);
    SelectObject(first, GetStockObject(NULL_PEN));
    ReleaseDC(child, first);
    HDC dc = GetDC(child);
    EXPECT_EQ(GetTextColor(dc), RGB(0, 0, 0));
    EXPECT_EQ(GetBkColor(dc), RGB(255, 255, 255));
    EXPECT_EQ(GetBkMode(dc), OPAQUE);
    EXPECT_EQ(GetROP2(dc), R2_COPYPEN);
    // SelectObject returns the object that was selected before, so getting the same stock object
    // back proves it was the default and leaves the context unchanged.
    EXPECT_EQ(SelectObject(dc, GetStockObject(BLACK_PEN)), GetStockObject(BLACK_PEN));
    EXPECT_EQ(SelectObject(dc, GetStockObject(WHITE_BRUSH)), GetStockObject(WHITE_BRUSH));
    EXPECT_EQ(SelectObject(dc, GetStockObject(SYSTEM_FONT)), GetStockObject(SYSTEM_FONT));
    HBITMAP bm = CreateCompatibleBitmap(dc, 3, 3);
    BITMAP info{};
    GetObject(bm, sizeof info, &info);
    EXPECT_EQ(info.bmBitsPixel, 32) << "compatible with the screen";
    DeleteObject(bm);
    EXPECT_FALSE(DeleteDC(dc)) << "window contexts go back with ReleaseDC";
    // Counted after the refused DeleteDC, so the drop by one can only come from ReleaseDC.
    size_t live = w16::gdi::liveDCCount();
    ReleaseDC(child, dc);
    EXPECT_EQ(w16::gdi::liveDCCount(), live - 1);
}

TEST_F(GdiWindowTest, DrawsAtTheWindowsPlaceAndMarksItDirty) {
    RECT dirty;
    // Throws away what was marked during the setup, so the rectangle taken after SetPixel comes
    // from that pixel.
    w16::screen::takeDirty(dirty);
    HDC dc = GetDC(child);
    SetPixel(dc, 5, 7, RGB(0x12, 0x34, 0x56));
    EXPECT_EQ(screenAt(origin.x + 5, origin.y + 7), 0x123456u);
    EXPECT_EQ(GetPixel(dc, 5, 7), RGB(0x12, 0x34, 0x56));
    ASSERT_TRUE(w16::screen::takeDirty(dirty));
    EXPECT_LE(dirty.left, origin.x + 5);
    // Right and bottom are exclusive: a pixel at x + 5 needs a right edge of at least x + 6. A
    // larger rectangle passes too.
    EXPECT_GE(dirty.right, origin.x + 6);
    EXPECT_LE(dirty.top, origin.y + 7);
    EXPECT_GE(dirty.bottom, origin.y + 8);
    ReleaseDC(child, dc);
}

TEST_F(GdiWindowTest, AHeldContextFollowsItsWindow) {
    HDC dc = GetDC(child);
    RECT before;
    GetWindowRect(child, &before);
    POINT parentOrigin{0, 0};
    ClientToScreen(frame, &parentOrigin);
    // A child is placed in its parent's client coordinates, so the frame's client origin is taken
    // off the screen rectangle. The context was fetched before this move.
    MoveWindow(child, before.left - parentOrigin.x + 10, before.top - parentOrigin.y, 512, 384, FALSE);
    SetPixel(dc, 0, 0, RGB(0xAB, 0xCD, 0xEF));
    // origin still holds the place from before the move, hence the 10 added here.
    EXPECT_EQ(screenAt(origin.x + 10, origin.y), 0xABCDEFu);
    MoveWindow(child, before.left - parentOrigin.x, before.top - parentOrigin.y, 512, 384, TRUE);
    ReleaseDC(child, dc);
    pump();
}

TEST_F(GdiWindowTest, CopiesBetweenTheWindowAndMemory) {
    HDC dc = GetDC(child);
    RECT r{0, 0, 4, 4};
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    FillRect(dc, &r, red);
    DeleteObject(red);
    HDC mem = CreateCompatibleDC(dc);
    HBITMAP bm = CreateCompatibleBitmap(dc, 4, 4);
    HGDIOBJ old = SelectObject(mem, bm);
    BitBlt(mem, 0, 0, 4, 4, dc, 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mem, 3, 3), RGB(255, 0, 0));
    SetPixel(mem, 1, 1, RGB(0, 0, 255));
    // Memory pixel 1,1 lands at 11,1 and is blue; memory pixel 3,3 lands at 13,3 and is still red
    // from the first copy.
    BitBlt(dc, 10, 0, 4, 4, mem, 0, 0, SRCCOPY);
    EXPECT_EQ(screenAt(origin.x + 11, origin.y + 1), 0x0000FFu);
    EXPECT_EQ(screenAt(origin.x + 13, origin.y + 3), 0xFF0000u);
    // The bitmap has to leave the memory context before it can be deleted.
    SelectObject(mem, old);
    DeleteObject(bm);
    DeleteDC(mem);
    ReleaseDC(child, dc);
}

TEST_F(GdiWindowTest, PaintingIsClippedToTheInvalidPart) {
    HDC dc = GetDC(child);
    RECT all{0, 0, 512, 384};
    FillRect(dc, &all, (HBRUSH)GetStockObject(BLACK_BRUSH));
    ReleaseDC(child, dc);
    // Empties the queue so that the update region holds just the part invalidated below.
    pump();
    RECT part{20, 30, 40, 50};
    InvalidateRect(child, &part, FALSE);
    PAINTSTRUCT ps;
    HDC paint = BeginPaint(child, &ps);
    FillRect(paint, &all, (HBRUSH)GetStockObject(LTGRAY_BRUSH));
    RECT box;
    // Asked before EndPaint, which ends the life of the paint context.
    GetClipBox(paint, &box);
    EndPaint(child, &ps);
    EXPECT_EQ(screenAt(origin.x + 25, origin.y + 35), 0xC0C0C0u);
    // The part spans 20 to 40 across and 30 to 50 down, so x 45 and y 55 lie outside it and keep
    // the black, though the fill covered the whole client area.
    EXPECT_EQ(screenAt(origin.x + 45, origin.y + 35), 0x000000u);
    EXPECT_EQ(screenAt(origin.x + 25, origin.y + 55), 0x000000u);
    EXPECT_EQ(box.left, 20);
    EXPECT_EQ(box.top, 30);
    EXPECT_EQ(box.right, 40);
    EXPECT_EQ(box.bottom, 50);
}
