// Bitmap resources, stored as device-independent bitmaps: header, colour
// table, then the rows bottom-up, each padded to four bytes.
#include "resources/tables.h"

namespace {
// The counting marker: an arrow pointing up, 10 by 9, one bit a pixel
// (0 black, 1 white).
struct ArrowDib {
    BITMAPINFOHEADER header;
    RGBQUAD colors[2];
    BYTE bits[9 * 4];
};

#define ROW(a, b) a, b, 0, 0
const ArrowDib kArrow = {
    {sizeof(BITMAPINFOHEADER), 10, 9, 1, 1, BI_RGB, 9 * 4, 0, 0, 2, 2},
    {{0, 0, 0, 0}, {255, 255, 255, 0}},
    {
        // bottom row first; a row's 10 pixels in the top bits of two bytes
        ROW(0xFF, 0xC0), // ..........
        ROW(0xF3, 0xC0), // ....##....
        ROW(0xF3, 0xC0), // ....##....
        ROW(0xF3, 0xC0), // ....##....
        ROW(0xB3, 0x40), // .#..##..#.
        ROW(0x92, 0x40), // .##.##.##.
        ROW(0xC0, 0xC0), // ..######..
        ROW(0xE1, 0xC0), // ...####...
        ROW(0xF3, 0xC0), // ....##....
    },
};
#undef ROW
} // namespace

const RESOURCEDEF kBitmapResources[] = {
    {RT_BITMAP, "ARROW", &kArrow, sizeof kArrow},
};
const int kBitmapResourceCount = sizeof kBitmapResources / sizeof kBitmapResources[0];
