/*
 * Turns one script line into a ScriptCommand, all inside parseScriptLine: it trims the line,
 * splits it into words, and a chain of comparisons on the first word fills cmd. The small lambdas
 * reach the line, the words, cmd and error by reference. keyCodeOfName can also be called alone to
 * look up a key.
 */
#include "host/script.h"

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
// Several names may share a key. They are in capitals because the lookup raises its input first.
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

// Accepts a word that is a number to its last character and lies from lo to hi, both included. An
// overflowing number is clamped by strtoll and so fails the range check; out changes just on
// success.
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
    // Comes before the F keys, so a lone F is the letter.
    if (n.size() == 1 && std::isalnum(static_cast<unsigned char>(n[0]))) return n[0];
    if (n.size() >= 2 && n[0] == 'F') {
        long long f = 0;
        // F1 gives VK_F1 + 0 and F12 gives VK_F1 + 11; F13 is out of range and ends as 0.
        if (parseInt(n.substr(1), 1, 12, f)) return VK_F1 + static_cast<int>(f) - 1;
    }
    return 0;
}

std::optional<ScriptCommand> parseScriptLine(const std::string &raw, std::string &error) {
    // A carriage return from a Windows text file must go, or 'type' would take it as text.
    // Trailing spaces go too.
    std::string line = raw;
    while (!line.empty() && (line.back() == '\r' || line.back() == ' ')) line.pop_back();
    size_t start = line.find_first_not_of(' ');
    ScriptCommand cmd;
    if (start == std::string::npos || line[start] == '#') return cmd; // blank or comment
    line = line.substr(start);

    std::istringstream in(line);
    std::string verb;
    in >> verb;
    std::vector<std::string> args;
    for (std::string a; in >> a;) args.push_back(a);
    // The text as written, with its inner spaces, which args would lose.
    auto rest = [&]() {
        size_t p = line.find(' ');
        return p == std::string::npos ? std::string() : line.substr(p + 1);
    };
    auto needArgs = [&](size_t n) {
        if (args.size() == n) return true;
        error = "'" + verb + "' takes " + std::to_string(n) + " argument" + (n == 1 ? "" : "s");
        return false;
    };
    // Reads args[0] and args[1], so needArgs(2) must pass first.
    auto point = [&]() {
        long long x = 0, y = 0;
        if (!parseInt(args[0], 0, 639, x) || !parseInt(args[1], 0, 479, y)) {
            error = "coordinates must be within the 640 by 480 screen";
            return false;
        }
        cmd.x = static_cast<int>(x);
        cmd.y = static_cast<int>(y);
        return true;
    };

    if (verb == "wait") {
        long long ms = 0;
        if (!needArgs(1)) return std::nullopt;
        if (!parseInt(args[0], 0, 100000000, ms)) {
            error = "'wait' takes milliseconds";
            return std::nullopt;
        }
        cmd.kind = ScriptCommand::Wait;
        cmd.ms = static_cast<uint64_t>(ms);
    } else if (verb == "move" || verb == "click" || verb == "dblclick") {
        if (!needArgs(2) || !point()) return std::nullopt;
        cmd.kind = verb == "move"    ? ScriptCommand::Move
                   : verb == "click" ? ScriptCommand::Click
                                     : ScriptCommand::DoubleClick;
    } else if (verb == "key") {
        if (!needArgs(1)) return std::nullopt;
        std::string name = args[0];
        for (;;) { // modifier prefixes: ALT+, SHIFT+, CTRL+
            std::string u = upper(name);
            if (u.rfind("ALT+", 0) == 0) cmd.key.alt = true;
            else if (u.rfind("SHIFT+", 0) == 0) cmd.key.shift = true;
            else if (u.rfind("CTRL+", 0) == 0) cmd.key.ctrl = true;
            else break;
            // The prefix ends at the first plus, and raising letters keeps the length, so the cut
            // on the original name matches the test: 'Alt+x' leaves 'x'.
            name = name.substr(name.find('+') + 1);
        }
        cmd.key.vk = keyCodeOfName(name);
        // 'ALT+' with nothing after it fails here, as an empty name has code 0.
        if (cmd.key.vk == 0) {
            error = "unknown key '" + args[0] + "'";
            return std::nullopt;
        }
        // 'a' and 'A' share a key code but give different text, since name was not raised.
        if (name.size() == 1) cmd.text = name;
        else if (cmd.key.vk == VK_SPACE) cmd.text = " ";
        cmd.kind = ScriptCommand::Key;
    } else if (verb == "type") {
        cmd.kind = ScriptCommand::Type;
        cmd.text = rest();
        if (cmd.text.empty()) {
            error = "'type' needs text";
            return std::nullopt;
        }
    } else if (verb == "shot") {
        if (!needArgs(1)) return std::nullopt;
        cmd.kind = ScriptCommand::Shot;
        cmd.text = args[0];
    } else if (verb == "close") {
        if (!needArgs(0)) return std::nullopt;
        cmd.kind = ScriptCommand::Close;
    } else {
        error = "unknown command '" + verb + "'";
        return std::nullopt;
    }
    return cmd;
}

} // namespace w16::host
