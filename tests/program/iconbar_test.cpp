// The icon bar drawn from its state word, the button wait that reports the
// exit button, and the title placard.
#include <gtest/gtest.h>

#include <memory>

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "program_test.h"

namespace {

using menutest::Pixels;
using menutest::Step;

// Occurs in neither picture: the backdrop's red stays below 148, and in the strip's colours red
// and blue add up to 255 at most. A slot still showing it was left alone.
const COLORREF kMarker = RGB(255, 0, 255);

// An icon strip 336 by 60 whose every pixel tells its place. Only the value
// of its top-left pixel, which no icon drawn here covers, is transparent.
pcxtest::Bytes IconStrip() {
    const int w = 336, h = 60;
    pcxtest::Bytes pixels(w * h);
    // Values run from 2 to 255, leaving 1 free for the transparent corner. The two icon rows
    // differ at the same x: column 0 holds 2 in row 0 and 2 + 210 = 212 in row 30.
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) pixels[y * w + x] = static_cast<uint8_t>(2 + (x + 7 * y) % 254);
    pixels[0] = 1;
    std::vector<COLORREF> colors;
    // Red equals the index, so different pixel values remain different colours on the screen.
    for (int i = 0; i < 256; ++i) colors.push_back(RGB(i, (i * 7) % 256, 255 - i));
    colors[0] = RGB(0, 0, 0);
    return pcxtest::Picture8(w, h, pixels, colors);
}

// Where the icons are drawn in these tests: apart from each other, each as
// wide as its icon.
const RECT kSlots[6] = {{10, 300, 61, 330},   {70, 300, 131, 330},  {140, 300, 201, 330},
                        {210, 300, 271, 330}, {280, 300, 321, 330}, {330, 300, 391, 330}};
// Left edge in the strip of each slot's icon, in the order of kSlots, which is not that of the
// strip: slot 3 starts at 275 and its 61 columns end at 336, the strip's width.
const int kSourceX[6] = {0, 51, 112, 275, 173, 233};

class IconBarTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        // The scratch folder and the strip have to be there before SwitchScreen and PCXtoPicData
        // load pictures.
        pictures = std::make_unique<menutest::TestPictures>();
        pictures->Put("ICONS.PCX", IconStrip());
        HDC hdc = GetDC(theWindow);
        SwitchScreen(hdc, 3, 0, 1011);
        PCXtoPicData(hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
        ReleaseDC(theWindow, hdc);
        ASSERT_NE(IconPicData.hPicBitmap, nullptr);
        // Same order as kSlots. Assigned after SwitchScreen, so that the positions of the test
        // stand whatever the switch did to them.
        RECT *slots[6] = {&hlpRect, &lmtRect, &shwRect, &ansRect, &nxtRect, &mnuRect};
        for (int i = 0; i < 6; ++i) *slots[i] = kSlots[i];
        backdropOnly = menutest::WindowPixels();
        // The strip is read back from the loaded bitmap, so that slots are compared with its
        // colours after loading. The old bitmap is put back because a bitmap can be selected into
        // just one context at a time.
        HDC mem = CreateCompatibleDC(NULL);
        HGDIOBJ old = SelectObject(mem, IconPicData.hPicBitmap);
        strip = menutest::ReadDC(mem, 336, 60);
        SelectObject(mem, old);
        DeleteDC(mem);
    }
    void TearDown() override {
        ClearScript();
        FreePicData(&IconPicData);
        pictures.reset();
    }
    // What slot i shows: 0 the backdrop, 1 or 2 a row of its icon, 3 the
    // marker it was painted with; -1 anything else.
    int SlotShows(const Pixels &screen, int i) {
        // Each guess holds until one pixel contradicts it, so a slot drawn in part ends as -1.
        bool backdrop = true, marker = true, lower = true, upper = true;
        const RECT &r = kSlots[i];
        for (int y = r.top; y < r.bottom; ++y)
            for (int x = r.left; x < r.right; ++x) {
                uint32_t p = screen.at(x, y);
                backdrop = backdrop && p == backdropOnly.at(x, y);
                marker = marker && p == markerPixel;
                upper = upper && p == strip.at(kSourceX[i] + x - r.left, y - r.top);
                // The lower row begins at 30 and is reported as 1, the upper as 2. Slot 4's first
                // pixel, at 280, 300, is compared with column 173 in rows 0 and 30.
                lower = lower && p == strip.at(kSourceX[i] + x - r.left, 30 + y - r.top);
            }
        return backdrop ? 0 : lower ? 1 : upper ? 2 : marker ? 3 : -1;
    }
    void PaintMarkers(HDC hdc) {
        HBRUSH b = CreateSolidBrush(kMarker);
        for (const RECT &r : kSlots) FillRect(hdc, &r, b);
        DeleteObject(b);
        // Read back as a raw pixel, the form SlotShows compares. PaintMarkers therefore has to run
        // before a slot can be recognised as untouched.
        markerPixel = menutest::WindowPixels().at(kSlots[0].left, kSlots[0].top);
    }
    std::unique_ptr<menutest::TestPictures> pictures;
    Pixels backdropOnly, strip;
    uint32_t markerPixel = 0;
};

// The word holds one hex digit per slot, the lowest for slot 5: 0 erases, 1 draws the lower row, 2
// the upper, and 3 or F leaves the slot as it was.
TEST_F(IconBarTest, TheStateWordDrawsErasesOrLeavesEachSlot) {
    struct Case {
        DWORD word;
        // Slot 0 first, so it reads like the word written with six digits: 0x3F0321 gives 3, 3, 0,
        // 3, 2, 1, with F showing as 3.
        int shows[6];
    } cases[] = {
        {0x2212, {0, 0, 2, 2, 1, 2}}, {0x0002, {0, 0, 0, 0, 0, 2}},   {0x1111, {0, 0, 1, 1, 1, 1}},
        {0x1122, {0, 0, 1, 1, 2, 2}}, {0x3F0321, {3, 3, 0, 3, 2, 1}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << std::hex << "0x" << c.word);
        HDC hdc = GetDC(theWindow);
        // Painted anew for each word, or icons left by the case before could pass for the work of
        // this one.
        PaintMarkers(hdc);
        SetupIcons(hdc, c.word);
        ReleaseDC(theWindow, hdc);
        Pixels screen = menutest::WindowPixels();
        for (int i = 0; i < 6; ++i) EXPECT_EQ(SlotShows(screen, i), c.shows[i]) << "slot " << i;
    }
}

TEST_F(IconBarTest, WithoutTheStripIconsAreNotDrawnButSlotsStillErase) {
    FreePicData(&IconPicData);
    HDC hdc = GetDC(theWindow);
    PaintMarkers(hdc);
    // As six digits this is 002210: slots 2, 3 and 4 ask for icons and keep their markers, while
    // 0, 1 and 5 are erased.
    SetupIcons(hdc, 0x2210);
    ReleaseDC(theWindow, hdc);
    Pixels screen = menutest::WindowPixels();
    const int shows[6] = {0, 0, 3, 3, 3, 0};
    for (int i = 0; i < 6; ++i) EXPECT_EQ(SlotShows(screen, i), shows[i]) << "slot " << i;
}

// The result is 0 when the exit button was chosen and 1 otherwise. A negated rectangle marks the
// exit by its place: with 7, -10, 9 it is choice 2, so ESCAPE, which takes choice 3, gives 1.
TEST_F(IconBarTest, SetupContinueTellsWhetherTheExitButtonWasChosen) {
    struct Case {
        const char *name;
        int first, second, third; // rectangle numbers, one maybe negated
        // Put into gExitButton before the call; it decides when no rectangle is negated.
        int exitBefore;
        const char *key;
        int choice, result;
    } cases[] = {
        {"exit marked, last chosen", 7, -10, 9, 0, "key ESCAPE", 3, 1},
        {"exit marked and chosen", 7, 10, -9, 0, "key ESCAPE", 3, 0},
        {"caller's exit chosen", 7, 10, 9, 1, "key RETURN", 1, 0},
        {"caller's exit not chosen", 7, 10, 9, 1, "key ESCAPE", 3, 1},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        HDC hdc = GetDC(theWindow);
        SelectFont(hdc, mfont);
        SetFGColor(hdc, 4);
        SetBGColor(hdc, 14);
        gExitButton = c.exitBefore;
        int result;
        {
            // Constructed before the call because its key has to be queued when the wait starts.
            // The inner scope stops its timer before the checks.
            menutest::DuringWait steps({Step({c.key})});
            // The context goes in by address since the call exchanges it; the one that comes back
            // is released at the end of the case.
            result = SetupContinue(theWindow, &hdc, 0, 3, c.first, c.second, c.third);
            EXPECT_TRUE(steps.Finished());
        }
        EXPECT_EQ(gChoice, c.choice);
        EXPECT_EQ(result, c.result);
        // a new context with the font and colours of the old one
        ASSERT_NE(hdc, nullptr);
        EXPECT_EQ(GetFontNum(), mfont);
        EXPECT_EQ(GetFGColor(), 4);
        EXPECT_EQ(GetBGColor(), 14);
        // Asks the context itself as well as the program's colour numbers, because a new context
        // starts with colours of its own.
        EXPECT_EQ(GetTextColor(hdc), cgaMap[4]);
        EXPECT_EQ(GetBkColor(hdc), cgaMap[14]);
        ReleaseDC(theWindow, hdc);
    }
}

TEST_F(IconBarTest, SetupContinueKeepsThePageForRepaints) {
    HDC hdc = GetDC(theWindow);
    SetupIcons(hdc, 0x2212);
    Pixels drawn = menutest::WindowPixels(), shown;
    {
        // The first step begins in the constructor, before SetupContinue runs, so it is left empty
        // and the snapshot waits for the second.
        menutest::DuringWait steps({
            Step({}), // the wait has begun
            Step(
                {},
                [&] {
                    shown = menutest::WindowPixels(); // with a frame, if the pointer is on a button
                    // TRUE has the background erased too, so the repaint must bring back the whole
                    // page.
                    InvalidateRect(theWindow, NULL, TRUE);
                },
                [&] { EXPECT_TRUE(menutest::WindowPixels() == shown) << "the repaint shows another page"; }),
            Step({"key RETURN"}),
        });
        SetupContinue(theWindow, &hdc, 0, 2, 7, -10);
        EXPECT_TRUE(steps.Finished());
    }
    ReleaseDC(theWindow, hdc);
    // A frame shown during the wait has to be gone again when it returns.
    EXPECT_TRUE(menutest::WindowPixels() == drawn);
}

TEST_F(IconBarTest, ThePlacardIsAYellowPlateWithRedText) {
    SetRect(&headerRect, 150, 20, 360, 60);
    HDC hdc = GetDC(theWindow);
    SetFGColor(hdc, 0);
    SetBGColor(hdc, 15);
    ShowPlacard(hdc, "Progress Report");
    // The plate's own colours must not stay behind for the caller's next drawing.
    EXPECT_EQ(GetFGColor(), 0);
    EXPECT_EQ(GetBGColor(), 15);
    int yellow = 0, red = 0;
    // Three pixels along each side are left out, so that the plate's edge does not enter the
    // counts.
    for (int y = headerRect.top + 3; y < headerRect.bottom - 3; ++y)
        for (int x = headerRect.left + 3; x < headerRect.right - 3; ++x) {
            COLORREF p = GetPixel(hdc, x, y);
            yellow += p == RGB(255, 255, 0);
            red += p == RGB(255, 0, 0);
        }
    // the text, centred both ways: red ink around the middle of the plate
    RECT middle = {(headerRect.left + headerRect.right) / 2 - 20, headerRect.top + 10,
                   (headerRect.left + headerRect.right) / 2 + 20, headerRect.bottom - 10};
    // The middle is 40 by 20 pixels, from 235, 30 to 275, 50. Text set against a side or the top
    // would leave little red here.
    int redInMiddle = 0;
    for (int y = middle.top; y < middle.bottom; ++y)
        for (int x = middle.left; x < middle.right; ++x) redInMiddle += GetPixel(hdc, x, y) == RGB(255, 0, 0);
    ReleaseDC(theWindow, hdc);
    EXPECT_GT(yellow, red);
    // Low limits, meant to prove that text is there without depending on the exact shapes of the
    // letters.
    EXPECT_GT(red, 50);
    EXPECT_GT(redInMiddle, 20);
}

} // namespace
