// Learn the Facts played inside the process: the problems of many seeded
// games of every operation and range, the right cards, the score of each
// operation, and the cards turned over after a wrong answer.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <utility>
#include <vector>

#include "activities/module2a.h"
#include "game_driver.h"
#include "picture/fontutil.h"
#include "program_test.h"

namespace {

using gametest::GameDriver;
using gametest::Wait;

// Plays DoModule2a with a GameDriver whose callback answers each wait with the number of the entry
// to choose; nFocus, the last one, is Menu. While the game waits, its problems are read from
// s_array and the right card is worked out again from the numbers. The operation goes in through
// gActivity and the range through gPresentation and gChoice, so Start comes before each game.
// Scores are then read from gStudent.results, and frames and card backs from snapshots of the
// window.
enum { kAdd = 1, kSubtract, kMultiply, kDivide };
// Indexed by presentation - 1, which gives the ranges 1-5, 3-7, 5-9 and 1-9.
const int kLow[] = {1, 3, 5, 1}, kHigh[] = {5, 7, 9, 9};

// Where the game puts its four answer cards.
const RECT kCards[4] = {{39, 214, 135, 342}, {150, 214, 246, 342}, {261, 214, 357, 342}, {372, 214, 468, 342}};

// The operands in the order shown, then the card numbers in the order of kCards, so one index
// serves both arrays.
struct Problem {
    int first, second;
    int cards[4];
};

std::vector<Problem> Problems() {
    std::vector<Problem> problems;
    for (int p = 0; p < 10; ++p) {
        // Six numbers a problem: two operands, then four cards. Problem 3 starts at index 18.
        const int *at = &s_array[6 * p];
        problems.push_back(Problem{at[0], at[1], {at[2], at[3], at[4], at[5]}});
    }
    return problems;
}

// Division is the default case; it truncates and needs b other than 0, which holds because the
// ranges start at 1.
int Result(int op, int a, int b) {
    switch (op) {
    case kAdd: return a + b;
    case kSubtract: return a - b;
    case kMultiply: return a * b;
    default: return a / b;
    }
}

// The pair (x, y) a problem was made from.
std::pair<int, int> Pair(int op, const Problem &p) {
    if (op == kAdd || op == kMultiply) return {p.first, p.second};
    // Subtraction and division are made backwards from the second number and the answer: 18 - 9
    // gives (9, 9), and 12 / 3 gives (3, 4).
    return {p.second, Result(op, p.first, p.second)};
}

// Looks the answer up by value and returns an index from 0, while the driver's entries count from
// 1. The result is -1 when no card holds the answer.
int RightCard(int op, const Problem &p) {
    const int result = Result(op, p.first, p.second);
    for (int i = 0; i < 4; ++i)
        if (p.cards[i] == result) return i;
    return -1;
}

class FactsGame : public ProgramTest {
protected:
    void SetUp() override { gametest::FreshGame(kAdd); }
    void TearDown() override { ClearScript(); }
    static void Start(int op, int presentation) {
        gActivity = static_cast<short>(op);
        gPresentation = static_cast<short>(presentation);
        gChoice = static_cast<short>(presentation); // as the range menu leaves it
    }
    // The score stored for module 2, operation op.
    static std::pair<int, int> Score(int op) {
        // Each operation owns two neighbouring places from 8 on: multiplication, 3, has 12 and 13.
        // The range plays no part in the index.
        return {gStudent.results[8 + 2 * (op - 1)], gStudent.results[9 + 2 * (op - 1)]};
    }
};

TEST_F(FactsGame, EveryGameAsksTenDifferentPairsOfItsRangeWithFourDifferentCards) {
    for (int op = kAdd; op <= kDivide; ++op)
        for (int presentation = 1; presentation <= 4; ++presentation) {
            const int low = kLow[presentation - 1], high = kHigh[presentation - 1];
            // the results an addition or multiplication of the range can have
            std::set<int> results;
            // Starting v at u is enough, as both operations give the same result in either order.
            // The set is consulted for addition and multiplication only.
            for (int u = low; u <= high; ++u)
                for (int v = u; v <= high; ++v) results.insert(op == kAdd ? u + v : u * v);
            // Gathered over all 25 seeds, because a single game of ten pairs need not hold one in
            // both orders.
            bool bothOrders = false;
            int largestFirst = 0, largestResult = 0;
            for (unsigned seed = 1; seed <= 25; ++seed) {
                SCOPED_TRACE(testing::Message() << "operation " << op << " range " << presentation << " seed " << seed);
                srand(seed);
                Start(op, presentation);
                std::vector<Problem> problems;
                GameDriver driver([&](Wait) {
                    problems = Problems();
                    return nFocus; // Menu at the first problem
                });
                DoModule2a();
                // Stays empty if the game ends without reaching a wait, so this also proves that
                // the callback ran.
                ASSERT_EQ(problems.size(), 10u);
                std::set<std::pair<int, int>> pairs;
                for (const Problem &p : problems) {
                    const auto [x, y] = Pair(op, p);
                    EXPECT_TRUE(x >= low && x <= high && y >= low && y <= high) << x << "," << y;
                    pairs.insert({x, y});
                    const int right = RightCard(op, p);
                    ASSERT_GE(right, 0);
                    std::set<int> cards(p.cards, p.cards + 4);
                    EXPECT_EQ(cards.size(), 4u) << "four different numbers";
                    for (int i = 0; i < 4; ++i) {
                        if (i == right) continue;
                        // A wrong card must be a believable answer. For products of 1-5 a 7 is
                        // refused, since no pair gives it; in subtraction and division the answer
                        // is itself a number of the range.
                        if (op == kAdd || op == kMultiply)
                            EXPECT_TRUE(results.count(p.cards[i])) << p.cards[i] << " is no result of the range";
                        else EXPECT_TRUE(p.cards[i] >= low && p.cards[i] <= high) << p.cards[i];
                    }
                    largestFirst = std::max(largestFirst, p.first);
                    largestResult = std::max(largestResult, Result(op, p.first, p.second));
                }
                // The set drops duplicates, so ten entries mean ten distinct ordered pairs.
                EXPECT_EQ(pairs.size(), 10u) << "no ordered pair twice";
                for (const auto &[x, y] : pairs) bothOrders = bothOrders || (x != y && pairs.count({y, x}));
                EXPECT_EQ(Score(op), std::make_pair(0, 0));
            }
            EXPECT_TRUE(bothOrders) << "3 + 5 and 5 + 3 are different pairs: operation " << op;
            // 18 - 9 comes from the pair (9, 9), so reaching it shows that the top of the range is
            // included.
            if (op == kSubtract && presentation == 3) {
                EXPECT_EQ(largestFirst, 18) << "18 - 9 comes";
            }
            if (op == kMultiply && presentation == 4) {
                EXPECT_EQ(largestResult, 81) << "9 x 9 comes";
            }
        }
}

TEST_F(FactsGame, AGameAnsweredRightScoresTenForItsOperationWhateverTheRange) {
    for (int op = kAdd; op <= kDivide; ++op) {
        srand(op);
        // Cleared for each operation, so that the check of the other places below cannot meet the
        // score of the operation before.
        gStudent = STUDENTDATA{};
        Start(op, 1);
        GameDriver right(gametest::Answering([op](int p) { return RightCard(op, Problems()[p]); }));
        DoModule2a();
        EXPECT_EQ(nCorrect, 10);
        EXPECT_EQ(nTried, 10);
        EXPECT_EQ(Score(op), std::make_pair(10, 10));
        ASSERT_EQ(right.waits.size(), 21u) << "cards and Next ten times, then the score";

        // the same operation at 1-9, left at the first problem, stores into the same place
        Start(op, 4);
        GameDriver left([](Wait) { return nFocus; });
        DoModule2a();
        EXPECT_EQ(Score(op), std::make_pair(0, 0));
        for (int k = 0; k < 128; ++k)
            if (k != 8 + 2 * (op - 1) && k != 9 + 2 * (op - 1)) {
                EXPECT_EQ(gStudent.results[k], 0) << k;
            }
    }
}

// Whether the 4-pixel frame of colour c stands around a card.
bool FramedIn(const menutest::Pixels &p, const RECT &card, COLORREF c) {
    // A COLORREF keeps red in its lowest byte, while the snapshot has it in the highest: pure red
    // is 0x0000FF in one and 0xFF0000 in the other.
    const uint32_t want = (GetRValue(c) << 16) | (GetGValue(c) << 8) | GetBValue(c);
    const int midX = (card.left + card.right) / 2, midY = (card.top + card.bottom) / 2;
    // One pixel is sampled in the middle of each side. Right and bottom are exclusive, so + 1 is
    // the second pixel outside the card; for the first card the columns are 36 and 136.
    return p.at(midX, card.top - 3) == want && p.at(midX, card.bottom + 1) == want &&
           p.at(card.left - 3, midY) == want && p.at(card.right + 1, midY) == want;
}

TEST_F(FactsGame, AWrongAnswerShownTurnsTheOtherCardsAndFramesTheRightOneBlue) {
    gVoice = 0;
    for (int op = kAdd; op <= kDivide; ++op) {
        srand(20 + op);
        Start(op, 4);
        int right = -1, chosen = -1;
        menutest::Pixels answered, moved;
        DWORD helpAt = 0, doneAt = 0;
        GameDriver driver([&](Wait wait) {
            switch (wait) {
            case gametest::kCards:
                right = RightCard(op, Problems()[problemNumber]);
                // The card after the right one, wrapping from 3 to 0, is sure to be wrong; adding
                // 1 turns its index into an entry number.
                chosen = (right + 1) % 4;
                return chosen + 1;
            case gametest::kHelp:
                answered = menutest::WindowPixels();
                helpAt = GetTickCount();
                return 1; // Show
            default:
                // Later waits can land here too; only one still at the first problem may take the
                // snapshot.
                if (problemNumber == 0) {
                    moved = menutest::WindowPixels();
                    doneAt = GetTickCount();
                }
                return nFocus; // Menu
            }
        });
        // Zero removes the pauses while the game runs; the 2 is put back straight after it.
        speedFactor = 0;
        DoModule2a();
        speedFactor = 2;
        EXPECT_EQ(nCorrect, 0);
        EXPECT_EQ(nTried, 1);
        EXPECT_TRUE(FramedIn(answered, kCards[chosen], cgaMap[4])) << "the wrong card chosen, framed red";
        // Not yet blue at the help wait, so the blue frame found later must come from choosing
        // Show.
        EXPECT_FALSE(FramedIn(answered, kCards[right], cgaMap[1]));
        EXPECT_TRUE(FramedIn(moved, kCards[right], cgaMap[1])) << "the right card framed blue";
        EXPECT_FALSE(FramedIn(moved, kCards[chosen], cgaMap[4])) << "the red frame removed";
        EXPECT_LT(doneAt - helpAt, 40u) << "at No Delay a pause lasts only the timer tick it waits for";
        // the backs of the wrong cards are all alike (inside their rounded
        // corners), and the right card keeps its face
        std::vector<int> wrong;
        for (int i = 0; i < 4; ++i)
            if (i != right) wrong.push_back(i);
        // The cards are 96 by 128, so a margin of 8 pixels is left out on each side.
        for (int y = 8; y < 120; ++y)
            for (int x = 8; x < 88; ++x) {
                const uint32_t back = moved.at(kCards[wrong[0]].left + x, kCards[wrong[0]].top + y);
                for (int i : wrong) ASSERT_EQ(moved.at(kCards[i].left + x, kCards[i].top + y), back) << i;
            }
        bool faceKept = true;
        for (int y = 8; y < 120; ++y)
            for (int x = 8; x < 88; ++x)
                faceKept = faceKept && moved.at(kCards[right].left + x, kCards[right].top + y) ==
                                           answered.at(kCards[right].left + x, kCards[right].top + y);
        EXPECT_TRUE(faceKept);
    }
    gVoice = 1;
}

} // namespace
