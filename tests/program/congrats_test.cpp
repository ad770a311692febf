// Random orders for the problems of a game, and the praise sentence with the
// name of its sound.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <string>
#include <vector>

#include "core/bridge.h"
#include "media/congrats.h"
#include "program_test.h"
#include "shell/globals.h"

namespace {

using Shuffle = ProgramTest;

TEST_F(Shuffle, EveryValueOnceAndEveryValueReachesEveryPlace) {
    // A fixed seed makes the run repeatable, so the test cannot fail now and then by chance.
    srand(20);
    const int n = 9;
    bool reached[n][n] = {};
    // In an even shuffle a given value misses a given place with chance 8/9 each time; over 300
    // runs that is far below one in a million million.
    for (int run = 0; run < 300; ++run) {
        int a[n + 1];
        a[n] = -7; // just past the end: never written
        shuffle1(n, a);
        std::vector<int> sorted(a, a + n);
        std::sort(sorted.begin(), sorted.end());
        // After sorting, place i must hold i, which rules out missing, repeated and out-of-range
        // values at once.
        for (int i = 0; i < n; ++i) ASSERT_EQ(sorted[i], i) << "run " << run;
        ASSERT_EQ(a[n], -7);
        // Indexed by value first, then by the place where it landed.
        for (int i = 0; i < n; ++i) reached[a[i]][i] = true;
    }
    for (int v = 0; v < n; ++v)
        for (int i = 0; i < n; ++i) EXPECT_TRUE(reached[v][i]) << v << " never came to place " << i;
}

TEST_F(Shuffle, MixingKeepsTheValuesThere) {
    srand(21);
    // A single value leaves nothing to swap and must come through unchanged.
    int one[1] = {42};
    shuffleExisting(1, one);
    EXPECT_EQ(one[0], 42);

    // A repeated value, a negative one and gaps show that the contents are moved about and not
    // replaced by 0 to n - 1.
    const std::vector<int> values = {5, 5, 7, 9, -1, 30};
    bool moved = false;
    for (int run = 0; run < 20; ++run) {
        std::vector<int> a = values;
        shuffleExisting(static_cast<int>(a.size()), a.data());
        // One run may well give back the same order, so it is enough that one of the twenty
        // differs.
        moved = moved || a != values;
        std::sort(a.begin(), a.end());
        std::vector<int> want = values;
        std::sort(want.begin(), want.end());
        EXPECT_EQ(a, want);
    }
    EXPECT_TRUE(moved);
}

// Seeded as start-up seeds it, through the platform: a fixed seed gives the
// same orders again, another seed other orders.
TEST_F(Shuffle, TheOrdersFollowTheSeedOfTheRun) {
    // The options are shared by the whole program. This copy puts them back at the end, which is
    // reached even after a failed EXPECT.
    const w16::PlatformOptions saved = w16::options();
    auto ordersOf = [](unsigned seed) {
        w16::options().seedGiven = true;
        w16::options().seed = seed;
        srand(GetRandomSeed());
        std::vector<int> orders;
        // Three orders in a row, 27 numbers, make it most unlikely that two seeds agree by
        // accident.
        for (int game = 0; game < 3; ++game) {
            int a[9];
            shuffle1(9, a);
            orders.insert(orders.end(), a, a + 9);
        }
        return orders;
    };
    const std::vector<int> first = ordersOf(7);
    EXPECT_EQ(ordersOf(7), first);
    EXPECT_NE(ordersOf(8), first);
    // The largest 32-bit seed has to work like the others.
    EXPECT_NE(ordersOf(4294967295u), first);
    w16::options() = saved;
}

class Praise : public ProgramTest {
protected:
    void SetUp() override {
        // A copy of the text, because the tests overwrite the studentName buffer itself.
        saved_ = std::string(studentName);
        savedMascot_ = gWhichAnimation;
    }
    void TearDown() override {
        lstrcpy(studentName, saved_.c_str());
        gWhichAnimation = savedMascot_;
    }
    std::string saved_;
    short savedMascot_ = 0;
};

// The sentence goes by the problem number modulo 9: 10 gives 1, "Nice work!" with sound 91, and 9
// gives 0, "Good job!" with 90. The mascot number modulo 4 picks the prefix, so 7 sounds like 3,
// BLU. A name changes the text but not the sound, and it appears only when asked for and not
// empty.
TEST_F(Praise, FollowsTheProblemNumberInTheMascotsVoice) {
    struct Case {
        const char *name;
        int problem, useName, mascot;
        const char *sentence, *sound;
    } cases[] = {
        {"", 10, 0, 3, "Nice work!", "BLU91.WAV"},        {"", 0, 0, 0, "Good job!", "RED90.WAV"},
        {"", 8, 1, 1, "Way to go!", "GRN98.WAV"}, // a name asked for without a student
        {"Ann", 9, 1, 2, "Good job, Ann!", "YEL90.WAV"},  {"Ann", 10, 0, 3, "Nice work!", "BLU91.WAV"},
        {"Ann", 1, 1, 7, "Nice work, Ann!", "BLU91.WAV"}, // only the mascot number mod 4 counts
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(std::string(c.name) + " problem " + std::to_string(c.problem));
        lstrcpy(studentName, c.name);
        gWhichAnimation = static_cast<short>(c.mascot);
        // Sets the count of sentences, which has to happen before one is asked for; the test below
        // leaves it at 0.
        ShuffleCongrats();
        ASSERT_EQ(nCongrats, 9);
        char msg[256] = "";
        GetCongratString(msg, c.problem, c.useName);
        EXPECT_STREQ(msg, c.sentence);
        EXPECT_STREQ(talk, c.sound);
    }
}

TEST_F(Praise, NothingIsWrittenWithoutSentences) {
    // With no sentences there is nothing to reduce the problem number by, so both the message and
    // the sound name must keep their old contents.
    nCongrats = 0;
    char msg[256] = "as before";
    lstrcpy(talk, "KEPT.WAV");
    GetCongratString(msg, 3, 0);
    EXPECT_STREQ(msg, "as before");
    EXPECT_STREQ(talk, "KEPT.WAV");
}

} // namespace
