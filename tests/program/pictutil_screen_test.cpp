// Screen composition: backdrops, menus, the off-screen page, saved pieces.
#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <string>

#include "core/trace.h"
#include "draw_test_support.h"
#include "extra_strings.h"
#include "media/strlist.h"
#include "pcx_test_files.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "program_test.h"

namespace {

using pcxtest::Bytes;

// Backdrop uses ramp entries 1 to 250, which have blue 40, so none of these four colours can come
// from it. A pixel of one of them was drawn over the backdrop or was there before it.
const COLORREF kBlack = RGB(0, 0, 0);
const COLORREF kWhite = RGB(255, 255, 255);
const COLORREF kYellow = RGB(255, 255, 0);
const COLORREF kPlateGrey = RGB(192, 192, 192);

// A 512 by 384 backdrop of coloured squares, none of them black, white,
// grey or yellow.
Bytes Backdrop(int shift) {
    // The index stays within 1 to 250, so entry 0, the black one, is not used. A row holds 32
    // squares of 16 pixels, and shift moves the whole pattern on: the corner pixel has index 1
    // with shift 0 and index 8 with shift 7, which tells the two backdrops apart.
    Bytes pixels(PAGE_WIDTH * PAGE_HEIGHT);
    for (int y = 0; y < PAGE_HEIGHT; ++y)
        for (int x = 0; x < PAGE_WIDTH; ++x)
            pixels[y * PAGE_WIDTH + x] = static_cast<uint8_t>(1 + (x / 16 + y / 16 * 32 + shift) % 250);
    return pcxtest::Picture8(PAGE_WIDTH, PAGE_HEIGHT, pixels, pcxtest::RampPalette(256));
}

// Fixture that builds the globals SwitchScreen works on: two memory DCs, the fonts, and a scratch
// folder with two backdrops. The tests compare the canvas, which stands for the display, with the
// captured page in offScreenDC.
class Screens : public ProgramTest {
protected:
    void SetUp() override {
        dir.Put("nbkmenu.PCX", Backdrop(0));
        dir.Put("NBKBRD1.PCX", Backdrop(7));
        // With lastPicNum at 0 and no bitmaps held, the first SwitchScreen of a test has to read
        // its picture instead of reusing one.
        offScreen = backdrop = PICDATA{};
        ghPalette = 0;
        lastPicNum = 0;
        offScreenDC = CreateCompatibleDC(NULL);
        backdropDC = CreateCompatibleDC(NULL);
        InitFonts();
        SelectFont(screen.hdc, sfont);
        // MainMenuPlates expects to find these two colour numbers again after a menu has been
        // drawn.
        SetFGColor(screen.hdc, 0);
        SetBGColor(screen.hdc, 15);
    }
    void TearDown() override {
        // GDI does not delete an object properly while a DC has it selected, so a stock font goes
        // in before the program's fonts are deleted. The bitmaps and the palette below follow the
        // same rule.
        SelectObject(screen.hdc, GetStockObject(SYSTEM_FONT));
        for (HFONT &f : gFont)
            if (f) DeleteObject(f), f = 0;
        UnloadRectData();
        // Selecting the bitmap kept in the mask slot takes the page bitmap out of offScreenDC. The
        // slot is then cleared, so that FreePicData deletes the page but not the bitmap that is
        // now selected.
        if (offScreen.hMaskBitmap) SelectObject(offScreenDC, offScreen.hMaskBitmap);
        offScreen.hMaskBitmap = 0;
        FreePicData(&offScreen);
        FreePicData(&backdrop);
        DeleteDC(offScreenDC);
        DeleteDC(backdropDC);
        offScreenDC = backdropDC = 0;
        // Takes ghPalette out of the canvas DC, so that it can be deleted.
        SelectPalette(screen.hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        if (ghPalette) DeleteObject(ghPalette);
        ghPalette = 0;
        lastPicNum = gMenuRsrc = gNChoices = 0;
        SetRectEmpty(&gMenuRect);
    }
    // Replaces the small font and its bold twin by fonts whose cells are h high.
    void SmallFontHeight(int h) {
        for (int slot : {0, 8}) {
            DeleteObject(gFont[slot]);
            // A positive height asks CreateFont for the cell height, not the character height,
            // which is what the assertion below compares.
            gFont[slot] = CreateFont(h, 0, 0, 0, slot ? FW_BOLD : FW_NORMAL, 0, 0, 0, ANSI_CHARSET, OUT_DEFAULT_PRECIS,
                                     CLIP_DEFAULT_PRECIS, DEFAULT_QUALITY, VARIABLE_PITCH | FF_SWISS, "MS Sans Serif");
        }
        SelectFont(screen.hdc, sfont);
        ASSERT_EQ(GetFontHeight(screen.hdc, sfont), h);
    }
    // Width of the text in font slot 8. The font number is put back, so that a test can still
    // check which font SwitchScreen left selected.
    int BoldWidth(const char *text) {
        int old = GetFontNum();
        SelectFont(screen.hdc, 8);
        int w = StringPixelWidth(screen.hdc, text);
        SelectFont(screen.hdc, old);
        return w;
    }
    COLORREF Page(int x, int y) { return GetPixel(offScreenDC, x, y); }
    // Counts pixels of colour c; right and bottom are exclusive, as in GDI rectangles.
    int Count(const RECT &r, COLORREF c) {
        int n = 0;
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) n += screen.At(x, y) == c;
        return n;
    }

    // Declared first, so it is constructed before SetUp changes the globals and destroyed last,
    // after the canvas and the scratch folder.
    SavedEngineGlobals engineGlobals;
    pcxtest::ScratchDataDir dir;
    Canvas screen{PAGE_WIDTH, PAGE_HEIGHT};
};

bool Same(const RECT &r, int left, int top, int right, int bottom) {
    return r.left == left && r.top == top && r.right == right && r.bottom == bottom;
}

TEST_F(Screens, MenuAreaFollowsTheItemCount) {
    SwitchScreen(screen.hdc, 2, 1000, 0);
    EXPECT_EQ(gNChoices, 6);
    EXPECT_EQ(nChoices, 6);
    // The bottom edge is fixed at 374 and the top follows the items: going from six to three
    // lowers it by 48, from 156 to 204.
    EXPECT_TRUE(Same(gMenuRect, 272, 156, 502, 374));
    SwitchScreen(screen.hdc, 2, 1500, 0);
    EXPECT_EQ(gNChoices, 3);
    EXPECT_EQ(nChoices, 3);
    EXPECT_TRUE(Same(gMenuRect, 272, 204, 502, 374));
    RECT first;
    GetRect(1, &first);
    // The 11 pixels are 7 from the area's top to the first plate and 4 more to the hit rectangle
    // inside it; MainMenuPlates shows both steps, with 156, 163 and 167.
    EXPECT_EQ(first.top, 204 + 11);
}

TEST_F(Screens, MenuIdWithoutTextIsNoMenu) {
    SwitchScreen(screen.hdc, 2, 31000, 0);
    // The id that was asked for must not stay behind in gMenuRsrc, and the area must be empty.
    EXPECT_EQ(gMenuRsrc, 0);
    EXPECT_EQ(gNChoices, 0);
    EXPECT_TRUE(Same(gMenuRect, 0, 0, 0, 0));
}

// With a 16-pixel small font the six plates start at 163, 195, ... and are
// 28 pixels high, centred in the menu area; the prompt is white below them.
TEST_F(Screens, MainMenuPlates) {
    SmallFontHeight(16);
    SwitchScreen(screen.hdc, 2, 1000, 0);
    char item[STRING_BUFFER_SIZE];
    for (int i = 1; i <= 6; ++i) {
        // Plates are 32 apart and 28 high, which leaves a gap of 4. The sixth runs from 323 to
        // 351, above the prompt, which is looked for from 366.
        const int top = 163 + 32 * (i - 1), bottom = top + 28;
        GetIndCString(item, 1000, i);
        const int w = BoldWidth(item);
        // The plate is 10 pixels wider than the text on each side and centred between 272 and 502.
        // A text 100 wide gives left = (774 - 120) / 2 = 327 and right = 447.
        const int left = (272 + 502 - (w + 20)) / 2, right = left + w + 20;
        const int mid = (left + right) / 2;
        // Each edge is probed on its black line, and three of them also one pixel outside. The
        // outer probe is meaningful because the backdrop has no black.
        EXPECT_EQ(screen.At(mid, top), kBlack) << item;
        EXPECT_NE(screen.At(mid, top - 1), kBlack) << item;
        EXPECT_EQ(screen.At(mid, bottom - 1), kBlack) << item;
        EXPECT_NE(screen.At(mid, bottom), kBlack) << item;
        EXPECT_EQ(screen.At(left, top + 14), kBlack) << item;
        EXPECT_NE(screen.At(left - 1, top + 14), kBlack) << item;
        EXPECT_EQ(screen.At(right - 1, top + 14), kBlack) << item;
        // Four pixels are left off on every side, so that black found inside is the text and not
        // the outline.
        const RECT inside = {left + 4, top + 4, right - 4, bottom - 4};
        EXPECT_GT(Count(inside, kPlateGrey), 0) << item;
        EXPECT_GT(Count(inside, kBlack), 0) << item; // the item's text
        RECT hit;
        GetRect(i, &hit);
        // Vertically the hit rectangle is the plate less 4 pixels at top and bottom.
        EXPECT_EQ(hit.top, top + 4) << item;
        EXPECT_EQ(hit.bottom, bottom - 4) << item;
    }
    const RECT prompt = {272, 366, 502, 382};
    EXPECT_GT(Count(prompt, kWhite), 0);
    EXPECT_EQ(GetFontNum(), sfont); // the normal small font is left selected
    EXPECT_EQ(GetBkMode(screen.hdc), TRANSPARENT);
    EXPECT_EQ(GetFGColor(), 0);
    EXPECT_EQ(GetBGColor(), 15);
}

TEST_F(Screens, StarredItemIsYellowWithoutItsStar) {
    // The string at the list's own id is the item count as text, and the items follow at the next
    // ids, so "2" makes a menu of two.
    ExtraStrings menu({{30000, "2"}, {30001, "*Super"}, {30002, "Plain"}});
    SmallFontHeight(16);
    SwitchScreen(screen.hdc, 2, 30000, 0);
    ASSERT_EQ(gNChoices, 2);
    const RECT plates[] = {{272, 220, 502, 248}, {272, 252, 502, 280}}; // tops 220 and 252
    // Measured without the star: a plate sized for "*Super" would be wider, and the edge checks
    // below would fail.
    const int w = BoldWidth("Super");
    RECT hit;
    GetRect(1, &hit);
    const int left = (272 + 502 - (w + 20)) / 2;
    EXPECT_EQ(hit.left, left) << "the hit rectangle is the plate";
    EXPECT_EQ(hit.right, left + w + 20);
    EXPECT_EQ(screen.At(left, 234), kBlack); // the plate is as wide as "Super"
    // The first plate, 220 to 248, less 3 pixels on each side.
    const RECT yellowText = {left + 3, 223, left + w + 17, 245};
    EXPECT_GT(Count(yellowText, kYellow), 0);
    // The second plate's rows, 255 to 277, across the full menu width; the backdrop has no yellow
    // that could disturb the count.
    RECT plain = plates[1];
    InflateRect(&plain, 0, -3);
    EXPECT_EQ(Count(plain, kYellow), 0);
}

TEST_F(Screens, ScoreBoxScreen) {
    SwitchScreen(screen.hdc, 2, -1, 0);
    const int h = GetFontHeight(screen.hdc, mfont);
    EXPECT_EQ(gNChoices, 0);
    // The box is eight lines of the medium font and some margin high: with h = 20 its top is 384 -
    // 160 - 20 = 204.
    EXPECT_TRUE(Same(gMenuRect, 272, 384 - 8 * h - 20, 502, 374));
    // The box has no menu items, yet it leaves one hit rectangle, which is the whole box.
    ASSERT_EQ(nChoices, 1);
    RECT only;
    GetRect(1, &only);
    EXPECT_EQ(only, gMenuRect);
}

TEST_F(Screens, BoardTakesItsRectList) {
    SwitchScreen(screen.hdc, 3, 0, 1011);
    EXPECT_EQ(nChoices, 11);
    EXPECT_TRUE(Same(gMenuRect, 0, 0, 0, 0));
    // Index 8 is the corner square of the backdrop with shift 7, so the board was drawn and not
    // the menu picture.
    EXPECT_EQ(screen.At(0, 0), pcxtest::RampPalette(256)[8]);
}

// A picture is read once; switching to the same number reuses it.
TEST_F(Screens, SamePictureIsNotReadAgain) {
    const std::string tracePath = std::string(testing::TempDir()) + "screens.trace";
    ASSERT_TRUE(w16::trace::open(tracePath));
    SwitchScreen(screen.hdc, 2, 1000, 0);
    HBITMAP first = backdrop.hPicBitmap;
    SwitchScreen(screen.hdc, 2, 1500, 0);
    // An equal handle alone proves little, since GDI can hand out a freed value again. The opens
    // counted in the trace settle it.
    EXPECT_EQ(backdrop.hPicBitmap, first);
    SwitchScreen(screen.hdc, 3, 0, 1011);
    SwitchScreen(screen.hdc, 2, 1000, 0);
    // Closed before it is read back, so that every line is in the file.
    w16::trace::close();

    std::ifstream trace(tracePath);
    std::string line;
    int menuOpens = 0, boardOpens = 0;
    while (std::getline(trace, line)) {
        menuOpens += line.find("open NbkPak\\nbkmenu.PCX") != std::string::npos;
        boardOpens += line.find("open NbkPak\\NBKBRD1.PCX") != std::string::npos;
    }
    // One picture is held at a time: menus 1000 and 1500 share the first read, the board replaces
    // it, and going back to menu 1000 reads the file anew.
    EXPECT_EQ(menuOpens, 2); // once, and again after the board
    EXPECT_EQ(boardOpens, 1);
    std::remove(tracePath.c_str());
}

TEST_F(Screens, MissingBackdropIsNotTriedAgain) {
    SwitchScreen(screen.hdc, 5, 1000, 0); // NBKBRD2.PCX is not there
    EXPECT_EQ(backdrop.hPicBitmap, nullptr);
    EXPECT_EQ(ghPalette, nullptr);
    // The number is remembered although the load failed. That is why the file written further down
    // is not picked up by the second switch to picture 5.
    EXPECT_EQ(lastPicNum, 5);
    EXPECT_EQ(gNChoices, 6); // the menu is still set up
    EXPECT_EQ(nChoices, 6);
    dir.Put("NBKBRD2.PCX", Backdrop(3));
    SwitchScreen(screen.hdc, 5, 0, 0);
    EXPECT_EQ(backdrop.hPicBitmap, nullptr);
}

// A menu whose picture is missing, empty or not a picture is still drawn, on
// a plain page, and each item is hit where its plate shows.
TEST_F(Screens, AMenuWithoutItsBackdropIsDrawnOnAPlainPage) {
    struct Case {
        const char *what;
        int picture;
        pcxtest::Bytes file;
    } cases[] = {
        {"missing", 5, {}},
        {"empty", 2, pcxtest::Bytes{}},
        {"garbage", 2, pcxtest::Bytes(700, 0x5A)},
    };
    for (const Case &c : cases) {
        // Picture 5 has no file in this fixture, so that case writes nothing; the other two
        // overwrite the menu picture.
        if (c.picture == 2) dir.Put("nbkmenu.PCX", c.file);
        FreePicData(&backdrop);
        // Without this reset the garbage case would be skipped as the same picture number as the
        // empty one.
        lastPicNum = 0;
        // Blue beforehand, so that white at (5, 5) must come from SwitchScreen.
        screen.Fill(RGB(0, 0, 128));
        SwitchScreen(screen.hdc, c.picture, 1000, 0);
        ASSERT_EQ(backdrop.hPicBitmap, nullptr) << c.what;
        EXPECT_EQ(screen.At(5, 5), kWhite) << c.what << ": the page is plain";
        ASSERT_EQ(nChoices, 6) << c.what;
        for (int i = 1; i <= 6; ++i) {
            RECT hit;
            GetRect(i, &hit);
            EXPECT_EQ(screen.At(hit.left, (hit.top + hit.bottom) / 2), kBlack)
                << c.what << " " << i << ": the plate's edge";
            EXPECT_GT(Count(hit, kPlateGrey), 0) << c.what << " " << i;
        }
        EXPECT_EQ(Page(5, 5), kWhite) << c.what << ": and the page is captured";
    }
}

TEST_F(Screens, BackdropClippedToACellRect) {
    SwitchScreen(screen.hdc, 3, 0, 0);
    screen.Fill(kWhite);
    // A negative left or top is a cell number, in cells of 25 pixels, and right and bottom are
    // then a width and a height: -2 and -3 give the corner (50, 75), and 40 by 60 ends at (90,
    // 135).
    const RECT cell = {-2, -3, 40, 60};
    DrawBackdrop(screen.hdc, &cell);
    RECT ink = screen.InkBounds();
    EXPECT_TRUE(Same(ink, 50, 75, 90, 135)) << ink.left << " " << ink.top << " " << ink.right << " " << ink.bottom;
    // The clip is gone afterwards.
    EraseRect(screen.hdc, &cell);
    const RECT corner = {0, 0, 10, 10};
    DrawBackdrop(screen.hdc, NULL);
    EraseRect(screen.hdc, &corner);
    EXPECT_EQ(screen.At(5, 5), kWhite);
}

TEST_F(Screens, EraseBackdropRedrawsTheMenuItemsInThePart) {
    SwitchScreen(screen.hdc, 2, 1000, 0);
    const RECT part = {300, 150, 450, 230}; // across the first plates
    EraseRect(screen.hdc, &part);
    EraseBackdrop(screen.hdc, &part);
    int differ = 0;
    // The scan reaches 10 pixels beyond the part on every side, so it also catches drawing that
    // spills over.
    for (int y = 140; y < 240; ++y)
        for (int x = 290; x < 460; ++x) differ += screen.At(x, y) != Page(x, y);
    EXPECT_EQ(differ, 0);
}

TEST_F(Screens, OffScreenPageRestoresRects) {
    RECT piece = {10, 20, 60, 50};
    OffToDisplayR(screen.hdc, &piece); // nothing captured yet: nothing happens
    EXPECT_EQ(screen.At(10, 20), kWhite);

    SwitchScreen(screen.hdc, 3, 0, 1011);
    const COLORREF at = screen.At(15, 25);
    screen.Fill(kWhite);
    OffToDisplayR(screen.hdc, &piece);
    EXPECT_EQ(screen.At(15, 25), at);
    EXPECT_EQ(screen.At(9, 25), kWhite);
    EXPECT_EQ(screen.At(60, 25), kWhite);
    EXPECT_EQ(screen.InkBounds().right, 60);

    screen.Fill(kYellow);
    // Puts the yellow piece into the page. When the whole page is then drawn on the yellow screen,
    // yellow may survive in the piece but not at (100, 100).
    DisplayToOffR(screen.hdc, &piece);
    OffScreenToDisplay(screen.hdc);
    EXPECT_EQ(screen.At(15, 25), kYellow);
    EXPECT_EQ(screen.At(100, 100), Page(100, 100));
    EXPECT_NE(screen.At(100, 100), kYellow);
}

TEST_F(Screens, SavedPieceIsRestoredInPartAndAgain) {
    SwitchScreen(screen.hdc, 3, 0, 0);
    SAVEDATA piece;
    InitSaveRestore(&piece);
    const RECT whole = {100, 100, 200, 150}, inner = {120, 110, 140, 130};
    SaveRestoreBackdrop(screen.hdc, &piece, &whole, TRUE);
    EXPECT_EQ(piece.saveRect, whole);
    // Two rounds, because a restore must leave the saved piece intact for the next one.
    for (int round = 0; round < 2; ++round) {
        screen.Fill(kWhite);
        SaveRestoreBackdrop(screen.hdc, &piece, &inner, FALSE);
        RECT ink = screen.InkBounds();
        EXPECT_EQ(ink, inner) << round;
        // The part must come from its own place in the saved piece. Here the index is 239; copying
        // from the piece's corner instead would show pixel (105, 105), index 206.
        EXPECT_EQ(screen.At(125, 115), Page(125, 115)) << round;
    }
    ClearSaveRestore(&piece);
    EXPECT_EQ(piece.hSaveBitmap, nullptr);
    screen.Fill(kWhite);
    SaveRestoreBackdrop(screen.hdc, &piece, &inner, FALSE); // nothing saved: nothing drawn
    EXPECT_EQ(screen.InkBounds().right, 0);
}

TEST_F(Screens, PlatesShadowsAndRects) {
    const RECT r = {100, 100, 160, 130};
    DrawBeveledRectangle(screen.hdc, &r);
    // The outline reaches 159 and 129, the last pixels inside the exclusive right and bottom
    // edges.
    EXPECT_EQ(screen.At(100, 100), kBlack);
    EXPECT_EQ(screen.At(159, 129), kBlack);
    EXPECT_EQ(screen.At(101, 101), kWhite);
    EXPECT_EQ(screen.At(130, 115), kPlateGrey);
    EXPECT_EQ(screen.At(157, 126), RGB(128, 128, 128));
    EXPECT_EQ(screen.At(160, 115), kWhite); // nothing outside

    SwitchScreen(screen.hdc, 3, 0, 0);
    const RECT box = {200, 200, 260, 240};
    DropShadow(screen.hdc, &box);
    EXPECT_EQ(screen.At(230, 220), kWhite);
    // The shadow begins in the first row below the box and the first column to its right, since
    // 240 and 260 are already outside it.
    EXPECT_EQ(screen.At(230, 240), kBlack);
    EXPECT_EQ(screen.At(260, 220), kBlack);
    Unshadow(screen.hdc, &box);
    int differ = 0;
    // The window covers the box and at least 5 pixels around it, so remains of the shadow would be
    // counted too.
    for (int y = 195; y < 250; ++y)
        for (int x = 195; x < 270; ++x) differ += screen.At(x, y) != Page(x, y);
    EXPECT_EQ(differ, 0);

    const RECT white = {10, 10, 20, 20};
    EraseRect(screen.hdc, &white);
    EXPECT_EQ(screen.At(10, 10), kWhite);
    EXPECT_EQ(screen.At(19, 19), kWhite);
    EXPECT_NE(screen.At(20, 20), kWhite);
}

TEST_F(Screens, PicturePartCopiedUnmasked) {
    Bytes pixels(40 * 10, 4);
    // The top-left value, 9, is the transparent one, and no other pixel has it.
    pixels[0] = 9;
    dir.Put("PART.PCX", pcxtest::Picture8(40, 10, pixels, pcxtest::RampPalette(256)));
    PICDATA part = {};
    PCXtoPicData(screen.hdc, "PART.PCX", NULL, &part, TRUE);
    const RECT src = {0, 0, 20, 10};
    DrawPICTPart(screen.hdc, &part, &src, 300, 200);
    const auto colors = pcxtest::RampPalette(256);
    // A masked draw would leave the white screen here; the plain copy brings over the black.
    EXPECT_EQ(screen.At(300, 200), kBlack); // the transparent pixel, black in the image
    EXPECT_EQ(screen.At(319, 209), colors[4]);
    EXPECT_TRUE(Same(screen.InkBounds(), 300, 200, 320, 210));
    FreePicData(&part);
    DrawPICTPart(screen.hdc, &part, &src, 0, 0); // no image: nothing
    EXPECT_EQ(screen.At(0, 0), kWhite);
}

} // namespace
