// Odd 'n Even played inside the process: the numbers asked, the right
// card for each, the score, and what a wrong answer leaves on the board.
#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <set>

#include "activities/module1c.h"
#include "game_driver.h"
#include "program_test.h"

namespace {

using gametest::GameDriver;
using gametest::Seen;
using gametest::Wait;

// Where the game puts its two cards and the target.
const RECT kOdd = {93, 214, 189, 342}, kEven = {282, 214, 378, 342};
const RECT kTarget = {370, 35, 466, 163};

class OddEvenGame : public ProgramTest {
protected:
    void SetUp() override { gametest::FreshGame(3); }
    void TearDown() override { ClearScript(); }
    static int RightCard(int problem) { return s_array[problem] % 2 ? 0 : 1; }
    // The score stored for module 1, activity 3.
    static std::pair<int, int> Score() { return {gStudent.results[4], gStudent.results[5]}; }
};

// Whether a rectangle of the page looks the same in two pictures.
bool Same(const menutest::Pixels &a, const menutest::Pixels &b, const RECT &r) {
    for (int y = r.top; y < r.bottom; ++y)
        for (int x = r.left; x < r.right; ++x)
            if (a.at(x, y) != b.at(x, y)) return false;
    return true;
}

TEST_F(OddEvenGame, EveryGameAsksOneToNineOnceEach) {
    std::set<std::vector<int>> orders;
    for (unsigned seed = 1; seed <= 40; ++seed) {
        srand(seed);
        std::vector<int> asked;
        GameDriver driver([&](Wait) {
            asked.assign(s_array, s_array + 9);
            return nFocus; // Menu at the first question
        });
        DoModule1c();
        std::vector<int> sorted = asked;
        std::sort(sorted.begin(), sorted.end());
        EXPECT_EQ(sorted, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "seed " << seed;
        orders.insert(asked);
        EXPECT_EQ(driver.waits, (std::vector<Seen>{{gametest::kCards, 0}, {gametest::kScore, 1}}))
            << "problemNumber counts the problem left";
        EXPECT_EQ(Score(), std::make_pair(0, 0)) << "Menu at the first question counts nothing";
    }
    EXPECT_GT(orders.size(), 35u) << "the orders are chance's";
}

TEST_F(OddEvenGame, OddIsAnsweredWithTheFirstCardEvenWithTheSecond) {
    srand(11);
    GameDriver driver(gametest::Answering(RightCard));
    DoModule1c();
    EXPECT_EQ(nCorrect, 9);
    EXPECT_EQ(nTried, 9);
    EXPECT_EQ(Score(), std::make_pair(9, 9));
    // each problem: the cards, then Next (Menu only after the ninth), then the score
    ASSERT_EQ(driver.waits.size(), 19u);
    for (short p = 0; p < 9; ++p) {
        EXPECT_EQ(driver.waits[2 * p], (Seen{gametest::kCards, p}));
        EXPECT_EQ(driver.waits[2 * p + 1], (Seen{gametest::kMoveOn, p}));
    }
    EXPECT_EQ(nFocus, 1) << "only Menu after the ninth problem";
}

TEST_F(OddEvenGame, AWrongAnswerShownTurnsTheOtherCardOverAndCounts) {
    srand(5);
    menutest::Pixels asked, shown;
    int right = -1;
    GameDriver driver([&](Wait wait) {
        switch (wait) {
        case gametest::kCards:
            asked = menutest::WindowPixels();
            right = RightCard(problemNumber);
            return 2 - right;                                // the wrong one
        case gametest::kHelp: return 1;                      // Show
        default: shown = menutest::WindowPixels(); return 2; // Menu
        }
    });
    DoModule1c();
    ASSERT_EQ(driver.waits.size(), 4u);
    EXPECT_EQ(driver.waits[1].wait, gametest::kHelp);
    EXPECT_EQ(Score(), std::make_pair(0, 1)) << "tried once, not right";
    const RECT &good = right == 0 ? kOdd : kEven, &bad = right == 0 ? kEven : kOdd;
    EXPECT_TRUE(Same(asked, shown, good)) << "the right card stays face up";
    EXPECT_FALSE(Same(asked, shown, bad)) << "the wrong card is turned over";
    EXPECT_FALSE(Same(asked, shown, kTarget)) << "the dots and the line on the target card";
}

TEST_F(OddEvenGame, MenuAfterAWrongAnswerCountsNothing) {
    srand(3);
    GameDriver driver([&](Wait wait) { return wait == gametest::kCards ? 2 - RightCard(problemNumber) : 3; });
    DoModule1c();
    EXPECT_EQ(driver.waits.size(), 3u);
    EXPECT_EQ(Score(), std::make_pair(0, 0));
}

// Answer turns the wrong card over after a pause of 330 ms a speed step;
// at No Delay without one.
TEST_F(OddEvenGame, TheWrongCardTurnsAfterAPauseScaledBySpeed) {
    for (int speed : {2, 1, 0}) {
        speedFactor = speed;
        srand(9);
        DWORD asked = 0, turned = 0;
        GameDriver driver([&](Wait wait) {
            switch (wait) {
            case gametest::kCards: return 2 - RightCard(problemNumber);
            case gametest::kHelp: asked = GetTickCount(); return 2; // Answer
            default: turned = GetTickCount(); return 2;             // Menu
            }
        });
        DoModule1c();
        const DWORD took = turned - asked;
        EXPECT_GE(took, 330u * speed) << "speed " << speed;
        EXPECT_LT(took, 330u * speed + 100) << "speed " << speed;
    }
}

} // namespace
