// Fractions played inside the process: the problems of many games, the one
// right card among fractions of equal value, the score, and the names that
// blink above the cards after a wrong answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>

#include "activities/module1d.h"
#include "game_driver.h"
#include "picture/fontutil.h"
#include "program_test.h"

namespace {

using gametest::GameDriver;
using gametest::Wait;

const int kCardLeft[3] = {59, 199, 339};
// Equal in value but different as codes, which is what the game compares.
const int kHalf = FRACTION_CODE(1, 2), kTwoQuarters = FRACTION_CODE(2, 4);

class FractionsGame : public ProgramTest {
protected:
    void SetUp() override { gametest::FreshGame(4); }
    void TearDown() override { ClearScript(); }
    // The card (0-based) of problem p that carries the code.
    static int CardWith(int p, int code) {
        // Each problem takes four entries: the asked code, then its three cards. Problem 2 has its
        // code at 8 and its cards at 9 to 11.
        for (int i = 0; i < 3; ++i)
            if (s_array[4 * p + 1 + i] == code) return i;
        return -1;
    }
    static int RightCard(int p) { return CardWith(p, s_array[4 * p]); }
    // The problems of the game the seed gives, read at its first question.
    static std::vector<int> Problems(unsigned seed) {
        // Seeded right before the game, so the same seed deals the same problems again; a later
        // test searches for a seed and then replays it.
        srand(seed);
        std::vector<int> table;
        GameDriver driver([&](Wait) {
            // Copied while the game is waiting. Clicking the last focus entry then leaves the game
            // with nothing answered.
            table.assign(s_array, s_array + 40);
            return nFocus;
        });
        DoModule1d();
        return table;
    }
    // Right answers first, then problems answered: one wrong answer alone gives 0 and 1.
    static std::pair<int, int> Score() { return {gStudent.results[6], gStudent.results[7]}; }
};

TEST_F(FractionsGame, NoFractionIsAskedTwiceAndTheAskedOneIsAmongTheCards) {
    std::set<int> fractions;
    for (int k = 0; k < N_FRACTIONS; ++k) fractions.insert(FRACTION_CODE(numers[k], denoms[k]));
    int at[3] = {};
    for (unsigned seed = 1; seed <= 60; ++seed) {
        SCOPED_TRACE(testing::Message() << "seed " << seed);
        const std::vector<int> table = Problems(seed);
        ASSERT_EQ(table.size(), 40u);
        std::set<int> asked;
        for (int p = 0; p < 10; ++p) {
            const int *cards = &table[4 * p + 1];
            asked.insert(table[4 * p]);
            EXPECT_TRUE(fractions.count(table[4 * p]));
            // Compares codes, not values, so a card of equal value such as 2/4 beside 1/2 does not
            // count as a second right one.
            EXPECT_EQ(std::count(cards, cards + 3, table[4 * p]), 1) << "problem " << p;
            EXPECT_EQ(std::set<int>(cards, cards + 3).size(), 3u) << "three different cards";
            for (int i = 0; i < 3; ++i) {
                EXPECT_TRUE(fractions.count(cards[i]));
                at[i] += cards[i] == table[4 * p];
            }
        }
        EXPECT_EQ(asked.size(), 10u);
        EXPECT_EQ(Score(), std::make_pair(0, 0));
    }
    // 600 problems: the right card at each place about 200 times
    for (int i = 0; i < 3; ++i) {
        // With 600 draws at one in three the standard deviation is about 11.5, so 50 either way is
        // over four of them. The seeds are fixed, so the counts don't vary from run to run.
        EXPECT_GT(at[i], 150) << "place " << i;
        EXPECT_LT(at[i], 250) << "place " << i;
    }
}

TEST_F(FractionsGame, RightEveryTimeScoresTenOfTen) {
    srand(21);
    // The driver must exist before DoModule1d is called: that call returns only when the game is
    // over, and the driver's timer makes the clicks meanwhile.
    GameDriver driver(gametest::Answering(RightCard));
    DoModule1d();
    EXPECT_EQ(Score(), std::make_pair(10, 10));
    // Ten waits at the cards, ten to move on and one at the score; right answers bring no help
    // wait.
    EXPECT_EQ(driver.waits.size(), 21u);
}

// One half asked with two quarters among the other cards: only the card
// that reads 1/2 is right.
TEST_F(FractionsGame, TwoQuartersIsNotTheAnswerToOneHalf) {
    unsigned seed = 0;
    int problem = -1;
    // Ends with the first seed that has such a problem. The inner loop needs no break, since a
    // game asks 1/2 at most once.
    for (unsigned s = 1; s <= 400 && problem < 0; ++s) {
        const std::vector<int> table = Problems(s);
        for (int p = 0; p < 10; ++p)
            if (table[4 * p] == kHalf && std::count(&table[4 * p + 1], &table[4 * p + 4], kTwoQuarters)) {
                seed = s;
                problem = p;
            }
    }
    ASSERT_GE(problem, 0) << "no game of the first 400 asks 1/2 beside 2/4";
    for (int chosen : {kTwoQuarters, kHalf}) {
        SCOPED_TRACE(chosen == kHalf ? "1/2 chosen" : "2/4 chosen");
        srand(seed);
        std::vector<Wait> atProblem;
        GameDriver driver([&](Wait wait) {
            // Earlier problems are answered right, so they add equally to both scores. If the
            // match is problem 3, choosing 1/2 ends at 4 of 4 and choosing 2/4 at 3 of 4.
            if (problemNumber < problem) return wait == gametest::kCards ? RightCard(problemNumber) + 1 : 1;
            atProblem.push_back(wait);
            if (wait == gametest::kCards) return CardWith(problem, chosen) + 1;
            return wait == gametest::kHelp ? 2 : nFocus; // Answer, then Menu
        });
        DoModule1d();
        if (chosen == kHalf) {
            EXPECT_EQ(atProblem, (std::vector<Wait>{gametest::kCards, gametest::kMoveOn}));
            EXPECT_EQ(Score(), std::make_pair(problem + 1, problem + 1));
        } else {
            EXPECT_EQ(atProblem, (std::vector<Wait>{gametest::kCards, gametest::kHelp, gametest::kMoveOn}));
            EXPECT_EQ(Score(), std::make_pair(problem, problem + 1));
        }
    }
}

// The names above the three cards, looked at every few milliseconds: each
// change of a name between light grey and yellow, as "card:colour".
class NameWatch {
public:
    void Sample() {
        if (height_ == 0) return;
        HDC hdc = GetDC(theWindow);
        for (int i = 0; i < 3; ++i) {
            int grey = 0, yellow = 0;
            for (int y = 187; y < 187 + height_; ++y)
                for (int x = kCardLeft[i]; x < kCardLeft[i] + 96; ++x) {
                    const COLORREF c = GetPixel(hdc, x, y);
                    grey += c == cgaMap[7];
                    yellow += c == cgaMap[14];
                }
            // A name counts as shown only with more than 20 pixels of its colour above the
            // baseline, so specks already on the board don't matter. With 5 grey pixels at the
            // start, 40 now read as G.
            const char now = grey - base_[i][0] > 20 ? 'G' : yellow - base_[i][1] > 20 ? 'Y' : '-';
            if (now != state_[i]) {
                state_[i] = now;
                // A vanished name changes the state but isn't listed, so grey, gone, grey again is
                // recorded as two changes.
                if (now != '-') changes.push_back(std::to_string(i) + ":" + now);
            }
            if (!started_) base_[i][0] = grey, base_[i][1] = yellow;
        }
        started_ = true;
        ReleaseDC(theWindow, hdc);
    }
    // From the next sample on, against what the board shows then.
    void Start() {
        HDC hdc = GetDC(theWindow);
        height_ = GetFontHeight(hdc, lfont);
        ReleaseDC(theWindow, hdc);
        started_ = false;
    }
    void Stop() { height_ = 0; }
    std::vector<std::string> changes;

private:
    // Height of the strip searched for names; 0 also means that watching is off.
    int height_ = 0;
    bool started_ = false;
    int base_[3][2] = {};
    char state_[3] = {'-', '-', '-'};
};

// One card's full blinking: grey then yellow, three times over.
std::vector<std::string> Blinks(int card) {
    const std::string c = std::to_string(card);
    return {c + ":G", c + ":Y", c + ":G", c + ":Y", c + ":G", c + ":Y"};
}

TEST_F(FractionsGame, AfterShowEveryNameBlinksInTurnAfterAnswerOnlyTheRightOne) {
    for (int help : {1, 2}) {
        SCOPED_TRACE(help == 1 ? "Show" : "Answer");
        srand(8);
        NameWatch names;
        int right = -1;
        GameDriver driver(
            [&](Wait wait) {
                if (wait == gametest::kCards) {
                    right = RightCard(0);
                    names.Start();
                    // The card after the right one, wrapping round, plus 1 because focus entries
                    // count from 1. If card 2 is right, (2 + 1) % 3 + 1 clicks entry 1, which is
                    // card 0.
                    return (right + 1) % 3 + 1; // a wrong card
                }
                if (wait == gametest::kHelp) return help;
                // Watching ends before the click on Menu, so what is drawn while leaving can't add
                // changes.
                names.Stop();
                return nFocus; // Menu
            },
            [&] { names.Sample(); });
        DoModule1d();
        std::vector<std::string> expected;
        // Show expects 18 changes, six for each card from left to right; Answer expects only the
        // six of the right card.
        if (help == 1) {
            for (int i = 0; i < 3; ++i) {
                std::vector<std::string> b = Blinks(i);
                expected.insert(expected.end(), b.begin(), b.end());
            }
        } else {
            expected = Blinks(right);
        }
        EXPECT_EQ(names.changes, expected);
        EXPECT_EQ(Score(), std::make_pair(0, 1));
    }
}

} // namespace
