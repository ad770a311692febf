// The fixture itself: a test cannot leave anything behind for the next, and
// a wait that runs out of script lines fails its own test only.
#include <gtest/gtest.h>

#include <cstring>
#include <stdexcept>
#include <string>

#include "interact/miscutil.h"
#include "platform_test_support.h"
#include "program_test.h"
#include "records/progress.h"
#include "shell/globals.h"

namespace {

class ProgramStateTest : public ProgramTest {};

bool SameRect(const RECT &a, const RECT &b) { return std::memcmp(&a, &b, sizeof a) == 0; }

// Globals of every kind a test may change: the shell's, and the report's
// buttons, which a list of globals to put back once left out.
TEST_F(ProgramStateTest, ResetPutsBackWhatATestChanged) {
    const RECT yes = yesRect, no = noRect;
    const int choice = gChoice;
    const int student = studentNumber;
    SetRect(&yesRect, 1, 2, 3, 4);
    SetRect(&noRect, 5, 6, 7, 8);
    gChoice = choice + 9;
    studentNumber = student + 3;
    gContentProc = [](HWND, UINT, WPARAM, LPARAM) -> LRESULT { return 0; };
    ResetProgramState();
    EXPECT_TRUE(SameRect(yesRect, yes));
    EXPECT_TRUE(SameRect(noRect, no));
    EXPECT_EQ(gChoice, choice);
    EXPECT_EQ(studentNumber, student);
    EXPECT_EQ(gContentProc, nullptr);
}

TEST_F(ProgramStateTest, AWaitThatRunsOutOfLinesFailsOnlyItsTest) {
    QueueScript({"move 10 10", "wait 20"});
    std::string why;
    try {
        WaitForClick();
    } catch (const std::runtime_error &e) {
        why = e.what();
    }
    EXPECT_EQ(why, "the script ran out while the program waited for input, after 2 lines of the test's");
    // the program waits again as ever once reset
    ResetProgramState();
    QueueScript({"click 320 240"});
    WaitForClick();
    EXPECT_EQ(gChoice, 1);
}

} // namespace
