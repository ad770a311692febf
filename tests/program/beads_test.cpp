// The bead demonstrations on the Learn the Facts board: the bars laid out,
// the beads crossed out, the arrow under the bead counted and where it goes,
// the running count, and the pauses by voice and speed.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "activities/beads.h"
#include "activities/cardgame.h"
#include "activities/module1u.h"
#include "core/trace.h"
#include "draw_test_support.h"
#include "menu_test_support.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "program_test.h"

namespace {

using menutest::Pixels;

// The arrow, top row first: # is painted yellow, . is left as it was.
const char *const kArrow[10] = {
    "....##....", "...####...", "..######..", ".##.##.##.", ".#..##..#.",
    "....##....", "....##....", "....##....", "..........", "..........",
};

// A COLORREF keeps red in its lowest byte, the window's pixels keep it highest. RGB(10, 120, 200)
// is 0xC8780A as a COLORREF and 0x0A78C8 as a pixel.
uint32_t Pixel(COLORREF c) { return (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c); }

// The right and bottom edges are not compared, as usual for a RECT; an empty rectangle counts as
// the same.
bool Same(const Pixels &a, const Pixels &b, const RECT &r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

// Whether the yellow arrow stands with its box's corner at (x, y).
bool ArrowAt(const Pixels &p, int x, int y) {
    // The last two rows of the arrow are blank and are skipped. Only painted pixels are tested, so
    // the answer does not depend on the ground behind the arrow.
    for (int row = 0; row < 8; ++row)
        for (int col = 0; col < 10; ++col)
            if (kArrow[row][col] == '#' && p.at(x + col, y + row) != Pixel(cgaMap[14])) return false;
    return true;
}

// The board of the game with the pictures the demonstrations use.
class BeadsTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        hdc = GetDC(theWindow);
        PCXtoPicData(hdc, "DIGITS.PCX", NULL, &digitPicData, FALSE);
        PCXtoPicData(hdc, "BEADS.PCX", NULL, &beadPicData, TRUE);
        ArrowBitmap = LoadBitmap(ghInstance, "ARROW");
        // A failure here skips the test's body, but TearDown still runs.
        ASSERT_TRUE(digitPicData.hPicBitmap && beadPicData.hPicBitmap && ArrowBitmap);
        SwitchScreen(hdc, 5, 0, 1021);
        ReadBoardRects();
        SelectFont(hdc, mfont);
        SetFGColor(hdc, 15);
        SetBGColor(hdc, 0);
        SetBkMode(hdc, TRANSPARENT);
        // The empty board, taken before a test draws on it; later checks use it to tell that
        // something was cleared or never drawn.
        board = menutest::WindowPixels();
        // With the voice off the demonstrations pace themselves by timed pauses. Tests that want
        // speech or another speed set these two globals, and TearDown puts them back.
        gVoice = 0;
        speedFactor = 2;
    }
    void TearDown() override {
        ReleaseDC(theWindow, hdc);
        FreePicData(&digitPicData);
        FreePicData(&beadPicData);
        DeleteObject(ArrowBitmap);
        // The handle is a global of the program, so it must not go on naming a deleted bitmap.
        ArrowBitmap = 0;
        gVoice = 1;
        speedFactor = 2;
    }
    // What the board shows with the bar of n beads drawn at (left, top).
    Pixels WithBar(int n, int left, int top) {
        // This draws on the real window and wipes what a demonstration left there. A test has to
        // take its own copy of the window first.
        EraseBackdrop(hdc, NULL);
        PlaceBeads(hdc, n, left, top);
        return menutest::WindowPixels();
    }
    // The text box of the demonstrations' first lines, in the medium font.
    RECT TextBox(int halfLine, int nHalfLines) {
        RECT t;
        // The rectangle depends on the font selected at the time, so it has to be asked for while
        // the medium font is still in use.
        SetLineRect(hdc, &t, halfLine, 0, nHalfLines);
        return t;
    }
    // The board with bars of size beads stacked 13 apart below t, each with
    // its number printed right-aligned in two places beside it, in yellow.
    Pixels StackedBars(const RECT &t, int size, const std::vector<int> &numbers) {
        // Like WithBar, this overwrites the window. It also leaves the small font and yellow
        // selected, so a test that goes on drawing must select its font again.
        EraseBackdrop(hdc, NULL);
        SelectFont(hdc, sfont);
        SetFGColor(hdc, 14);
        for (size_t r = 0; r < numbers.size(); ++r) {
            const int y = t.bottom + 13 * static_cast<int>(r);
            PlaceBeads(hdc, size, t.left, y);
            // Numbers below ten get a leading space to keep the units in line: " 9" above "18".
            const std::string number = (numbers[r] < 10 ? " " : "") + std::to_string(numbers[r]);
            TextOut(hdc, t.left + 11 * size + 18, y - 2, number.c_str(), static_cast<int>(number.size()));
        }
        return menutest::WindowPixels();
    }
    // Whether the box of screen shows count in yellow over the backdrop.
    bool ShowsCount(const Pixels &screen, const RECT &box, int count) {
        // The expected picture is made by drawing the count afresh in the window and comparing it
        // with the saved screen. The last comparison, with the empty board, rejects a box in which
        // no digit was drawn at all.
        EraseBackdrop(hdc, &box);
        SetFGColor(hdc, 14);
        DrawANumber(hdc, count, &digitPicData, &box);
        return Same(screen, menutest::WindowPixels(), box) && !Same(screen, board, box);
    }
    HDC hdc = 0;
    Pixels board;
};

// Looks at the board every few milliseconds while a demonstration runs and
// keeps each new place of the arrow among the given candidates, with the
// time it came and what the count box showed then.
class ArrowWatch {
public:
    // The whole window is kept with each stop, because the count has changed again by the time the
    // test can look at it.
    struct Stop {
        POINT at;
        DWORD time;
        Pixels screen;
    };
    explicit ArrowWatch(std::vector<POINT> candidates) : candidates_(std::move(candidates)) {
        // A timer procedure gets no pointer of the caller's, so the running watch is found through
        // this static. That allows one watch at a time.
        current_ = this;
        // With no window the id passed in is ignored and the system's own is returned; it is
        // needed to stop the timer. Tick runs when the demonstration dispatches messages during
        // its pauses, which at 330 milliseconds or more are far longer than the 10 between looks.
        timer_ = SetTimer(NULL, 0, 10, Tick);
    }
    ~ArrowWatch() {
        KillTimer(NULL, timer_);
        current_ = nullptr;
    }
    std::vector<Stop> stops;

private:
    static void Tick(HWND, UINT, UINT, DWORD) {
        ArrowWatch *self = current_;
        if (!self) return;
        Pixels p = menutest::WindowPixels();
        for (POINT c : self->candidates_)
            if (ArrowAt(p, c.x, c.y)) {
                // The arrow is seen many times at one bead, and just the first sighting is kept. A
                // return to an earlier place after a stop elsewhere would be listed again.
                if (self->stops.empty() || self->stops.back().at.x != c.x || self->stops.back().at.y != c.y)
                    self->stops.push_back(Stop{c, GetTickCount(), p});
                return;
            }
    }
    static inline ArrowWatch *current_ = nullptr;
    std::vector<POINT> candidates_;
    UINT timer_ = 0;
};

// The arrow's places under the beads of the bars at left, for rows at the
// given tops.
std::vector<POINT> UnderBeads(std::initializer_list<std::pair<int, int>> bars) {
    std::vector<POINT> places;
    // Ten places per bar, 11 pixels apart and starting 9 to the right of its edge: a bar at 238
    // gives 247, 258 and so on up to 346.
    for (auto [left, y] : bars)
        for (int k = 0; k < 10; ++k) places.push_back(POINT{left + 9 + 11 * k, y});
    return places;
}

TEST_F(BeadsTest, TheArrowIsPaintedYellowAndLeavesTheRestOfItsBox) {
    const RECT box = {300, 250, 310, 260};
    // A box left untouched has to show whatever colour lay beneath, so black, white and a mixed
    // colour are each tried.
    for (COLORREF ground : {RGB(0, 0, 0), RGB(255, 255, 255), RGB(10, 120, 200)}) {
        HBRUSH brush = CreateSolidBrush(ground);
        // Ten pixels wider than the box on every side, to catch paint that spills over.
        RECT around = {290, 240, 320, 270};
        FillRect(hdc, &around, brush);
        DeleteObject(brush);
        const int fg = GetFGColor(), bg = GetBGColor();
        CountBeads(hdc, box);
        EXPECT_EQ(GetFGColor(), fg);
        EXPECT_EQ(GetBGColor(), bg);
        for (int y = around.top; y < around.bottom; ++y)
            for (int x = around.left; x < around.right; ++x) {
                // The bounds are tested first, which keeps the lookup in kArrow within its rows
                // and columns.
                const bool arrow = x >= box.left && x < box.right && y >= box.top && y < box.bottom &&
                                   kArrow[y - box.top][x - box.left] == '#';
                ASSERT_EQ(GetPixel(hdc, x, y), arrow ? cgaMap[14] : ground) << x << "," << y;
            }
    }
}

TEST_F(BeadsTest, EachBarIsElevenPixelsLongerThanTheOneBefore) {
    Canvas canvas(200, 40);
    int lastRight = 0;
    for (int n = 1; n <= 10; ++n) {
        // The green ground is what InkBounds measures against: whatever differs from it counts as
        // part of the bar.
        canvas.Fill(RGB(0, 128, 0));
        PlaceBeads(canvas.hdc, n, 20, 10);
        const RECT ink = canvas.InkBounds(RGB(0, 128, 0));
        EXPECT_GE(ink.left, 20) << n;
        EXPECT_GE(ink.top, 10) << n;
        EXPECT_LE(ink.bottom, 23) << n;
        EXPECT_LE(ink.right, 20 + 11 * n + 18) << "nothing beyond the bar of " << n;
        // Together with the limit above, this pins the right edge. For ten beads it must lie
        // beyond 139 and at most at 148.
        EXPECT_GT(ink.right, 20 + 9 + 11 * n) << "the last bead of " << n;
        if (n > 1) {
            EXPECT_EQ(ink.right - lastRight, 11) << n;
        }
        lastRight = ink.right;
    }
}

TEST_F(BeadsTest, EighteenTakeNineCrossesNineBeadsAndCountsOnIntoTheSecondBar) {
    n1 = 18;
    n2 = 9;
    // This puts the top bar at (238, 168); the second starts 15 lower, at 183.
    const int left = 254 + 48 - 64, top = 188 - 20;
    // The watch must exist before the demonstration starts, or the first stops would be missed.
    ArrowWatch watch(UnderBeads({{left, 181}, {left, 196}}));
    ShowSubtract(hdc);
    const Pixels after = menutest::WindowPixels();

    // a bar of ten, nine of its beads crossed in red; a bar of eight below
    const RECT topBar = {left, top, left + 127, top + 13}, lowBar = {left, top + 15, left + 127, top + 28};
    const Pixels ten = WithBar(10, left, top), eight = WithBar(8, left, top + 15);
    // The arrow's stop under the tenth bead reaches into this rectangle, to the right of the eight
    // beads. Equality therefore also shows that it was erased there when it moved on.
    EXPECT_TRUE(Same(after, eight, lowBar));
    for (int y = topBar.top; y < topBar.bottom; ++y)
        for (int x = topBar.left; x < topBar.right; ++x) {
            const bool red = after.at(x, y) == Pixel(cgaMap[4]);
            // Division rounds toward zero, so the ten pixels left of the first bead also give k =
            // 0. That is why the check for red tests x as well.
            const int k = (x - left - 10) / 11;
            if (red) EXPECT_TRUE(x >= left + 10 && k < 9) << "a cross on bead " << k << " at " << x << "," << y;
            else EXPECT_EQ(after.at(x, y), ten.at(x, y)) << x << "," << y;
        }
    for (int k = 0; k < 9; ++k) {
        int reds = 0;
        for (int y = top; y < top + 13; ++y)
            for (int x = left + 10 + 11 * k; x < left + 18 + 11 * k; ++x) reds += after.at(x, y) == Pixel(cgaMap[4]);
        // The loop above would also accept a bar with no crosses. This one asks for enough red in
        // the eight columns of each of the nine beads.
        EXPECT_GE(reds, 20) << "bead " << k;
    }

    // the rest: the tenth bead of the top bar, then the eight of the second
    std::vector<POINT> expected = {{left + 9 + 99, 181}};
    for (int k = 0; k < 8; ++k) expected.push_back({left + 9 + 11 * k, 196});
    // Fatal on a mismatch, since the loop below indexes the stops by the expected places.
    ASSERT_EQ(watch.stops.size(), expected.size());
    const RECT t = TextBox(-7, 2);
    // An area 146 wide is centred in the text box, and the digits are looked for in its left 96
    // pixels.
    const int digitLeft = (t.left + t.right - 146) / 2;
    const RECT digits = {digitLeft, t.bottom, digitLeft + 96, t.bottom + 128};
    for (size_t i = 0; i < expected.size(); ++i) {
        EXPECT_EQ(watch.stops[i].at.x, expected[i].x) << i;
        EXPECT_EQ(watch.stops[i].at.y, expected[i].y) << i;
        // The count starts at 1 on the bead left over from the top bar and runs on without a break
        // to 9 in the second bar.
        EXPECT_TRUE(ShowsCount(watch.stops[i].screen, digits, static_cast<int>(i) + 1)) << "count " << i + 1;
    }
    // 77 is seven steps of 11, the eighth bead of the lower bar.
    EXPECT_TRUE(ArrowAt(after, left + 9 + 77, 196)) << "the arrow stays under the last bead";
    EXPECT_FALSE(ArrowAt(after, left + 9 + 99, 181)) << "and left the tenth";
}

TEST_F(BeadsTest, AMinuendOfTenIsOneBarAlone) {
    n1 = 10;
    n2 = 3;
    const int left = 254 + 48 - 64, top = 188 - 20;
    ShowSubtract(hdc);
    const Pixels after = menutest::WindowPixels();
    // The strip from 181 to 196 would hold the top of the arrow and most of a second bar starting
    // at 183. It has to match the empty board.
    const RECT below = {left, top + 13, left + 127, top + 28};
    EXPECT_TRUE(Same(after, board, below)) << "no second bar, and the arrow gone from the tenth bead";
}

TEST_F(BeadsTest, NineTimesNineStacksNineBarsWithTheirMultiples) {
    n1 = 9;
    n2 = 9;
    // Measured before the demonstration runs, because that ends with the small font selected.
    const RECT t = TextBox(-2, 4);
    ShowMultiply(hdc);
    const Pixels after = menutest::WindowPixels();

    // Nine rows of 13 and a little more below; the width takes in the numbers, which start 117
    // pixels from the left.
    const RECT stack = {t.left, t.bottom, t.left + 160, t.bottom + 9 * 13 + 4};
    EXPECT_TRUE(Same(after, StackedBars(t, 9, {9, 18, 27, 36, 45, 54, 63, 72, 81}), stack));
    EXPECT_EQ(GetFontNum(), sfont) << "the small font is left selected";
}

TEST_F(BeadsTest, DivisionNumbersTheBarsWhenShownAndGivesTheMultiplesWhenSpoken) {
    n1 = 12;
    n2 = 4;
    const RECT t = TextBox(-2, 4);
    for (short voice : {0, 1}) {
        // The pass before leaves its bars and the small font behind. Both have to be reset, since
        // the demonstration starts from the medium font.
        EraseBackdrop(hdc, NULL);
        SelectFont(hdc, mfont);
        gVoice = voice;
        speedFactor = 0;
        ShowDivide(hdc);
        const Pixels after = menutest::WindowPixels();
        // Four rows high although 12 by 4 gives three bars, so a bar too many would show up in the
        // last row.
        const RECT stack = {t.left, t.bottom, t.left + 100, t.bottom + 4 * 13};
        const std::vector<int> numbers = voice ? std::vector<int>{4, 8, 12} : std::vector<int>{1, 2, 3};
        EXPECT_TRUE(Same(after, StackedBars(t, 4, numbers), stack)) << "voice " << voice;
    }
}

TEST_F(BeadsTest, AdditionCountsInYellowAndClearsTheCountAfterNine) {
    n1 = 4;
    n2 = 5;
    // The first bar starts at 271, the second at 406.
    const int left1 = 254 + 48 - 31, left2 = 394 + 48 - 36;
    const RECT t = TextBox(-2, 4);
    const int digitLeft = (t.left + t.right - 146) / 2;
    const RECT digits = {digitLeft, t.bottom, digitLeft + 96, t.bottom + 91};
    ArrowWatch watch(UnderBeads({{left1, 181}, {left2, 181}}));
    ShowAdd(hdc);
    const Pixels after = menutest::WindowPixels();
    EXPECT_EQ(digitRect, digits);

    ASSERT_EQ(watch.stops.size(), 9u);
    for (int j = 1; j <= 9; ++j) {
        const ArrowWatch::Stop &stop = watch.stops[j - 1];
        // The fourth bead is at 271 + 9 + 33 = 313; the fifth count starts the second bar at 406 +
        // 9 = 415.
        const int expectedX = j <= 4 ? left1 + 9 + 11 * (j - 1) : left2 + 9 + 11 * (j - 5);
        EXPECT_EQ(stop.at.x, expectedX) << j;
        // The saved screen is examined and not the window, which by now shows the end of the
        // demonstration.
        EXPECT_TRUE(ShowsCount(stop.screen, digits, j)) << "count " << j;
    }
    EXPECT_TRUE(Same(after, board, digits)) << "cleared after the count of 9";
    EXPECT_TRUE(ArrowAt(after, left2 + 9 + 44, 181)) << "the arrow stays under the last bead";
}

// Virtual time of one demonstration.
DWORD Duration(void (*show)(HDC), HDC hdc) {
    // The results can be compared exactly because drawing adds nothing to this clock; it advances
    // while the demonstration waits.
    const DWORD start = GetTickCount();
    show(hdc);
    return GetTickCount() - start;
}

TEST_F(BeadsTest, WithTheVoiceOffEveryBeadCountedWaits330TimesTheSpeed) {
    struct Case {
        const char *name;
        void (*show)(HDC);
        int a, b;
        // Sums pause once for each bead counted, and subtraction also once, more briefly, for each
        // bead crossed. Multiplication and division pause once for each bar and once more: 18 / 3
        // makes six bars and so seven pauses.
        int longPauses, crosses; // 330 and 220 milliseconds at speedFactor 1
    } cases[] = {
        {"3 + 4", ShowAdd, 3, 4, 7, 0},          {"9 + 9", ShowAdd, 9, 9, 18, 0},
        {"13 - 4", ShowSubtract, 13, 4, 9, 4},   {"10 - 3", ShowSubtract, 10, 3, 7, 3},
        {"4 x 6", ShowMultiply, 4, 6, 1 + 4, 0}, {"18 / 3", ShowDivide, 18, 3, 1 + 6, 0},
    };
    for (const Case &c : cases)
        for (int speed : {2, 1, 0}) {
            EraseBackdrop(hdc, NULL);
            // Needed before each run, because multiplication and division leave the small font
            // selected.
            SelectFont(hdc, mfont);
            n1 = c.a;
            n2 = c.b;
            speedFactor = speed;
            // at No Delay a pause lasts only the one timer tick it waits for
            const int expected = speed ? (330 * c.longPauses + 220 * c.crosses) * speed : c.longPauses + c.crosses;
            // For 13 - 4 at speed 2 this is (330 * 9 + 220 * 4) * 2 = 7700 milliseconds, and 9 + 4
            // = 13 at speed 0.
            EXPECT_EQ(Duration(c.show, hdc), static_cast<DWORD>(expected)) << c.name << " speed " << speed;
        }
}

// The sounds started in a run of show, in order, each checked to end before
// the next starts.
std::vector<std::string> SoundsOf(void (*show)(HDC), HDC hdc) {
    const std::string path = std::string(testing::TempDir()) + "beads.trace";
    // A fatal assertion cannot be used in a function that returns a value, so the run goes on
    // after a failure here.
    EXPECT_TRUE(w16::trace::open(path));
    show(hdc);
    // Closed before it is read, so that the last events are in the file.
    w16::trace::close();
    std::ifstream trace(path);
    std::vector<std::string> started;
    std::string line, playing;
    while (std::getline(trace, line)) {
        const size_t space = line.find(' ');
        // The text up to the first space is dropped. A line without a space is kept whole, since
        // npos + 1 wraps to 0.
        const std::string event = line.substr(space + 1);
        if (event.rfind("sound-start ", 0) == 0) {
            // playing is empty whenever no sound runs. A start that finds it filled means the
            // sound before was cut short or overlapped.
            EXPECT_EQ(playing, "") << "started while another played: " << event;
            playing = event.substr(12);
            started.push_back(playing);
        } else if (event.rfind("sound-end ", 0) == 0) {
            EXPECT_EQ(event.substr(10), playing);
            playing.clear();
        }
    }
    // The last sound must have ended before the demonstration returned.
    EXPECT_EQ(playing, "") << "still playing at the end";
    std::remove(path.c_str());
    return started;
}

TEST_F(BeadsTest, WithTheVoiceOnEveryCountIsSpokenToItsEnd) {
    gVoice = 1;
    // With no delay chosen, the spoken sounds alone have to hold the counting back.
    speedFactor = 0;
    struct Case {
        void (*show)(HDC);
        int a, b;
        std::vector<std::string> sounds;
    } cases[] = {
        {ShowAdd, 2, 3, {"2601.WAV", "2602.WAV", "2603.WAV", "2604.WAV", "2605.WAV"}},
        {ShowSubtract,
         12,
         9,
         {"2701.WAV", "2702.WAV", "2703.WAV", "2704.WAV", "2705.WAV", "2706.WAV", "2707.WAV", "2708.WAV", "2709.WAV",
          "2701.WAV", "2702.WAV", "2703.WAV"}},
        {ShowMultiply, 4, 3, {"ma03.wav", "ma06.wav", "ma09.wav", "ma12.wav"}},
        {ShowDivide, 14, 7, {"2501.wav", "2502.wav"}},
    };
    for (const Case &c : cases) {
        EraseBackdrop(hdc, NULL);
        SelectFont(hdc, mfont);
        n1 = c.a;
        n2 = c.b;
        std::vector<std::string> expected;
        for (const std::string &s : c.sounds) expected.push_back("NBKWAV\\" + s);
        // Names are compared letter for letter, so the upper or lower case of each file name
        // counts too.
        EXPECT_EQ(SoundsOf(c.show, hdc), expected);
    }
}

} // namespace
