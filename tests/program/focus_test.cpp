// The focus list in the running program: frames under the pointer, clicks,
// keys, and what the screen and the off-screen page hold afterwards.
#include <gtest/gtest.h>

#include <memory>

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "menu_test_support.h"
#include "program_test.h"

namespace {

using menutest::At;
using menutest::AtCentre;
using menutest::Difference;
using menutest::ItemRect;
using menutest::Pixels;
using menutest::Step;

// Feeds scripted and posted input to the focus list and finds the frames by comparing pixels. A
// test with a wait draws a menu or board, keeps its picture in unframed, rests the pointer and
// enters WaitForMenu or WaitForContinue, during which the DuringWait steps send input and check
// the outcome. A framed entry k shows as gChoice -k and a chosen one as k. Tests that call
// FocusHighlight without a wait have to remove the frame, free the saved pixels and reset gChoice
// themselves.
bool Inside(const RECT &inner, const RECT &outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

// The pointer comes to rest at a point of the page before the next wait.
void RestPointer(int x, int y) {
    // The move is only queued here; the delay of 0 lets it be handled before the function returns.
    QueueScript({At("move", x, y)});
    TimedDelay(0);
}
void RestPointerOn(const RECT &r) { RestPointer((r.left + r.right) / 2, (r.top + r.bottom) / 2); }

// Posts the press with no move before it, so the choice has to come from the coordinates in the
// message and not from the last framed entry.
LRESULT PressAt(int x, int y) { return PostMessage(theWindow, WM_LBUTTONDOWN, MK_LBUTTON, MAKELPARAM(x, y)); }

// Each test starts from a fresh program with the test pictures loaded, and any script left over is
// cleared before the pictures go.
class FocusTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        pictures = std::make_unique<menutest::TestPictures>();
    }
    void TearDown() override {
        ClearScript();
        pictures.reset();
    }
    // The main menu, as drawn before its wait.
    void ShowMainMenu() {
        HDC hdc = GetDC(theWindow);
        SwitchScreen(hdc, 2, 1000, 0);
        ReleaseDC(theWindow, hdc);
        // A failed ASSERT leaves only this helper, not the calling test, and then unframed is not
        // taken.
        ASSERT_EQ(gNChoices, 6);
        // Must be taken before the wait starts, since a resting pointer gets its frame at once and
        // would spoil the picture.
        unframed = menutest::WindowPixels();
    }
    // A frame is on item k alone, and the off-screen page shows it too.
    void ExpectFrameOn(int k) {
        Pixels now = menutest::WindowPixels();
        // The bounds of all changed pixels: a second frame left on another item would stretch them
        // beyond item k.
        RECT changed = Difference(unframed, now);
        EXPECT_EQ(gChoice, -k);
        EXPECT_FALSE(IsRectEmpty(&changed)) << "no frame on item " << k;
        EXPECT_TRUE(Inside(changed, ItemRect(k)))
            << "changed " << testing::PrintToString(changed) << ", item " << testing::PrintToString(ItemRect(k));
        EXPECT_TRUE(menutest::OffScreenPixels() == now) << "the off-screen page differs from the window";
    }
    void ExpectNoFrame() {
        EXPECT_TRUE(menutest::WindowPixels() == unframed) << "a frame is left on the window";
        EXPECT_TRUE(menutest::OffScreenPixels() == unframed) << "a frame is left on the off-screen page";
    }
    // The choice is positive once made. Both handlers must be gone and the screen restored, or the
    // next wait would start with leftovers.
    void ExpectWaitEnded(int choice) {
        EXPECT_EQ(gChoice, choice);
        EXPECT_EQ(gWindowHandler, nullptr);
        EXPECT_EQ(gAnimationProc, nullptr);
        EXPECT_EQ(gFocusSave.hSaveBitmap, nullptr) << "the saved pixels are freed";
        ExpectNoFrame();
    }
    std::unique_ptr<menutest::TestPictures> pictures;
    Pixels unframed;
};

TEST_F(FocusTest, ARestingPointerIsFramedBeforeItMoves) {
    ShowMainMenu();
    RestPointerOn(ItemRect(2));
    {
        // The first step sends nothing, so its check sees the frame that the resting pointer alone
        // brought.
        menutest::DuringWait steps({
            Step{{}, nullptr, [&] { ExpectFrameOn(2); }},
            Step{{AtCentre("click", ItemRect(2))}},
        });
        WaitForMenu();
        EXPECT_TRUE(steps.Finished());
    }
    ExpectWaitEnded(2);
}

TEST_F(FocusTest, TheFrameFollowsThePointerAndLeavesNoStalePixels) {
    ShowMainMenu();
    RestPointer(5, 5);
    {
        // The jump from item 1 to 4 skips the items between, and each check compares the whole
        // page, so a frame not removed on the way would show. The last step moves to item 6 but
        // clicks item 3, and the click decides.
        menutest::DuringWait steps({
            Step{{},
                 nullptr,
                 [&] {
                     // With no item under the pointer the choice is 0, neither framed nor chosen.
                     EXPECT_EQ(gChoice, 0);
                     ExpectNoFrame();
                 }},
            Step{{AtCentre("move", ItemRect(1))}, nullptr, [&] { ExpectFrameOn(1); }},
            // straight to a far item, then to the next one down
            Step{{AtCentre("move", ItemRect(4))}, nullptr, [&] { ExpectFrameOn(4); }},
            Step{{AtCentre("move", ItemRect(5))}, nullptr, [&] { ExpectFrameOn(5); }},
            Step{{At("move", 5, 5)},
                 nullptr,
                 [&] {
                     EXPECT_EQ(gChoice, 0);
                     ExpectNoFrame();
                 }},
            Step{{AtCentre("move", ItemRect(6)), AtCentre("click", ItemRect(3))}},
        });
        WaitForMenu();
        EXPECT_TRUE(steps.Finished());
    }
    ExpectWaitEnded(3);
}

TEST_F(FocusTest, APressOutsideEveryItemChoosesNothing) {
    ShowMainMenu();
    RestPointerOn(ItemRect(3));
    const RECT one = ItemRect(1), two = ItemRect(2);
    {
        menutest::DuringWait steps({
            Step({}), // the wait has begun
            // presses without a move before them: the background, the gap
            // between two plates, just past an item's right edge
            Step{{},
                 [&] {
                     PressAt(5, 5);
                     PressAt((one.left + one.right) / 2, (one.bottom + two.top) / 2);
                     // The right edge is exclusive, so x = one.right is the first pixel outside
                     // the item.
                     PressAt(one.right, (one.top + one.bottom) / 2);
                 },
                 [&] { ExpectFrameOn(3); }},
            // a press on an item that is not framed chooses it
            Step{{}, [&] { PressAt((ItemRect(5).left + ItemRect(5).right) / 2, ItemRect(5).top); }},
        });
        WaitForMenu();
        EXPECT_TRUE(steps.Finished());
    }
    ExpectWaitEnded(5);
}

TEST_F(FocusTest, KeysDoNothingInAMenu) {
    ShowMainMenu();
    RestPointerOn(ItemRect(2));
    {
        // After the six keys the wait must still be running with its frame unmoved; only the click
        // on item 6 ends it.
        menutest::DuringWait steps({
            Step{{"key RETURN", "key ESCAPE", "key UP", "key DOWN", "key TAB", "key A"},
                 nullptr,
                 [&] { ExpectFrameOn(2); }},
            Step{{AtCentre("click", ItemRect(6))}},
        });
        WaitForMenu();
        EXPECT_TRUE(steps.Finished());
    }
    ExpectWaitEnded(6);
}

// Button waits on the first activity board, with its rectangle list.
class ContinueTest : public FocusTest {
protected:
    void ShowBoard() {
        HDC hdc = GetDC(theWindow);
        SwitchScreen(hdc, 3, 0, 1011);
        // The list below names rectangles 7, 9 and 10, so at least ten have to be loaded.
        ASSERT_GE(nChoices, 10);
        // Zeroed first, so that a later 3 can only come from the negated number in the call.
        gExitButton = 0;
        // Three entries follow the count. The minus makes entry 3 the exit button, while the entry
        // itself stores plain 9.
        IconsWithFocus(hdc, 0x2212, 3, 7, 10, -9);
        // Brings the off-screen page level with the window, as later checks compare both with
        // unframed.
        DisplayToOffScreen(hdc);
        ReleaseDC(theWindow, hdc);
        unframed = menutest::WindowPixels();
    }
};

TEST_F(ContinueTest, IconsWithFocusMakesFramedEntriesAndMarksTheExit) {
    ShowBoard();
    EXPECT_EQ(nFocus, 3);
    // The low bits hold the rectangle's number, 0x0200 is a width of 2 and 0x1000 an inflation of
    // 2.
    EXPECT_EQ(focusList[1], 7 | 0x1200);
    EXPECT_EQ(focusList[2], 10 | 0x1200);
    EXPECT_EQ(focusList[3], 9 | 0x1200);
    EXPECT_EQ(gExitButton, 3);

    // without a negated number the caller's exit button stays
    gExitButton = 2;
    IconsWithFocus(NULL, 0x333333, 2, 4, 5);
    EXPECT_EQ(nFocus, 2);
    EXPECT_EQ(focusList[2], 5 | 0x1200);
    EXPECT_EQ(gExitButton, 2);
}

TEST_F(ContinueTest, EnterChoosesTheFirstEntryAndEscapeTheLastWhereverThePointerIs) {
    struct Case {
        const char *key;
        int choice;
    } cases[] = {{"key RETURN", 1}, {"key ESCAPE", 3}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.key);
        ShowBoard();
        // Rectangle 10 is entry 2, so neither key can get its answer from the pointer.
        RestPointerOn(ItemRect(10));
        {
            menutest::DuringWait steps({
                Step{{"key A", "key SPACE", "key UP"},
                     nullptr,
                     [&] {
                         // The choice counts entries in the list, not rectangles: rectangle 10
                         // framed gives -2.
                         EXPECT_EQ(gChoice, -2) << "other keys choose nothing";
                         RECT changed = Difference(unframed, menutest::WindowPixels());
                         RECT grown = ItemRect(10);
                         // An inflation of 2 puts the frame outside the rectangle, so the change
                         // may reach 2 pixels past each side.
                         InflateRect(&grown, 2, 2);
                         EXPECT_TRUE(Inside(changed, grown) && !IsRectEmpty(&changed))
                             << testing::PrintToString(changed);
                     }},
                Step{{c.key}},
            });
            WaitForContinue();
            EXPECT_TRUE(steps.Finished());
        }
        ExpectWaitEnded(c.choice);
        // Escape's choice, 3, is the exit button; Enter's choice, 1, is not.
        EXPECT_EQ(gChoice == gExitButton, c.choice == 3);
    }
}

TEST_F(ContinueTest, ThickFramesLieInTheirRectangleGrownOrShrunk) {
    ShowBoard();
    const RECT r = ItemRect(7);
    struct Case {
        COLORREF color;
        int width, inflate;
    } cases[] = {{0x00FFFFFF, 2, 2}, {0x0056FFFF, 2, 2}, {0x0056FFFF, 3, -2}, {0x00FFFFFF, 1, 0}};
    for (const Case &c : cases) {
        SCOPED_TRACE("width " + std::to_string(c.width) + ", inflation " + std::to_string(c.inflate));
        gFocusColor = c.color;
        nFocus = 1;
        focusList[1] = static_cast<WORD>(7 | HiliteWidth(c.width) | HiliteInflate(c.inflate));
        // Marks entry 1 as framed but not chosen, the state a wait would have set.
        gChoice = -1;
        FocusHighlight(theWindow, 1);

        RECT outer = r, inner;
        InflateRect(&outer, c.inflate, c.inflate);
        inner = outer;
        // The frame is the ring between outer and inner. Inflation 2 with width 2 puts it just
        // around r; inflation -2 with width 3 starts it 2 pixels inside r and ends it 5 inside.
        InflateRect(&inner, -c.width, -c.width);
        HDC hdc = GetDC(theWindow);
        int wrong = 0;
        for (int y = outer.top; y < outer.bottom; ++y)
            for (int x = outer.left; x < outer.right; ++x) {
                POINT p = {x, y};
                if (!PtInRect(&inner, p) && GetPixel(hdc, x, y) != c.color) ++wrong;
            }
        ReleaseDC(theWindow, hdc);
        EXPECT_EQ(wrong, 0) << "frame pixels not in the focus colour";
        Pixels framed = menutest::WindowPixels();
        RECT changed = Difference(unframed, framed);
        // Equality, not mere containment: the frame must reach all four sides of outer and touch
        // nothing beyond.
        EXPECT_EQ(changed, outer) << "the part changed, and the frame";
        EXPECT_TRUE(menutest::OffScreenPixels() == framed);

        // Entry 0 means no entry, so this takes the frame off and brings the old pixels back.
        FocusHighlight(theWindow, 0);
        ExpectNoFrame();
        // No wait ends here to free the saved pixels, so it is done by hand before the next case.
        ClearSaveRestore(&gFocusSave);
    }
    gChoice = 0;
}

TEST_F(ContinueTest, ThinFramesAreNeverInflated) {
    ShowBoard();
    nFocus = 1;
    // No width bits are set, which makes the frame thin; the inflation of 5 must then have no
    // effect and the change stay inside the rectangle.
    focusList[1] = static_cast<WORD>(7 | HiliteInflate(5));
    gChoice = -1;
    FocusHighlight(theWindow, 1);
    RECT changed = Difference(unframed, menutest::WindowPixels());
    EXPECT_TRUE(Inside(changed, ItemRect(7)) && !IsRectEmpty(&changed)) << testing::PrintToString(changed);
    FocusHighlight(theWindow, 0);
    ClearSaveRestore(&gFocusSave);
    gChoice = 0;
    ExpectNoFrame();
}

using FocusEntries = ProgramTest;

TEST_F(FocusEntries, WidthAndInflationBits) {
    // Width keeps three bits from bit 8 up, so 9 wraps to 1. Inflation keeps four bits of its size
    // from bit 11 up, with bit 15 as the sign: -2 is 0x8000 + 0x1000, and 17 wraps to 1, giving
    // 0x0800.
    struct Case {
        WORD got, want;
    } cases[] = {
        {HiliteWidth(2), 0x0200},   {HiliteWidth(7), 0x0700},    {HiliteWidth(9), 0x0100},
        {HiliteInflate(2), 0x1000}, {HiliteInflate(15), 0x7800}, {HiliteInflate(-2), 0x9000},
        {HiliteInflate(0), 0x0000}, {HiliteInflate(17), 0x0800},
    };
    for (const Case &c : cases) EXPECT_EQ(c.got, c.want);
    EXPECT_EQ(static_cast<WORD>(9 | HiliteWidth(2) | HiliteInflate(2)), 0x1209);
}

TEST_F(FocusEntries, TheFirstEntryContainingThePointWins) {
    // rectangles 1 to 3 of a fresh list: two overlapping, one apart
    UnloadRectData();
    // The first two share the square from 40 to 60. The entries list them backwards, so (50, 50)
    // finds b at entry 2 before a at entry 3. (90, 90) finds nothing, as right and bottom are
    // exclusive.
    RECT a = {10, 10, 60, 60}, b = {40, 40, 90, 90}, c = {200, 200, 220, 220};
    AddRect(&a);
    AddRect(&b);
    AddRect(&c);
    nFocus = 4;
    focusList[1] = 3;
    focusList[2] = 2;
    focusList[3] = 1;
    focusList[4] = 40; // not in the list: never found
    struct Case {
        POINT p;
        int entry;
    } cases[] = {{{50, 50}, 2}, {{15, 15}, 3}, {{89, 89}, 2}, {{90, 90}, 0}, {{210, 210}, 1}, {{0, 0}, 0}};
    for (const Case &k : cases) EXPECT_EQ(FindFocusRect(k.p), k.entry) << k.p.x << ", " << k.p.y;
    // Empties the list again, so these three rectangles do not shift the numbers of a later one.
    UnloadRectData();
}

} // namespace
