// The headless host's script: one command a line.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "core/host.h"

namespace w16::host {

// The script's commands, the one list of them: the parser, the host's
// dispatch (a switch over the kinds, which the compiler checks is whole)
// and --help's list are made from it.
//   X(kind, word, arguments, what it does)
// The arguments: None; Ms, a number of milliseconds; Point, X and Y on
// the screen; KeyName, a key with modifier prefixes; Text, the rest of the
// line as it stands; File, one word.
#define NUMBROOK_SCRIPT_COMMANDS(X)                                                        \
    X(Wait, "wait", Ms, "let MS milliseconds of virtual time pass")                        \
    X(Move, "move", Point, "move the pointer")                                             \
    X(Click, "click", Point, "move the pointer and click the left button")                 \
    X(DoubleClick, "dblclick", Point, "move the pointer and double-click the left button") \
    X(RightClick, "rclick", Point, "move the pointer and click the right button")          \
    X(Key, "key", KeyName, "press and release a key (RETURN, ESCAPE, F10, ALT+F, A)")      \
    X(Type, "type", Text, "type the text, as UTF-8")                                       \
    X(Shot, "shot", File, "save the screen as PNG (as PPM if FILE ends in .ppm)")          \
    X(Close, "close", None, "press the window's close button")

enum class ScriptArgs { None, Ms, Point, KeyName, Text, File };

struct ScriptCommand {
#define NUMBROOK_SCRIPT_KIND(kind, word, args, help) kind,
    enum Kind { Blank, NUMBROOK_SCRIPT_COMMANDS(NUMBROOK_SCRIPT_KIND) };
#undef NUMBROOK_SCRIPT_KIND
    Kind kind = Blank;
    int x = 0, y = 0; // Point
    uint64_t ms = 0;  // Ms
    Event key;        // KeyName: vk and modifiers
    std::string text; // Text: the text; File: the name; KeyName: a character it types
};

// The longest script line; a longer one ends the run.
constexpr size_t kMaxScriptLine = 64 * 1024;

// Reads one line without its newline, taking at most kMaxScriptLine + 1
// characters of it, so that an endless line is seen as too long; false at the end.
bool readScriptLine(std::istream &in, std::string &line);

// Parses one line; on failure returns nothing and says why in error.
std::optional<ScriptCommand> parseScriptLine(const std::string &line, std::string &error);

// The virtual key of a key name (RETURN, ESCAPE, TAB, UP, F10, a letter...), 0 if unknown.
int keyCodeOfName(const std::string &name);

// The commands as --help lists them, one a line: "  wait MS   let MS ...".
std::string scriptCommandsHelp();

} // namespace w16::host
