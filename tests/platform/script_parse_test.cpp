// The headless script's lines as the parser reads them: what each good line
// asks for, and why each bad one is refused.
#include <gtest/gtest.h>

#include <string>

#include "host/headless/script.h"

namespace {

using w16::host::ScriptCommand;

// Holds the script parser to two tables: good lines with the whole command they must give, and bad
// lines with the exact words of the refusal. Every line goes through parseScriptLine by itself
// with a fresh error string, so the cases share no state and their order is free. Fields that a
// command has no use for are expected to be zero, false or empty, so a stray value left in one
// fails the test too.
struct GoodLine {
    const char *line;
    ScriptCommand::Kind kind;
    int x, y;
    // The bounds are tried on both sides: 0 and 100000000 are taken, 100000001 and -1 are refused.
    uint64_t ms;
    // Letters and digits use the code of the capital or digit, so "key a" expects 'A' here, though
    // its text stays "a".
    int vk;
    bool alt, shift, ctrl;
    // For a key this is the character as written, empty for keys such as RETURN and F10. For type,
    // blanks inside the text stay and the one at the end goes: "type Ann  Lee " gives "Ann  Lee".
    const char *text;
};

// Key names are taken in either case ("esc", "RETURN"), command names are not: "Click" is among
// the bad lines. A closing carriage return is ignored, so scripts with CRLF line ends work.
const GoodLine kGood[] = {
    {"", ScriptCommand::Blank, 0, 0, 0, 0, false, false, false, ""},
    {"   ", ScriptCommand::Blank, 0, 0, 0, 0, false, false, false, ""},
    {"# click 1 2", ScriptCommand::Blank, 0, 0, 0, 0, false, false, false, ""},
    {"wait 0", ScriptCommand::Wait, 0, 0, 0, 0, false, false, false, ""},
    {"wait 2500\r", ScriptCommand::Wait, 0, 0, 2500, 0, false, false, false, ""},
    {"  wait 100000000  ", ScriptCommand::Wait, 0, 0, 100000000, 0, false, false, false, ""},
    {"move 0 0", ScriptCommand::Move, 0, 0, 0, 0, false, false, false, ""},
    {"click 639 479", ScriptCommand::Click, 639, 479, 0, 0, false, false, false, ""},
    {"dblclick 12  34", ScriptCommand::DoubleClick, 12, 34, 0, 0, false, false, false, ""},
    {"rclick 5 6", ScriptCommand::RightClick, 5, 6, 0, 0, false, false, false, ""},
    {"key RETURN", ScriptCommand::Key, 0, 0, 0, VK_RETURN, false, false, false, ""},
    {"key esc", ScriptCommand::Key, 0, 0, 0, VK_ESCAPE, false, false, false, ""},
    {"key SPACE", ScriptCommand::Key, 0, 0, 0, VK_SPACE, false, false, false, " "},
    {"key F10", ScriptCommand::Key, 0, 0, 0, VK_F10, false, false, false, ""},
    {"key a", ScriptCommand::Key, 0, 0, 0, 'A', false, false, false, "a"},
    {"key ALT+F", ScriptCommand::Key, 0, 0, 0, 'F', true, false, false, "F"},
    {"key ctrl+shift+7", ScriptCommand::Key, 0, 0, 0, '7', false, true, true, "7"},
    {"type Ann  Lee ", ScriptCommand::Type, 0, 0, 0, 0, false, false, false, "Ann  Lee"},
    {"type é", ScriptCommand::Type, 0, 0, 0, 0, false, false, false, "é"},
    {"shot out/menu.png", ScriptCommand::Shot, 0, 0, 0, 0, false, false, false, "out/menu.png"},
    {"close", ScriptCommand::Close, 0, 0, 0, 0, false, false, false, ""},
};

TEST(ScriptParseTest, EachGoodLineGivesItsCommand) {
    for (const GoodLine &c : kGood) {
        SCOPED_TRACE(c.line);
        std::string error;
        auto cmd = w16::host::parseScriptLine(c.line, error);
        // A refused line has no command to look into, so the test stops here and prints the
        // parser's reason.
        ASSERT_TRUE(cmd) << error;
        EXPECT_EQ(cmd->kind, c.kind);
        EXPECT_EQ(cmd->x, c.x);
        EXPECT_EQ(cmd->y, c.y);
        EXPECT_EQ(cmd->ms, c.ms);
        EXPECT_EQ(cmd->key.vk, c.vk);
        EXPECT_EQ(cmd->key.alt, c.alt);
        EXPECT_EQ(cmd->key.shift, c.shift);
        EXPECT_EQ(cmd->key.ctrl, c.ctrl);
        EXPECT_EQ(cmd->text, c.text);
    }
}

TEST(ScriptParseTest, EachBadLineIsRefusedWithItsReason) {
    // The number of arguments has its own message, apart from their values: "wait 1 2" is refused
    // for its count, "wait 5ms" for its value. A coordinate that is no number gets the same
    // message as one off the screen.
    const struct {
        const char *line, *error;
    } cases[] = {
        {"jump 3 4", "unknown command 'jump'"},
        {"Click 1 2", "unknown command 'Click'"},
        {"wait", "'wait' takes 1 argument"},
        {"wait 1 2", "'wait' takes 1 argument"},
        {"wait -1", "'wait' takes milliseconds"},
        {"wait 100000001", "'wait' takes milliseconds"},
        {"wait 5ms", "'wait' takes milliseconds"},
        {"click 10", "'click' takes 2 arguments"},
        {"move 640 0", "coordinates must be within the 640 by 480 screen"},
        {"dblclick 0 480", "coordinates must be within the 640 by 480 screen"},
        {"click x 1", "coordinates must be within the 640 by 480 screen"},
        {"key", "'key' takes 1 argument"},
        {"key F13", "unknown key 'F13'"},
        {"key ALT+", "unknown key 'ALT+'"},
        {"key !", "unknown key '!'"},
        {"type", "'type' needs text"},
        {"shot", "'shot' takes 1 argument"},
        {"shot a b", "'shot' takes 1 argument"},
        {"close now", "'close' takes 0 arguments"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.line);
        std::string error;
        EXPECT_FALSE(w16::host::parseScriptLine(c.line, error));
        // The whole message is compared, so rewording one in the parser means changing it here
        // too.
        EXPECT_EQ(error, c.error);
    }
}

} // namespace
