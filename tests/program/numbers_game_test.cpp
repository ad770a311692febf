// Numbers to Objects and Objects to Numbers played inside the process: the
// problems of many seeded games, the score stored, and the pauses of the
// counting demonstration and of the cards turned over at each speed.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "activities/module1a.h"
#include "game_driver.h"
#include "program_test.h"

namespace {

using gametest::GameDriver;
using gametest::Seen;
using gametest::Wait;

class NumbersGame : public ProgramTest {
protected:
    void SetUp() override { savedVoice = gVoice; }
    void TearDown() override {
        gVoice = savedVoice;
        ClearScript();
    }
    static int RightCard(int problem) {
        for (int i = 0; i < 3; ++i)
            if (s_array[4 * problem + 1 + i] == s_array[4 * problem]) return i;
        return -1;
    }
    // The score stored for module 1 and the activity, in the guest record.
    static std::pair<int, int> Score(int activity) {
        return {gStudent.results[2 * (activity - 1)], gStudent.results[2 * (activity - 1) + 1]};
    }
    short savedVoice = 1;
};

TEST_F(NumbersGame, EveryGameAsksOneToNineOnceEachWithThreeDifferentCards) {
    for (short activity = 1; activity <= 2; ++activity) {
        std::set<std::vector<int>> orders;
        int rightAt[3] = {0, 0, 0};
        for (unsigned seed = 1; seed <= 60; ++seed) {
            gametest::FreshGame(activity);
            gVoice = 0;
            srand(seed);
            GameDriver driver([](Wait) { return nFocus; }); // Menu at the first problem
            DoModule1a();
            std::vector<int> targets;
            for (int p = 0; p < 9; ++p) {
                const int *cards = &s_array[4 * p + 1];
                targets.push_back(s_array[4 * p]);
                EXPECT_EQ(std::set<int>(cards, cards + 3).size(), 3u) << "seed " << seed << " problem " << p;
                EXPECT_EQ(std::count(cards, cards + 3, s_array[4 * p]), 1) << "seed " << seed << " problem " << p;
                for (int i = 0; i < 3; ++i) EXPECT_TRUE(cards[i] >= 1 && cards[i] <= 9);
                ++rightAt[RightCard(p)];
            }
            orders.insert(targets);
            std::sort(targets.begin(), targets.end());
            EXPECT_EQ(targets, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9})) << "seed " << seed;
            EXPECT_EQ(driver.waits, (std::vector<Seen>{{gametest::kCards, 0}, {gametest::kScore, 1}}));
            EXPECT_EQ(Score(activity), std::make_pair(0, 0)) << "Menu at the first problem stores 0 of 0";
        }
        EXPECT_GT(orders.size(), 55u) << "the orders are chance's";
        for (int i = 0; i < 3; ++i) EXPECT_GT(rightAt[i], 60 * 9 / 3 * 8 / 10) << "the right card at place " << i;
    }
}

TEST_F(NumbersGame, NineRightAnswersStoreNineOfNineAsTheActivity) {
    for (short activity = 1; activity <= 2; ++activity) {
        gametest::FreshGame(activity);
        srand(20 + activity);
        GameDriver driver(gametest::Answering(RightCard));
        DoModule1a();
        EXPECT_EQ(Score(activity), std::make_pair(9, 9)) << activity;
        EXPECT_EQ(Score(3 - activity), std::make_pair(0, 0)) << "the other pair untouched";
        ASSERT_EQ(driver.waits.size(), 19u);
        EXPECT_EQ(driver.waits.back(), (Seen{gametest::kScore, 9}));
        EXPECT_EQ(nFocus, 1) << "only Menu after the ninth problem";
    }
}

// A click made before the score box is drawn is no click on it: the box
// waits for one made once it shows, however the child clicked before.
TEST_F(NumbersGame, InputBeforeTheScoreBoxLeavesItUp) {
    const std::string menu = menutest::AtCentre("click", menutest::ItemRect(9));
    const struct {
        const char *what;
        bool lastPraise; // a click on Menu while the last praise is spoken
        const char *menuVerb;
    } cases[] = {
        {"a click while the last praise is spoken", true, "click"},
        {"a double click on Menu", false, "dblclick"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        gametest::FreshGame(1);
        srand(21);
        GameDriver driver(gametest::Answering(RightCard));
        driver.after = [&](Wait wait) {
            if (c.lastPraise && wait == gametest::kCards && problemNumber == 8) return std::vector<std::string>{menu};
            return std::vector<std::string>();
        };
        driver.verb = [&](Wait wait) { return wait == gametest::kMoveOn && problemNumber == 8 ? c.menuVerb : "click"; };
        DoModule1a();
        EXPECT_EQ(Score(1), std::make_pair(9, 9));
        ASSERT_FALSE(driver.waits.empty());
        EXPECT_EQ(driver.waits.back(), (Seen{gametest::kScore, 9})) << "the score box waited for a click";
    }
}

TEST_F(NumbersGame, AWrongAnswerThenMenuCountsNothing) {
    gametest::FreshGame(2);
    srand(4);
    GameDriver driver([](Wait wait) { return wait == gametest::kCards ? (RightCard(problemNumber) + 1) % 3 + 1 : 3; });
    DoModule1a();
    EXPECT_EQ(driver.waits.size(), 3u);
    EXPECT_EQ(Score(2), std::make_pair(0, 0));
}

// The time from the choice of help to the offer of Next: the dots counted
// (Show only) and the two wrong cards turned over, each with its pause.
TEST_F(NumbersGame, TheDemonstrationAndTheTurnedCardsPauseByTheSpeed) {
    struct Case {
        int speed;
        DWORD perDot, perCard; // No Delay: the one timer tick each pause waits for
    } cases[] = {{2, 640, 660}, {1, 320, 330}, {0, 1, 1}};
    for (const Case &c : cases) {
        for (int help = 1; help <= 2; ++help) {
            SCOPED_TRACE(testing::Message() << "speed " << c.speed << (help == 1 ? " Show" : " Answer"));
            gametest::FreshGame(1);
            gVoice = 0;
            speedFactor = c.speed;
            srand(9);
            DWORD helpAt = 0, movedOnAt = 0;
            int desired = 0;
            GameDriver driver([&](Wait wait) {
                switch (wait) {
                case gametest::kCards:
                    desired = s_array[4 * problemNumber];
                    return (RightCard(problemNumber) + 1) % 3 + 1;
                case gametest::kHelp: helpAt = GetTickCount(); return help;
                default: movedOnAt = GetTickCount(); return 2; // Menu
                }
            });
            DoModule1a();
            ASSERT_EQ(driver.waits.size(), 4u);
            const DWORD expected = (help == 1 ? desired * c.perDot : 0) + 2 * c.perCard;
            const DWORD took = movedOnAt - helpAt;
            // the driver looks at the waits every 5 ms
            EXPECT_GE(took + 5, expected) << "took " << took;
            EXPECT_LE(took, expected + 10) << "took " << took;
            EXPECT_EQ(Score(1), std::make_pair(0, 1));
        }
    }
    speedFactor = 2;
}

} // namespace
