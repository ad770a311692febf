/*
 * Reads the program's texts from two sources, numbered lists reached by a base id and an index,
 * and text files loaded into memory and split into lines. Both are copied out through a buffer of
 * STRING_BUFFER_SIZE and compared as strings. A missing list, item or line reads as an empty
 * string. For the files, the order is to write T.TXT, load it, read lines and counts through the
 * handle, and unload it.
 */
#include "media/strlist.h"

#include <gtest/gtest.h>

#include <string>

#include "kernel/memory.h"
#include "pcx_test_files.h"
#include "program_test.h"

namespace {

using pcxtest::Bytes;
using pcxtest::ScratchDataDir;

std::string Item(int base, int index) {
    char buf[STRING_BUFFER_SIZE];
    GetIndCString(buf, base, index);
    return buf;
}

using StringLists = ProgramTest;

TEST_F(StringLists, ItemsAndCounts) {
    EXPECT_EQ(Item(2100, 3), "NBKBRD1.PCX");
    EXPECT_EQ(Item(1000, 2), "Progress Report");
    EXPECT_EQ(Item(2000, 1), "NbkPak\\");
    EXPECT_EQ(GetNStrings(1000), 6);
    EXPECT_EQ(GetNStrings(2200), 9);
    // The count takes in gaps: item 11 of this list is empty, as the next test shows, yet 14 is
    // returned.
    EXPECT_EQ(GetNStrings(2100), 14);
}

TEST_F(StringLists, MissingIdIsEmptyAndCountsZero) {
    EXPECT_EQ(Item(2100, 11), ""); // a gap of the picture list
    EXPECT_EQ(Item(31000, 0), "");
    EXPECT_EQ(GetNStrings(31000), 0);
    EXPECT_EQ(GetNStrings(1001), 0); // "Classroom" is no number
}

// Every menu has exactly as many items as its count says.
TEST_F(StringLists, MenuCountsMatchTheirItems) {
    for (int menu : {640, 650, 660, 680, 1000, 1100, 1200, 1300, 1400, 1500, 1700}) {
        int n = GetNStrings(menu);
        // With a count of 0 the loop below would check nothing and a missing menu would pass.
        ASSERT_GT(n, 0) << menu;
        for (int k = 1; k <= n; ++k) EXPECT_NE(Item(menu, k), "") << menu << " item " << k;
        // An item beyond the count would be left off the menu, so the place after the last one
        // must be empty.
        EXPECT_EQ(Item(menu, n + 1), "") << menu;
    }
}

class TextFile : public ProgramTest {
protected:
    // Loads text as the file NbkPak\T.TXT.
    HGLOBAL Load(const std::string &text) {
        dir_.Put("T.TXT", Bytes(text.begin(), text.end()));
        return LoadTextString("T.TXT");
    }
    static std::string Line(HGLOBAL h, int n) {
        char msg[STRING_BUFFER_SIZE];
        GetIndTextString(msg, h, n);
        return msg;
    }
    ScratchDataDir dir_;
};

TEST_F(TextFile, LinesEndAtCarriageReturns) {
    struct Case {
        const char *text;
        std::vector<std::string> lines; // lines 0, 1, ...; the next one is empty
        int count;                      // the lines there are, an empty last one included
    };
    // A carriage return ends a line, and line feeds right after it or at the start of the text are
    // dropped. "A\r\n\nB\r" gives A, B and the empty line after the last return, so 3 lines.
    const Case cases[] = {
        {"P\r\nQ\r\n\r\nR", {"P", "Q", "", "R"}, 4},
        {"\n\nFirst\rSecond", {"First", "Second"}, 2},
        {"A\r\n\nB\r", {"A", "B"}, 3},
        {"one\ntwo\nthree", {"one\ntwo\nthree"}, 1}, // LF alone ends no line
        {"", {""}, 1},
    };
    for (const Case &c : cases) {
        HGLOBAL h = Load(c.text);
        ASSERT_NE(h, 0) << c.text;
        for (size_t i = 0; i < c.lines.size(); ++i) EXPECT_EQ(Line(h, static_cast<int>(i)), c.lines[i]) << c.text;
        EXPECT_EQ(Line(h, static_cast<int>(c.lines.size())), "") << c.text;
        EXPECT_EQ(CountTextLines(h), c.count) << c.text;
        UnloadTextString(h);
    }
}

TEST_F(TextFile, LongLineIsCutToTheBuffer) {
    std::string longLine(600, 'x');
    HGLOBAL h = Load(longLine + "\rnext");
    ASSERT_NE(h, 0);
    // One place of the buffer goes to the closing zero.
    EXPECT_EQ(Line(h, 0), std::string(STRING_BUFFER_SIZE - 1, 'x'));
    EXPECT_EQ(Line(h, 1), "next");
    UnloadTextString(h);
}

TEST_F(TextFile, MissingFileAndEmptyHandle) {
    // The count of live blocks before and after shows that a failed load leaves no memory behind.
    size_t blocks = w16::kernel::liveBlockCount();
    EXPECT_EQ(LoadTextString("NOSUCH.TXT"), 0);
    EXPECT_EQ(w16::kernel::liveBlockCount(), blocks);
    EXPECT_EQ(Line(0, 0), "");
    EXPECT_EQ(CountTextLines(0), 0);
    UnloadTextString(0);
}

} // namespace
