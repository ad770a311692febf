/*
 * Turns script text into commands, one line at a time, and builds the help list of those commands.
 * A line is cut from the stream by readScriptLine, then parseScriptLine splits it into words,
 * looks its first word up in kVerbs and passes the pieces to the parser that formOf gives for that
 * verb's arguments. That parser fills in the command or sets the error text. The verb table is
 * expanded from NUMBROOK_SCRIPT_COMMANDS, so parsing and help share one list. Nothing is
 * remembered between calls.
 */
#include "host/headless/script.h"

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <sstream>
#include <vector>

namespace w16::host {
namespace {

struct NamedKey {
    const char *name;
    int vk;
};
// Names must be in capitals here, since keyCodeOfName compares them with an upper-cased copy.
const NamedKey kKeys[] = {
    {"RETURN", VK_RETURN}, {"ENTER", VK_RETURN}, {"ESCAPE", VK_ESCAPE},  {"ESC", VK_ESCAPE},    {"TAB", VK_TAB},
    {"SPACE", VK_SPACE},   {"BACK", VK_BACK},    {"BACKSPACE", VK_BACK}, {"DELETE", VK_DELETE}, {"HOME", VK_HOME},
    {"END", VK_END},       {"UP", VK_UP},        {"DOWN", VK_DOWN},      {"LEFT", VK_LEFT},     {"RIGHT", VK_RIGHT},
    {"PRIOR", VK_PRIOR},   {"PAGEUP", VK_PRIOR}, {"NEXT", VK_NEXT},      {"PAGEDOWN", VK_NEXT}, {"ALT", VK_MENU},
};

std::string upper(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::toupper(c); });
    return s;
}

// The whole string must be a decimal number within lo and hi, both included; out is left alone on
// failure. On overflow strtoll returns the extreme value, which the callers' narrower bounds then
// refuse.
bool parseInt(const std::string &s, long long lo, long long hi, long long &out) {
    if (s.empty()) return false;
    char *end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (*end != '\0' || v < lo || v > hi) return false;
    out = v;
    return true;
}

} // namespace

int keyCodeOfName(const std::string &name) {
    std::string n = upper(name);
    for (const NamedKey &k : kKeys)
        if (n == k.name) return k.vk;
    // Letters and digits have their capital's character code as virtual key: "a" becomes 'A', 65.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) return n[0];
    // A lone "F" was already taken as the letter. "F10" parses 10 and gives VK_F1 + 9; "F13" is
    // out of range and ends as unknown.
    if (n.size() >= 2 && n[0] == 'F') {
        long long f = 0;
        if (parseInt(n.substr(1), 1, 12, f)) return VK_F1 + static_cast<int>(f) - 1;
    }
    return 0;
}

namespace {

// A script line cut into its command word, its words after it, and the
// text after the command word as it stands.
struct ScriptLine {
    std::string verb;
    std::vector<std::string> args;
    // Kept beside args because splitting into words loses the spacing that typed text needs.
    std::string rest;
};

bool needArgs(const ScriptLine &l, size_t n, std::string &error) {
    if (l.args.size() == n) return true;
    error = "'" + l.verb + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
}

bool parseMs(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    long long ms = 0;
    if (!needArgs(l, 1, error)) return false;
    if (!parseInt(l.args[0], 0, 100000000, ms)) {
        error = "'" + l.verb + "' takes milliseconds";
        return false;
    }
    cmd.ms = static_cast<uint64_t>(ms);
    return true;
}

bool parsePoint(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 2, error)) return false;
    long long x = 0, y = 0;
    if (!parseInt(l.args[0], 0, 639, x) || !parseInt(l.args[1], 0, 479, y)) {
        error = "coordinates must be within the 640 by 480 screen";
        return false;
    }
    cmd.x = static_cast<int>(x);
    cmd.y = static_cast<int>(y);
    return true;
}

// A key name with modifier prefixes: ALT+, SHIFT+, CTRL+.
bool parseKeyName(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 1, error)) return false;
    std::string name = l.args[0];
    for (;;) {
        std::string u = upper(name);
        if (u.rfind("ALT+", 0) == 0) cmd.key.alt = true;
        else if (u.rfind("SHIFT+", 0) == 0) cmd.key.shift = true;
        else if (u.rfind("CTRL+", 0) == 0) cmd.key.ctrl = true;
        else break;
        // Prefixes may come in any order: "ctrl+Shift+a" sets ctrl, then shift, and leaves "a".
        // Only the copy u is upper-cased, so name keeps its case.
        name = name.substr(name.find('+') + 1);
    }
    cmd.key.vk = keyCodeOfName(name);
    if (cmd.key.vk == 0) {
        error = "unknown key '" + l.args[0] + "'";
        return false;
    }
    // A one-character name is a letter or digit by now. The host drops this text when Alt or Ctrl
    // is held, and lowers its case without Shift.
    if (name.size() == 1) cmd.text = name;
    else if (cmd.key.vk == VK_SPACE) cmd.text = " ";
    return true;
}

bool parseText(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    cmd.text = l.rest;
    if (!cmd.text.empty()) return true;
    error = "'" + l.verb + "' needs text";
    return false;
}

bool parseFile(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 1, error)) return false;
    cmd.text = l.args[0];
    return true;
}

bool parseNone(const ScriptLine &l, ScriptCommand &, std::string &error) { return needArgs(l, 0, error); }

struct ArgsForm {
    const char *shown; // as --help shows them
    bool (*parse)(const ScriptLine &, ScriptCommand &, std::string &);
};
ArgsForm formOf(ScriptArgs args) {
    switch (args) {
    case ScriptArgs::None: return {"", parseNone};
    case ScriptArgs::Ms: return {"MS", parseMs};
    case ScriptArgs::Point: return {"X Y", parsePoint};
    case ScriptArgs::KeyName: return {"NAME", parseKeyName};
    case ScriptArgs::Text: return {"TEXT", parseText};
    case ScriptArgs::File: return {"FILE", parseFile};
    }
    return {"", parseNone};
}

struct Verb {
    ScriptCommand::Kind kind;
    const char *name;
    ScriptArgs args;
    const char *help;
};
// Each list entry becomes one initialiser, with the trailing comma parting it from the next.
#define NUMBROOK_SCRIPT_VERB(kind, word, args, help) {ScriptCommand::kind, word, ScriptArgs::args, help},
const Verb kVerbs[] = {NUMBROOK_SCRIPT_COMMANDS(NUMBROOK_SCRIPT_VERB)};
#undef NUMBROOK_SCRIPT_VERB

} // namespace

bool readScriptLine(std::istream &in, std::string &line) {
    line.clear();
    std::streambuf *buf = in.rdbuf();
    for (;;) {
        int c = buf->sbumpc();
        // A last line without a newline is still delivered; the next call then finds nothing and
        // returns false. An empty line in mid-script returns true.
        if (c == std::char_traits<char>::eof()) return !line.empty();
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
        // The rest of an overlong line stays in the stream, so the caller has to check the size
        // and stop, as the host does.
        if (line.size() > kMaxScriptLine) return true;
    }
}

std::optional<ScriptCommand> parseScriptLine(const std::string &raw, std::string &error) {
    // Stripping the carriage return lets files with CRLF endings work; it also means typed text
    // cannot end in a space.
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    size_t start = line.find_first_not_of(' ');
    ScriptCommand cmd;
    if (start == std::string::npos || line[start] == '#') return cmd; // blank or comment
    line = line.substr(start);

    ScriptLine l;
    std::istringstream in(line);
    in >> l.verb;
    for (std::string a; in >> a;) l.args.push_back(a);
    // Just one space is dropped after the verb, so further spaces belong to the text.
    size_t space = line.find(' ');
    if (space != std::string::npos) l.rest = line.substr(space + 1);

    for (const Verb &v : kVerbs) {
        if (l.verb != v.name) continue;
        if (!formOf(v.args).parse(l, cmd, error)) return std::nullopt;
        cmd.kind = v.kind;
        return cmd;
    }
    error = "unknown command '" + l.verb + "'";
    return std::nullopt;
}

std::string scriptCommandsHelp() {
    std::string out;
    for (const Verb &v : kVerbs) {
        std::string usage = std::string("  ") + v.name;
        if (*formOf(v.args).shown) usage += std::string(" ") + formOf(v.args).shown;
        // Pads to column 24, or by one space when the usage is longer: "  wait MS" is 9 characters
        // and gets 15 spaces.
        usage.resize(std::max<size_t>(usage.size() + 1, 24), ' ');
        out += usage + v.help + "\n";
    }
    return out;
}

} // namespace w16::host
