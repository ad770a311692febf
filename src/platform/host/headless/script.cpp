/*
 * Turns script text into ScriptCommand values. readScriptLine takes one line from a stream;
 * parseScriptLine cuts a line into a ScriptLine, finds its command word in kVerbs and lets that
 * entry's function check the arguments and fill the command. Failure travels back as false with a
 * message in error, which parseScriptLine turns into an empty optional. Nothing is kept between
 * lines.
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
// Names must be in capitals, since keyCodeOfName raises its input before comparing.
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

// The whole word must be a number: '12x' stops strtoll at the x and fails. A number too big for
// long long comes back clamped, and the range check refuses it. On failure out keeps its value.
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
    // A letter or digit is its own virtual key once raised, so 'a' gives 'A'. A lone F is settled
    // here, before the function keys.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) return n[0];
    if (n.size() >= 2 && n[0] == 'F') {
        long long f = 0;
        // F10 gives VK_F1 + 9; F0 and F13 fall through to 0.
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
    std::string rest;
};

// Parsers call this before they index args, which may be empty.
bool needArgs(const ScriptLine &l, size_t n, std::string &error) {
    if (l.args.size() == n) return true;
    error = "'" + l.verb + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
    return false;
}

bool parseWait(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    long long ms = 0;
    if (!needArgs(l, 1, error)) return false;
    if (!parseInt(l.args[0], 0, 100000000, ms)) {
        error = "'wait' takes milliseconds";
        return false;
    }
    cmd.kind = ScriptCommand::Wait;
    cmd.ms = static_cast<uint64_t>(ms);
    return true;
}

// move, click and dblclick: a point on the screen.
bool parsePointer(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 2, error)) return false;
    long long x = 0, y = 0;
    if (!parseInt(l.args[0], 0, 639, x) || !parseInt(l.args[1], 0, 479, y)) {
        error = "coordinates must be within the 640 by 480 screen";
        return false;
    }
    cmd.x = static_cast<int>(x);
    cmd.y = static_cast<int>(y);
    cmd.kind = l.verb == "move"    ? ScriptCommand::Move
               : l.verb == "click" ? ScriptCommand::Click
                                   : ScriptCommand::DoubleClick;
    return true;
}

// A key name with modifier prefixes: ALT+, SHIFT+, CTRL+.
bool parseKey(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 1, error)) return false;
    std::string name = l.args[0];
    // Each turn strips one prefix, in whatever order they come: 'ctrl+Shift+a' sets ctrl and shift
    // and leaves 'a'. 'ALT' without a plus ends the loop and is looked up as a key.
    for (;;) {
        std::string u = upper(name);
        if (u.rfind("ALT+", 0) == 0) cmd.key.alt = true;
        else if (u.rfind("SHIFT+", 0) == 0) cmd.key.shift = true;
        else if (u.rfind("CTRL+", 0) == 0) cmd.key.ctrl = true;
        else break;
        name = name.substr(name.find('+') + 1);
    }
    cmd.key.vk = keyCodeOfName(name);
    if (cmd.key.vk == 0) {
        error = "unknown key '" + l.args[0] + "'";
        return false;
    }
    // The key code is the same for 'a' and 'A', so the typed character comes from the name, which
    // kept its case.
    if (name.size() == 1) cmd.text = name;
    else if (cmd.key.vk == VK_SPACE) cmd.text = " ";
    cmd.kind = ScriptCommand::Key;
    return true;
}

// Takes rest rather than args, so that runs of spaces inside the text survive.
bool parseType(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    cmd.kind = ScriptCommand::Type;
    cmd.text = l.rest;
    if (!cmd.text.empty()) return true;
    error = "'type' needs text";
    return false;
}

bool parseShot(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 1, error)) return false;
    cmd.kind = ScriptCommand::Shot;
    cmd.text = l.args[0];
    return true;
}

bool parseClose(const ScriptLine &l, ScriptCommand &cmd, std::string &error) {
    if (!needArgs(l, 0, error)) return false;
    cmd.kind = ScriptCommand::Close;
    return true;
}

struct Verb {
    const char *name;
    bool (*parse)(const ScriptLine &, ScriptCommand &, std::string &);
};
const Verb kVerbs[] = {
    {"wait", parseWait}, {"move", parsePointer}, {"click", parsePointer}, {"dblclick", parsePointer},
    {"key", parseKey},   {"type", parseType},    {"shot", parseShot},     {"close", parseClose},
};

} // namespace

bool readScriptLine(std::istream &in, std::string &line) {
    line.clear();
    // Reading the buffer directly leaves the stream's state flags alone, so the end shows in the
    // return value, not in in.eof().
    std::streambuf *buf = in.rdbuf();
    for (;;) {
        int c = buf->sbumpc();
        // A last line without a newline still counts; the call after it returns false.
        if (c == std::char_traits<char>::eof()) return !line.empty();
        if (c == '\n') return true;
        line.push_back(static_cast<char>(c));
        if (line.size() > kMaxScriptLine) return true;
    }
}

std::optional<ScriptCommand> parseScriptLine(const std::string &raw, std::string &error) {
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    size_t start = line.find_first_not_of(' ');
    ScriptCommand cmd;
    // This is a success of kind Blank, unlike the empty optional of an error.
    if (start == std::string::npos || line[start] == '#') return cmd; // blank or comment
    line = line.substr(start);

    ScriptLine l;
    std::istringstream in(line);
    in >> l.verb;
    for (std::string a; in >> a;) l.args.push_back(a);
    // Leading spaces are gone by now, so the first space is one after the command word.
    size_t space = line.find(' ');
    if (space != std::string::npos) l.rest = line.substr(space + 1);

    for (const Verb &v : kVerbs) {
        if (l.verb != v.name) continue;
        if (!v.parse(l, cmd, error)) return std::nullopt;
        return cmd;
    }
    error = "unknown command '" + l.verb + "'";
    return std::nullopt;
}

} // namespace w16::host
