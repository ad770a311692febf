// The list of names the sound folder is checked against, tried on names the
// program is known to form.
#include "sound_names.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace {

bool listed(const std::string &file) {
    auto names = everySoundName();
    return std::any_of(names.begin(), names.end(), [&](const SoundName &n) { return n.file == file; });
}

TEST(SoundNames, HoldNamesTheProgramForms) {
    for (const char *file : {"NB21101.WAV", "NB21204.WAV", "NB21317.WAV", "NB21327.WAV", // prompts, Odd 'n Even
                             "2501.WAV",    "2809.WAV",    "2618.WAV",                   // counts, to 9 + 9
                             "a35.WAV",     "s35.WAV",     "m35.WAV",     "d35.WAV",     // 3+5, 8-3, 3x5, 15/3
                             "ma12.wav",    "ma81.wav",    "2509.wav",                   // demonstrations
                             "q0304.WAV",   "a0304.WAV",   "a0708.WAV",                  // fractions
                             "RED90.WAV",   "BLU91.WAV",                                 // praise
                             "theme.wav",   "Right.wav",   "Wrong.wav"}) {
        EXPECT_TRUE(listed(file)) << file;
    }
}

TEST(SoundNames, HoldNoNameTheProgramNeverForms) {
    for (const char *file : {"NB21102.WAV", "2619.WAV", "2710.WAV", "a0101.WAV", "q0101.WAV", "ma11.wav", "RED99.WAV",
                             "a10.WAV", "theme.WAV"}) {
        EXPECT_FALSE(listed(file)) << file;
    }
}

} // namespace
