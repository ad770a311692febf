// Every picture the program names is in the data folder and loads with the
// program's own loader at its size, with a transparent corner where a mask is
// used.
#include <gtest/gtest.h>

#include <string>

#include "media/strlist.h"
#include "picture/pictutil.h"
#include "program_test.h"
#include "shell/globals.h"

namespace {

struct PictureCase {
    int list, item;      // the name as the program reads it, or 0 for a literal
    const char *literal; // names the code spells out
    int width, minWidth, height, minHeight;
    bool mask;
};

const PictureCase kPictures[] = {
    {2100, 1, nullptr, 512, 0, 384, 0, false},   // splash
    {2100, 2, nullptr, 512, 0, 384, 0, false},   // menu backdrop
    {2100, 3, nullptr, 512, 0, 384, 0, false},   // Number Match board
    {2100, 5, nullptr, 512, 0, 384, 0, false},   // Learn the Facts board
    {2100, 4, nullptr, 0, 577, 55, 0, false},    // digit strip
    {2100, 6, nullptr, 1200, 0, 1576, 0, false}, // colouring pictures
    {2100, 7, nullptr, 1200, 0, 1576, 0, false}, {2100, 8, nullptr, 1200, 0, 1576, 0, false},
    {2100, 9, nullptr, 1200, 0, 1576, 0, false}, {2100, 10, nullptr, 1200, 0, 1576, 0, false},
    {2100, 20, nullptr, 0, 90, 0, 120, true}, // the mascot sheets: at least the resting figure
    {2100, 21, nullptr, 0, 100, 0, 120, true},   {2100, 22, nullptr, 0, 120, 0, 120, true},
    {2100, 23, nullptr, 0, 105, 0, 130, true},   {2000, 26, nullptr, 480, 0, 128, 0, true}, // cards
    {0, 0, "ICONS.PCX", 0, 337, 60, 0, true},    {0, 0, "BEADS.PCX", 127, 0, 130, 0, true},
};

std::string NameOf(const PictureCase &c) {
    if (c.literal) return c.literal;
    char name[STRING_BUFFER_SIZE];
    GetIndCString(name, c.list, c.item);
    return name;
}

using PictureFiles = ProgramTest;

TEST_F(PictureFiles, EveryNamedPictureLoadsAtItsSize) {
    HDC screen = GetDC(NULL);
    for (const PictureCase &c : kPictures) {
        std::string name = NameOf(c);
        SCOPED_TRACE(name);
        PICDATA pic = {0, 0};
        HPALETTE palette = 0;
        PCXtoPicData(screen, name.c_str(), &palette, &pic, c.mask);
        ASSERT_NE(pic.hPicBitmap, nullptr) << "the picture loads";
        int w = 0, h = 0;
        GetDDBSize(pic.hPicBitmap, &w, &h);
        if (c.width) EXPECT_EQ(w, c.width);
        else EXPECT_GE(w, c.minWidth);
        if (c.height) EXPECT_EQ(h, c.height);
        else EXPECT_GE(h, c.minHeight);
        EXPECT_EQ(pic.hMaskBitmap != nullptr, c.mask);
        if (pic.hMaskBitmap) {
            HDC dc = CreateCompatibleDC(screen);
            HGDIOBJ old = SelectObject(dc, pic.hMaskBitmap);
            EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "the corner is transparent in the mask";
            SelectObject(dc, pic.hPicBitmap);
            EXPECT_EQ(GetPixel(dc, 0, 0), RGB(0, 0, 0)) << "transparent pixels are black in the image";
            SelectObject(dc, old);
            DeleteDC(dc);
        }
        FreePicData(&pic);
        if (palette) DeleteObject(palette);
    }
    ReleaseDC(NULL, screen);
}

} // namespace
