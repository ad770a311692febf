// The card drawing: big digits and signs from the digit strip's 0 bits,
// the dot patterns of 1 to 9 with the counting demonstration, and the frame
// around a card.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "activities/module1u.h"
#include "draw_test_support.h"
#include "interact/miscutil.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "sound_test_support.h"

namespace {

const COLORREF kBoard = RGB(20, 120, 60);
const COLORREF kBlue = RGB(0, 0, 255), kRed = RGB(255, 0, 0), kWhite = RGB(255, 255, 255);
const RECT kCard = {100, 50, 196, 178}; // 96 by 128, as every card

// The real digit strip of the data folder, and a canvas of board colour.
class CardDrawing : public ProgramTest {
protected:
    void SetUp() override {
        canvas = std::make_unique<Canvas>();
        canvas->Fill(kBoard);
        PCXtoPicData(canvas->hdc, "DIGITS.PCX", NULL, &strip, FALSE);
        ASSERT_NE(strip.hPicBitmap, nullptr);
        HDC stripDC = CreateCompatibleDC(canvas->hdc);
        HGDIOBJ old = SelectObject(stripDC, strip.hPicBitmap);
        glyphs = menutest::ReadDC(stripDC, 577, 55);
        SelectObject(stripDC, old);
        DeleteDC(stripDC);
        SetFGColor(canvas->hdc, 1);
        SetBGColor(canvas->hdc, 7);
    }
    void TearDown() override {
        FreePicData(&strip);
        canvas.reset();
    }
    // Whether the strip's pixel is a glyph pixel (a 0 bit).
    bool Glyph(int x, int y) const { return (glyphs.at(x, y) & 0xFFFFFF) == 0; }
    // The canvas shows, in the 39 by 55 box at (dx, dy), the glyph whose
    // cell starts at sx in colour ink over the board, and nothing else.
    void ExpectGlyph(int sx, int dx, int dy, COLORREF ink) const {
        int wrong = 0, inked = 0;
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 39; ++x) {
                const bool g = Glyph(sx + x, y);
                inked += g;
                if (canvas->At(dx + x, dy + y) != (g ? ink : kBoard)) ++wrong;
            }
        EXPECT_GT(inked, 50) << "cell " << sx << " has a glyph";
        EXPECT_EQ(wrong, 0) << "glyph of cell " << sx << " at " << dx << "," << dy;
    }
    int CountNot(COLORREF c) const {
        int n = 0;
        for (int y = 0; y < 384; ++y)
            for (int x = 0; x < 512; ++x) n += canvas->At(x, y) != c;
        return n;
    }
    std::unique_ptr<Canvas> canvas;
    PICDATA strip = {};
    menutest::Pixels glyphs;
};

TEST_F(CardDrawing, NumbersAreOneOrTwoDigitsCentredInTheCallersColour) {
    struct Case {
        int n;
        std::vector<int> digits;
    } cases[] = {{0, {0}}, {7, {7}}, {10, {1, 0}}, {42, {4, 2}}, {99, {9, 9}}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.n);
        canvas->Fill(kBoard);
        SetFGColor(canvas->hdc, 4);
        DrawANumber(canvas->hdc, c.n, &strip, &kCard);
        const int width = 39 * static_cast<int>(c.digits.size());
        const int dx = (kCard.left + kCard.right - width) / 2, dy = (kCard.top + kCard.bottom - 55) / 2;
        RECT ink = canvas->InkBounds(kBoard);
        EXPECT_GE(ink.left, dx);
        EXPECT_LE(ink.right, dx + width);
        for (size_t k = 0; k < c.digits.size(); ++k)
            ExpectGlyph(40 * c.digits[k] + 1, dx + 39 * static_cast<int>(k), dy, kRed);
        EXPECT_EQ(GetFGColor(), 4);
        EXPECT_EQ(GetBGColor(), 7);
        EXPECT_EQ(GetBkColor(canvas->hdc), cgaMap[7]) << "colours put back";
        EXPECT_EQ(GetTextColor(canvas->hdc), cgaMap[4]);
    }
}

TEST_F(CardDrawing, SignsStandCentredAcross36PixelsBelowTheTop) {
    for (int n = 0; n < 4; ++n) {
        canvas->Fill(kBoard);
        DrawOperator(canvas->hdc, n, &strip, &kCard);
        ExpectGlyph(40 * (10 + n) + 1, (kCard.left + kCard.right - 39) / 2, kCard.top + 36, kBlue);
    }
}

// Where dot i of n stands on a 96 by 128 card, from the card's top left.
POINT DotOffset(int n, int i) {
    static const int firstRow[10] = {0, 56, 56, 48, 48, 32, 32, 24, 24, 8};
    POINT p;
    p.x = (i % 2) ? 56 : (i == n - 1 ? 40 : 24);
    p.y = firstRow[n] + 24 * (i / 2);
    return p;
}

TEST_F(CardDrawing, DotPatternsOfOneToNine) {
    for (int n = 1; n <= 9; ++n) {
        SCOPED_TRACE(n);
        canvas->Fill(kBoard);
        DrawDots(canvas->hdc, n, &kCard, &strip, 0, NULL);
        for (int i = 0; i < n; ++i) {
            const POINT at = DotOffset(n, i);
            int blue = 0, other = 0;
            for (int y = 0; y < 16; ++y)
                for (int x = 0; x < 16; ++x) {
                    const COLORREF c = canvas->At(kCard.left + at.x + x, kCard.top + at.y + y);
                    const bool g = Glyph(561 + x, y);
                    blue += c == kBlue;
                    other += c != (g ? kBlue : kWhite);
                }
            EXPECT_GT(blue, 100) << "dot " << i;
            EXPECT_EQ(other, 0) << "dot " << i << ": blue on an opaque white square";
        }
        EXPECT_EQ(CountNot(kBoard), 256 * n) << "nothing else drawn";
        EXPECT_EQ(GetFGColor(), 1);
        EXPECT_EQ(GetBGColor(), 7);
    }
    // the lone ninth dot, centred in the fifth row
    EXPECT_EQ(DotOffset(9, 8).x, 40);
    EXPECT_EQ(DotOffset(9, 8).y, 104);
}

TEST_F(CardDrawing, NoDotsDrawNothingAndKeepTheColours) {
    SetFGColor(canvas->hdc, 12);
    SetBGColor(canvas->hdc, 3);
    DrawDots(canvas->hdc, 0, &kCard, &strip, 1, NULL);
    EXPECT_EQ(CountNot(kBoard), 0);
    EXPECT_EQ(GetFGColor(), 12);
    EXPECT_EQ(GetBGColor(), 3);
    EXPECT_EQ(GetTextColor(canvas->hdc), cgaMap[12]);
    EXPECT_EQ(GetBkColor(canvas->hdc), cgaMap[3]);
}

TEST_F(CardDrawing, TheCountingDotsAreRedWithAPauseByTheSpeed) {
    const int saved = speedFactor;
    struct Case {
        int speed;
        DWORD perDot; // at No Delay a pause lasts the one timer tick it waits for
    } cases[] = {{2, 640}, {1, 320}, {0, 1}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.speed);
        speedFactor = c.speed;
        canvas->Fill(kBoard);
        const DWORD start = GetTickCount();
        DrawDots(canvas->hdc, 5, &kCard, &strip, 1, NULL);
        EXPECT_EQ(GetTickCount() - start, 5 * c.perDot);
        const POINT at = DotOffset(5, 4);
        EXPECT_EQ(canvas->At(kCard.left + at.x + 8, kCard.top + at.y + 8), kRed);
        EXPECT_EQ(CountNot(kBoard), 256 * 5);
    }
    speedFactor = saved;
}

TEST_F(CardDrawing, TheFrameIsFourPixelsAroundTheCardGrownByTwo) {
    HighLightCard(canvas->hdc, kCard, 15);
    // The pen is centred on the outline of the rectangle (98, 48, 199, 180),
    // whose right and bottom edges are the pixels 198 and 179: the frame is
    // four pixels wide, its inside on the card's left, top and right edges.
    const RECT outer = {96, 46, 200, 181}, inner = {100, 50, 196, 177};
    for (int y = 40; y < 190; ++y)
        for (int x = 90; x < 210; ++x) {
            POINT p = {x, y};
            const bool onFrame = PtInRect(&outer, p) && !PtInRect(&inner, p);
            ASSERT_EQ(canvas->At(x, y), onFrame ? kWhite : kBoard) << x << "," << y;
        }
    // the context's own pen and brush are back: a rectangle now is black on white
    Rectangle(canvas->hdc, 300, 300, 310, 310);
    EXPECT_EQ(canvas->At(300, 305), RGB(0, 0, 0));
    EXPECT_EQ(canvas->At(305, 305), kWhite);
}

// The count beside the card: with the voice off it is drawn over a freshly
// restored backdrop in the caller's colour; with the voice on it is spoken,
// each count to its end, and the box is left alone.
class CountingDemonstration : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        pictures = std::make_unique<menutest::TestPictures>();
        hdc = GetDC(theWindow);
        SwitchScreen(hdc, 3, 0, 0);
        pictures.reset(); // the backdrop stays loaded; the real strip comes back
        PCXtoPicData(hdc, "DIGITS.PCX", NULL, &strip, FALSE);
        savedSpeed = speedFactor;
        savedVoice = gVoice;
        speedFactor = 0;
    }
    void TearDown() override {
        speedFactor = savedSpeed;
        gVoice = savedVoice;
        FreePicData(&strip);
        ReleaseDC(theWindow, hdc);
    }
    menutest::Pixels Box() const {
        menutest::Pixels all = menutest::WindowPixels(), box;
        box.width = 39;
        box.height = 55;
        for (int y = 0; y < 55; ++y)
            for (int x = 0; x < 39; ++x) box.data.push_back(all.at(kBox.left + x, kBox.top + y));
        return box;
    }
    static constexpr RECT kBox = {216, 80, 255, 135};
    std::unique_ptr<menutest::TestPictures> pictures;
    HDC hdc = 0;
    PICDATA strip = {};
    int savedSpeed = 0;
    short savedVoice = 0;
};

TEST_F(CountingDemonstration, WithTheVoiceOffTheBoxShowsTheRunningCount) {
    gVoice = 0;
    SetFGColor(hdc, 14);
    DrawDots(hdc, 3, &kCard, &strip, 1, &kBox);
    const menutest::Pixels shown = Box();
    EraseBackdrop(hdc, &kBox);
    const menutest::Pixels clean = Box();
    DrawANumber(hdc, 3, &strip, &kBox);
    EXPECT_EQ(shown, Box()) << "a lone 3 in yellow over the backdrop";
    EXPECT_FALSE(shown == clean);
    EXPECT_EQ(GetFGColor(), 14);
}

TEST_F(CountingDemonstration, WithTheVoiceOnEachCountIsSpokenToItsEnd) {
    if (!gSoundDevice) GTEST_SKIP() << "no sound device";
    gVoice = 1;
    gWhichAnimation = 3; // the blue mascot counts with 2801 and on
    DWORD lengths = 0;
    for (int k = 1; k <= 4; ++k) {
        char name[16];
        wsprintf(name, "%d.WAV", 2800 + k);
        ASSERT_GT(SoundFileLength(name), 0u) << name;
        lengths += SoundFileLength(name);
    }
    const menutest::Pixels before = Box();
    const DWORD start = GetTickCount();
    DrawDots(hdc, 4, &kCard, &strip, 1, &kBox);
    EXPECT_EQ(GetTickCount() - start, lengths + 4) << "the four counts, and a tick after each";
    EXPECT_EQ(Box(), before);
    EXPECT_EQ(gSoundElement, 0u);
}

} // namespace
