// The tree of menu screens below the main menu, walked with clicks on the
// items of each menu as it waits.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <vector>

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "menu_test_support.h"
#include "program_test.h"
#include "shell/nbk.h"

namespace {

const COLORREF kWhite = 0x00FFFFFF;
const COLORREF kPaleYellow = 0x0056FFFF;

// What a menu wait found when it began.
struct Seen {
    short list, activity, presentation, congrats;
    bool themeOn, updateCleared;
    COLORREF focus;
};

LRESULT LeftBehind(HWND, UINT, WPARAM, LPARAM) { return 0; }

// Clicks the given items, one per menu wait, in the middle of each item's
// rectangle. Before each click it turns the theme on, leaves a handler in the
// update slot and spoils the praise count, so that the next menu shows what
// the flow did with them in between.
class MenuWalk {
public:
    explicit MenuWalk(std::vector<int> items) : items_(std::move(items)) {
        current_ = this;
        timer_ = SetTimer(NULL, 0, 5, Tick);
    }
    ~MenuWalk() {
        KillTimer(NULL, timer_);
        current_ = nullptr;
        ClearScript();
    }
    std::vector<short> Lists() const {
        std::vector<short> lists;
        for (const Seen &s : seen) lists.push_back(s.list);
        return lists;
    }
    std::vector<Seen> seen;

private:
    static void Tick(HWND, UINT, UINT, DWORD) {
        MenuWalk *self = current_;
        if (!self) return;
        // The walk is about the menus: a print dialog in its way is cancelled, once.
        char title[16] = {};
        HWND active = GetActiveWindow();
        if (active && active != self->cancelled_ && GetWindowText(active, title, sizeof title) > 0 &&
            std::strcmp(title, "Print") == 0) {
            self->cancelled_ = active;
            QueueScript({"key ESCAPE"});
            return;
        }
        if (gChoice > 0) return;
        if (LeaveGame()) return;
        if (gWindowHandler != WaitFocusHandler) return;
        self->seen.push_back(
            Seen{gMenuRsrc, gActivity, gPresentation, nCongrats, gThemePlaying != 0, gUpdateProc == NULL, gFocusColor});
        if (self->next_ >= self->items_.size()) {
            // the flow is still waiting where it should have returned
            std::fprintf(stderr, "menu %d shown after the last click of the walk\n", gMenuRsrc);
            std::exit(1);
        }
        const int item = self->items_[self->next_++];
        gThemePlaying = 1;
        gUpdateProc = LeftBehind;
        nCongrats = -1;
        QueueScript({menutest::AtCentre("click", menutest::ItemRect(item))});
    }
    // A game chosen from a menu is left at its first wait by its Menu
    // button, and its score box by a click. True while that is under way.
    static bool LeaveGame() {
        static int clicked = 0; // the wait last clicked: 1 the game's, 2 the score's
        const int wait = gWindowHandler == WaitContinueHandler                 ? 1
                         : !gWindowHandler && gContentProc == WaitClickContent ? 2
                                                                               : 0;
        if (wait && wait != clicked) {
            const RECT exit = menutest::ItemRect(focusList[gExitButton] & 0xFF);
            QueueScript({wait == 1 ? menutest::AtCentre("click", exit) : menutest::At("click", 256, 192)});
        }
        clicked = wait;
        return wait != 0;
    }
    static inline MenuWalk *current_ = nullptr;
    std::vector<int> items_;
    size_t next_ = 0;
    UINT timer_ = 0;
    HWND cancelled_ = nullptr;
};

class MenuFlowTest : public ProgramTest {
protected:
    void SetUp() override {
        menutest::FreshProgram();
        pictures = std::make_unique<menutest::TestPictures>();
        gThemePlaying = 1;
        gActivity = gPresentation = 0;
    }
    void TearDown() override {
        gUpdateProc = NULL;
        gFocusColor = kWhite;
        pictures.reset();
    }
    std::unique_ptr<menutest::TestPictures> pictures;
};

TEST_F(MenuFlowTest, ClassroomLeadsToBothModulesAndBack) {
    MenuWalk walk({1, 1, 3, 4, 5, 2, 4, 2, 5, 2, 5, 5, 3});
    DoClassroom();
    ASSERT_EQ(walk.Lists(),
              (std::vector<short>{1500, 1100, 1100, 1100, 1100, 1500, 1200, 1300, 1300, 1200, 1300, 1200, 1500}));
    const std::vector<Seen> &s = walk.seen;

    // the game chosen, and the theme stopped before it, but not by the menus
    const bool themeOn[] = {1, 1, 0, 0, 0, 1, 1, 1, 0, 1, 1, 1, 1};
    for (size_t i = 0; i < s.size(); ++i) EXPECT_EQ(s[i].themeOn, themeOn[i]) << "menu " << i;
    EXPECT_EQ(s[2].activity, 1);
    EXPECT_EQ(s[3].activity, 3);
    EXPECT_EQ(s[4].activity, 4);
    EXPECT_EQ(s[8].activity, 4);
    EXPECT_EQ(s[8].presentation, 2);
    EXPECT_EQ(s[10].activity, 2);

    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i].list != 1500) {
            EXPECT_TRUE(s[i].updateCleared) << "menu " << i << " of list " << s[i].list;
        }
        // the praise is counted before every range menu and every game
        if (s[i].list == 1300 || (s[i].list == 1100 && i >= 2)) {
            EXPECT_EQ(s[i].congrats, 9) << "menu " << i;
        }
    }
    EXPECT_EQ(s[9].congrats, -1) << "going back to the operations counts no praise";

    EXPECT_EQ(s[0].focus, kWhite);
    for (size_t i = 1; i < s.size(); ++i) EXPECT_EQ(s[i].focus, kPaleYellow) << "menu " << i;
    EXPECT_EQ(gFocusColor, kPaleYellow);
}

TEST_F(MenuFlowTest, EveryWorksheetChoiceEndsOnTheMainMenu) {
    struct Case {
        std::vector<int> items;
        std::vector<short> lists;
        bool answeredRange;
    } cases[] = {
        {{1, 5}, {1700, 640}, true}, {{2, 1}, {1700, 650}, true}, {{3, 4}, {1700, 660}, true},
        {{4, 4}, {1700, 680}, true}, {{4, 3}, {1700, 680}, true}, {{5}, {1700}, false},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(testing::Message() << "operation item " << c.items[0]);
        gFocusColor = kWhite;
        MenuWalk walk(c.items);
        DoWorkSheet(); // returns: the main menu comes next
        EXPECT_EQ(walk.Lists(), c.lists);
        EXPECT_EQ(gFocusColor, c.answeredRange ? kPaleYellow : kWhite);
    }
}

using WorkSheetRanges = ProgramTest;

TEST_F(WorkSheetRanges, DivisionStartsAtThreeToSevenAndReturnsOnItsFourthItem) {
    struct Case {
        int op, item, range;
    } cases[] = {
        {0, 1, 0}, {0, 4, 3}, {0, 5, -1}, {1, 2, 1}, {2, 3, 2}, {2, 5, -1}, {3, 1, 1}, {3, 2, 2}, {3, 3, 3}, {3, 4, -1},
    };
    for (const Case &c : cases) EXPECT_EQ(WorkSheetRange(c.op, c.item), c.range) << c.op << ", " << c.item;
}

TEST_F(MenuFlowTest, TheColoringBookComesBackUntilItsLastItem) {
    MenuWalk walk({1, 5, 2, 6});
    DoColoringBook();
    EXPECT_EQ(walk.Lists(), (std::vector<short>{1400, 1400, 1400, 1400}));
}

} // namespace
