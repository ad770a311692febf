// The headless host's script: one command a line.
#pragma once

#include <istream>
#include <optional>
#include <string>

#include "core/host.h"

namespace w16::host {

struct ScriptCommand {
    enum Kind { Wait, Move, Click, DoubleClick, Key, Type, Shot, Close, Blank } kind = Blank;
    int x = 0, y = 0; // Move, Click, DoubleClick
    uint64_t ms = 0;  // Wait
    Event key;        // Key: vk and modifiers
    std::string text; // Type: the text; Shot: the file; Key: a character it types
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

} // namespace w16::host
