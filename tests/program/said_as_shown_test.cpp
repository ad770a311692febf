// What the mascot says where the screen shows the same words: each line of
// the voice script whose sound the program plays beside one of its strings
// says that string, but for case and punctuation.
#include <gtest/gtest.h>

#include <cctype>
#include <cstdio>
#include <fstream>
#include <map>
#include <sstream>
#include <string>

#include "media/congrats.h"
#include "program_test.h"
#include "shell/globals.h"

namespace {

constexpr int kPlainPraise = 2300; // the praise without a name, as shown

// Lower case letters, digits and apostrophes, one blank between words.
std::string Normalised(const std::string &text) {
    std::string out;
    bool gap = false;
    for (unsigned char c : text) {
        if (std::isalnum(c) || c == '\'') {
            if (gap && !out.empty()) out += ' ';
            out += static_cast<char>(std::tolower(c));
            gap = false;
        } else {
            gap = true;
        }
    }
    return out;
}

// NAME -> WORDS of every spoken line.
std::map<std::string, std::string> VoiceScript() {
    std::map<std::string, std::string> said;
    std::ifstream in(NUMBROOK_VOICE_SCRIPT);
    for (std::string line; std::getline(in, line);) {
        std::istringstream fields(line);
        std::string name, voice, words;
        if (!(fields >> name >> voice) || name[0] == '#' || voice == "tones") continue;
        std::getline(fields >> std::ws, words);
        said[name] = words;
    }
    return said;
}

std::string Shown(int id) {
    char text[256] = "";
    return LoadString(ghInstance, static_cast<UINT>(id), text, sizeof text) > 0 ? text : "";
}

// The string a spoken file goes with on the screen, 0 for none: a prompt
// NB<id>.WAV is spoken as string id is shown; praise <mascot>9<k>.WAV with
// the k-th plain praise. Said otherwise on purpose, and so not compared: the
// fractions' questions and explanations (q0102.WAV, a0102.WAV ...), whose
// screen writes the fraction in figures ("1 / 2") and the voice in words;
// the counts and the facts, which the screen shows as figures and beads.
int StringOf(const std::string &file) {
    int id = 0, k = 0;
    char end = 0;
    if (std::sscanf(file.c_str(), "NB%d.WA%c", &id, &end) == 2 && end == 'V') return Shown(id).empty() ? 0 : id;
    for (const char *mascot : RexoPrefix)
        if (file.rfind(std::string(mascot) + "9", 0) == 0 && std::sscanf(file.c_str() + 4, "%d.WA%c", &k, &end) == 2)
            return kPlainPraise + 1 + k;
    return 0;
}

class SaidAsShown : public ProgramTest {};

TEST_F(SaidAsShown, EverySpokenPromptAndPraiseSaysWhatTheScreenShows) {
    const std::map<std::string, std::string> said = VoiceScript();
    ASSERT_FALSE(said.empty()) << "no voice script at " << NUMBROOK_VOICE_SCRIPT;
    int prompts = 0, praise = 0;
    for (const auto &[file, words] : said) {
        const int id = StringOf(file);
        if (!id) continue;
        (id > kPlainPraise && id <= kPlainPraise + 9 ? praise : prompts) += 1;
        EXPECT_EQ(Normalised(words), Normalised(Shown(id))) << file << " says \"" << words << "\", string " << id;
    }
    EXPECT_EQ(praise, 4 * 9) << "each mascot speaks each praise";
    EXPECT_GT(prompts, 0) << "no prompt was compared";
}

} // namespace
