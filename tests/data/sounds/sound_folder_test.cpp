// The built sound folder: every file the program can ask for is there, in
// the one format it plays, and sounds as it should (trimmed, even in
// loudness, four voices apart, a theme that loops without a click).
#include "../data_folder.h"
#include "sound_measures.h"
#include "sound_names.h"
#include "wav_reader.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <map>
#include <set>

namespace {

const std::filesystem::path kFolder = std::filesystem::path(NUMBROOK_DATA_DIR) / "NBKWAV";
constexpr int kRate = 22050;

class SoundFolder : public testing::Test {
protected:
    // Every file is read once for all the tests; a file that is missing or
    // does not parse is left out here and reported by the first test.
    static void SetUpTestSuite() {
        sounds_ = new std::map<std::string, WavSound>;
        for (const SoundName &name : everySoundName()) {
            std::vector<uint8_t> bytes;
            WavSound sound;
            std::string error;
            if (readFileBytes((kFolder / name.file).string(), bytes) && parseWav(bytes, sound, error))
                sounds_->emplace(name.file, std::move(sound));
        }
    }

    void SetUp() override { SKIP_UNLESS_BUILT(kFolder); }

    static void TearDownTestSuite() {
        delete sounds_;
        sounds_ = nullptr;
    }

    static const WavSound *sound(const std::string &file) {
        auto found = sounds_->find(file);
        return found == sounds_->end() ? nullptr : &found->second;
    }

    static std::vector<SoundName> speech() {
        std::vector<SoundName> names = everySoundName();
        std::erase_if(names, [](const SoundName &n) { return n.kind != SoundKind::Speech; });
        return names;
    }

    static std::map<std::string, WavSound> *sounds_;
};

std::map<std::string, WavSound> *SoundFolder::sounds_ = nullptr;

TEST_F(SoundFolder, HoldsEveryNameTheProgramFormsInItsOneFormat) {
    for (const SoundName &name : everySoundName()) {
        std::vector<uint8_t> bytes;
        WavSound wav;
        std::string error;
        if (!readFileBytes((kFolder / name.file).string(), bytes)) {
            ADD_FAILURE() << name.file << " is missing from " << kFolder;
            continue;
        }
        if (!parseWav(bytes, wav, error)) {
            ADD_FAILURE() << name.file << ": " << error;
            continue;
        }
        EXPECT_EQ(wav.formatTag, 1) << name.file << " is not PCM";
        EXPECT_EQ(wav.channels, 1) << name.file;
        EXPECT_EQ(wav.sampleRate, 22050u) << name.file;
        EXPECT_EQ(wav.bitsPerSample, 16) << name.file;
        EXPECT_EQ(wav.blockAlign, 2) << name.file;
        EXPECT_EQ(wav.byteRate, 44100u) << name.file;

        double seconds = wav.seconds();
        if (name.kind == SoundKind::Theme) {
            EXPECT_GE(seconds, 15.0) << name.file;
            EXPECT_LE(seconds, 30.0) << name.file;
        } else {
            EXPECT_GE(seconds, 0.2) << name.file << " is too short to say anything";
            EXPECT_LE(seconds, 4.0) << name.file;
        }
        // Audible, and not clipped.
        EXPECT_GT(peakDb(wav.samples), -12.0) << name.file << " is (nearly) silent";
        EXPECT_LT(peakDb(wav.samples), -0.5) << name.file << " may be clipped";
    }
}

TEST_F(SoundFolder, HoldsNoFileTheProgramCannotName) {
    std::set<std::string> known;
    for (const SoundName &name : everySoundName()) known.insert(name.file);
    ASSERT_TRUE(std::filesystem::is_directory(kFolder)) << kFolder;
    for (const auto &entry : std::filesystem::directory_iterator(kFolder)) {
        std::string file = entry.path().filename().string();
        EXPECT_TRUE(known.count(file)) << file << " is no name the program forms"
                                       << " (a wrong case, or a leftover)";
    }
}

TEST_F(SoundFolder, SpeechIsTrimmedWithoutClicks) {
    for (const SoundName &name : speech()) {
        const WavSound *wav = sound(name.file);
        if (!wav) continue; // reported above
        // Heard as soon as it is played; a short pause after it is kept,
        // long silences are cut.
        EXPECT_LE(quietAtStartSeconds(wav->samples, kRate, -55), 0.005) << name.file;
        EXPECT_LE(quietAtEndSeconds(wav->samples, kRate, -55), 0.15) << name.file;
        // Starting or stopping on a loud sample clicks.
        EXPECT_LE(std::abs(wav->samples.front()), 100) << name.file;
        EXPECT_LE(std::abs(wav->samples.back()), 100) << name.file;
    }
}

TEST_F(SoundFolder, SpeechIsEvenInLoudness) {
    std::vector<std::pair<double, std::string>> levels;
    for (const SoundName &name : speech()) {
        if (const WavSound *wav = sound(name.file)) levels.emplace_back(activeRmsDb(wav->samples, kRate), name.file);
    }
    ASSERT_FALSE(levels.empty());
    std::sort(levels.begin(), levels.end());
    double median = levels[levels.size() / 2].first;
    for (const auto &[level, file] : levels) {
        EXPECT_NEAR(level, median, 4.0) << file << " stands out in loudness";
        EXPECT_GE(level, -22.0) << file << " is too quiet";
        EXPECT_LE(level, -17.0) << file << " is too loud";
    }
}

TEST_F(SoundFolder, MascotVoicesLieAtLeastThreeSemitonesApart) {
    // The praise sentences are the same words in the four voices.
    const std::vector<std::pair<std::string, std::string>> voices{
        {"red", "RED9"}, {"green", "GRN9"}, {"yellow", "YEL9"}, {"blue", "BLU9"}};
    std::vector<double> pitch;
    for (const auto &[voice, prefix] : voices) {
        std::vector<double> medians;
        for (int k = 0; k <= 8; ++k) {
            const WavSound *wav = sound(prefix + std::to_string(k) + ".WAV");
            ASSERT_NE(wav, nullptr) << prefix << k;
            double hz = medianPitchHz(wav->samples, kRate);
            if (hz > 0) medians.push_back(hz);
        }
        ASSERT_FALSE(medians.empty()) << voice << " has no voiced sound";
        std::sort(medians.begin(), medians.end());
        pitch.push_back(medians[medians.size() / 2]);
    }
    // From red, the lowest, up to blue, the highest.
    for (size_t i = 1; i < pitch.size(); ++i) {
        double semitones = 12 * std::log2(pitch[i] / pitch[i - 1]);
        EXPECT_GE(semitones, 3.0) << voices[i - 1].first << " " << pitch[i - 1] << " Hz, " << voices[i].first << " "
                                  << pitch[i] << " Hz";
    }
}

TEST_F(SoundFolder, ThemeLoopsWithoutAClick) {
    const WavSound *theme = sound("theme.wav");
    ASSERT_NE(theme, nullptr);
    const std::vector<int16_t> &s = theme->samples;
    ASSERT_GT(s.size(), 3u);
    // Played round, the last sample runs on into the first. Across the seam
    // the wave bends (second difference) no more than it does at nine samples
    // in ten anywhere else; a splice of two unrelated points bends far more.
    const long n = static_cast<long>(s.size());
    auto at = [&](long i) { return int(s[static_cast<size_t>((i + n) % n)]); };
    auto bend = [&](long i) { return std::abs(at(i + 1) - 2 * at(i) + at(i - 1)); };
    std::vector<int> bends;
    for (long i = 1; i + 1 < n; ++i) bends.push_back(bend(i));
    std::nth_element(bends.begin(), bends.begin() + bends.size() * 9 / 10, bends.end());
    int usualBend = bends[bends.size() * 9 / 10];
    EXPECT_LE(bend(-1), usualBend) << "the wave breaks where the end meets the start";
    EXPECT_LE(bend(0), usualBend) << "the wave breaks where the end meets the start";
}

} // namespace
