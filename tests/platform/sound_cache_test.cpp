// The decoded sounds: each file decoded once into samples at the host's rate,
// kept within a bound (least recently used out), read again when changed.
#include <gtest/gtest.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <string>

#include "mmsystem/sound_cache.h"
#include "mmsystem/wave_file.h"
#include "wave_maker.h"

namespace {

using w16::mmsystem::decodedSound;
using w16::mmsystem::kHostRate;
using w16::mmsystem::Samples;

// Asks for sounds by path through decodedSound and checks the answers in two ways: sample by
// sample over several rates, channel counts and bit depths, and by address for what the cache
// keeps, gives up and reads again. The cache outlives a test, so the fixture makes a new directory
// each time and puts the usual byte bound back afterwards. An equal address stands for the same
// decoding, which holds only while the old samples are still alive, in the cache or in a held
// Samples.
class SoundCacheTest : public testing::Test {
protected:
    void SetUp() override {
        // mkdtemp writes the directory's real name over the Xs, so this must be a writable array
        // and not a pointer to a literal.
        char tmpl[] = "/tmp/numbrook-sounds-XXXXXX";
        dir = mkdtemp(tmpl);
    }
    // One test lowers the bound to 8820 bytes and then to 0; left so, the tests after it would
    // find sounds dropped early.
    void TearDown() override { w16::mmsystem::setSoundCacheLimit(w16::mmsystem::kSoundCacheBytes); }
    // Writing to a name again replaces the whole file. Its time is then the clock's, so tests that
    // depend on the time call touch afterwards.
    std::string write(const std::string &name, const std::string &bytes) {
        std::string path = dir + "/" + name;
        FILE *f = std::fopen(path.c_str(), "wb");
        std::fwrite(bytes.data(), 1, bytes.size(), f);
        std::fclose(f);
        return path;
    }
    // Sets the file's time, as a later change on disk would.
    static void touch(const std::string &path, time_t seconds) {
        timespec times[2] = {{seconds, 0}, {seconds, 0}};
        // A failed ASSERT leaves only this helper; the calling test is marked as failed but runs
        // on.
        ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
    }
    std::string dir;
};

// The frame index in the samples, so a decoded sample tells which frame it took.
int FrameMark(long i) { return int(i % 30000); }

struct Format {
    int rate, channels, bits;
};

class WaveFormats : public testing::TestWithParam<Format> {};

TEST_P(WaveFormats, EachSampleIsTheNearestFrameBelowMixedToMono) {
    const Format f = GetParam();
    const long frames = f.rate / 3 + 7; // not a whole number of host samples
    char tmpl[] = "/tmp/numbrook-format-XXXXXX";
    const std::string path = std::string(mkdtemp(tmpl)) + "/f.wav";
    FILE *out = std::fopen(path.c_str(), "wb");
    // The 8-bit values are multiples of 256 from -32000 to 31744, so nothing is lost in a byte:
    // frame 0 gives -32000, stored as 128 - 125 = 3.
    const std::string bytes = WaveOf(
        f.rate, f.channels, f.bits, frames,
        f.bits == 16 ? FrameMark : [](long i) { return int((i % 250) - 125) * 256; });
    std::fwrite(bytes.data(), 1, bytes.size(), out);
    std::fclose(out);
    Samples s = decodedSound(path);
    ASSERT_TRUE(s);
    // The length is rounded down. At 44100 Hz there are 14707 frames, and half of that gives 7353
    // samples at the host's 22050.
    ASSERT_EQ(s->size(), size_t(frames * kHostRate / f.rate));
    for (size_t i = 0; i < s->size(); ++i) {
        // Frames are picked, not blended. At 8000 Hz sample 2 falls at 0.7 and takes frame 0,
        // sample 3 falls at 1.09 and takes frame 1.
        const long frame = long(i * uint64_t(f.rate) / kHostRate);
        // All channels of a frame hold one value, so the mix to mono must give back that value
        // unchanged.
        const int want = f.bits == 16 ? FrameMark(frame) : int((frame % 250) - 125) * 256;
        ASSERT_EQ((*s)[i], want) << "sample " << i;
    }
}

INSTANTIATE_TEST_SUITE_P(Rates, WaveFormats,
                         testing::Values(Format{22050, 1, 16}, Format{44100, 2, 16}, Format{11025, 1, 16},
                                         Format{8000, 2, 8}, Format{48000, 1, 16}, Format{16000, 6, 8},
                                         Format{192000, 1, 16}),
                         [](const testing::TestParamInfo<Format> &p) {
                             // Test names may hold only letters, digits and underscores and must
                             // differ, hence names such as "8000Hz_2ch_8bit".
                             const Format &f = p.param;
                             return std::to_string(f.rate) + "Hz_" + std::to_string(f.channels) + "ch_" +
                                    std::to_string(f.bits) + "bit";
                         });

TEST_F(SoundCacheTest, ASoundIsDecodedOnceAndSharedAfterwards) {
    const std::string path = write("tone.wav", Wave(22050, 1, 16, 300));
    Samples first = decodedSound(path);
    ASSERT_TRUE(first);
    // 300 ms at 22050 frames a second, which is also the host's rate, so frames and samples are
    // equal in number.
    EXPECT_EQ(first->size(), 6615u);
    EXPECT_EQ(decodedSound(path).get(), first.get()) << "the same samples, not decoded again";
}

TEST_F(SoundCacheTest, TheLeastRecentlyUsedGoesWhenTheBoundIsPassed) {
    const std::string a = write("a.wav", Wave(22050, 1, 16, 100)); // 4410 bytes of samples each
    const std::string b = write("b.wav", Wave(22050, 1, 16, 100));
    const std::string c = write("c.wav", Wave(22050, 1, 16, 100));
    // Room for exactly two of the three sounds: 8820 bytes, where all three need 13230.
    w16::mmsystem::setSoundCacheLimit(2 * 4410);
    // Only the address is kept. The Samples itself is let go at once, so from here on the cache
    // alone keeps a's memory.
    const void *ofA = decodedSound(a).get();
    const Samples heldB = decodedSound(b); // held, so that no new decoding takes its place in memory
    EXPECT_EQ(decodedSound(a).get(), ofA) << "used again: b is now the oldest";
    // This third sound passes the bound, and b has to go, as a was used after it.
    const void *ofC = decodedSound(c).get();
    EXPECT_LE(w16::mmsystem::soundCacheBytes(), 2u * 4410);
    // a and c must be asked for before b is decoded again, since b coming back pushes one of them
    // out.
    EXPECT_EQ(decodedSound(a).get(), ofA);
    EXPECT_EQ(decodedSound(c).get(), ofC);
    Samples again = decodedSound(b);
    ASSERT_TRUE(again);
    EXPECT_NE(again.get(), heldB.get()) << "b was given up and decoded anew";
    // A lower bound takes effect at once, without waiting for the next sound to be decoded.
    w16::mmsystem::setSoundCacheLimit(0);
    EXPECT_EQ(w16::mmsystem::soundCacheBytes(), 0u);
    EXPECT_EQ(again->size(), 2205u) << "samples in use outlive their place in the cache";
}

TEST_F(SoundCacheTest, AFileChangedOnDiskIsReadAgain) {
    struct Case {
        const char *what;
        std::string then;
        size_t size;
        // The tone from Wave starts with 20 frames of -8000, so the longer file begins with that
        // value.
        int first; // the first sample
    } cases[] = {{"a longer file", Wave(22050, 1, 16, 200), 4410, -8000},
                 {"the same size, other samples", WaveOf(22050, 1, 16, 2205, [](long) { return 1234; }), 2205, 1234}};
    for (const Case &c : cases) {
        const std::string path = write("changing.wav", Wave(22050, 1, 16, 100));
        // The times are set by hand because two writes in quick succession could carry the same
        // one. In the second case the sizes are equal too, which leaves the time as the sign of a
        // change.
        touch(path, 1000000);
        ASSERT_TRUE(decodedSound(path)) << c.what;
        write("changing.wav", c.then);
        touch(path, 2000000);
        Samples after = decodedSound(path);
        ASSERT_TRUE(after) << c.what;
        EXPECT_EQ(after->size(), c.size) << c.what;
        EXPECT_EQ(after->front(), c.first) << c.what;
    }
}

TEST_F(SoundCacheTest, AFileThatCannotBePlayedIsRefusedEachTime) {
    const std::string good = Wave(22050, 1, 16, 100);
    struct Case {
        const char *what;
        std::string bytes;
    } cases[] = {{"not a WAV file", "RIFF....AVI LIST"},
                 {"no data chunk", good.substr(0, 36)},
                 {"compressed",
                  [&] {
                      // Byte 20 is the format tag, after 12 bytes of RIFF header and 8 of chunk
                      // header. WaveOf writes 1 there, for PCM; another value makes the data
                      // something else.
                      std::string s = good;
                      s[20] = 2;
                      return s;
                  }()},
                 {"empty", ""},
                 // 8-bit at 1000 Hz: 1.6 MB of file, 70 MB once at the host's rate
                 {"past the bound once decoded", WaveOf(1000, 1, 8, 1600000, [](long) { return 0; })}};
    for (const Case &c : cases) {
        const std::string path = write("broken.wav", c.bytes);
        touch(path, 1000000);
        EXPECT_FALSE(decodedSound(path)) << c.what;
        // The second answer must be the same refusal, not a sound left half made by the first try.
        EXPECT_FALSE(decodedSound(path)) << c.what << ", asked again";
        write("broken.wav", good); // mended while running
        touch(path, 2000000);
        // An earlier refusal must not stick to the path once the file has changed.
        Samples mended = decodedSound(path);
        ASSERT_TRUE(mended) << c.what;
        EXPECT_EQ(mended->size(), 2205u) << c.what;
    }
    EXPECT_FALSE(decodedSound(dir + "/missing.wav"));
    // The header still promises 4410 bytes of data, but 1000 are gone: 500 samples of two bytes,
    // which leaves 1705.
    const std::string cut = write("cut.wav", good.substr(0, good.size() - 1000));
    Samples s = decodedSound(cut);
    ASSERT_TRUE(s) << "a file cut short plays what it has";
    EXPECT_EQ(s->size(), 2205u - 500);
}

TEST_F(SoundCacheTest, TheLongestSoundTheBoundTakesPlaysAndAPipeIsRefusedAtOnce) {
    // the most frames of 1000 Hz whose samples at the host's rate stay within the bound
    const long frames = long(w16::mmsystem::kMaxDecodedBytes / sizeof(int16_t) * 1000 / kHostRate);
    // Each 8-bit frame at 1000 Hz becomes about 22 samples of two bytes, so the decoded size, not
    // the file's, meets the bound.
    Samples longest = decodedSound(write("longest.wav", WaveOf(1000, 1, 8, frames, [](long) { return 0; })));
    ASSERT_TRUE(longest);
    EXPECT_LE(longest->size() * sizeof(int16_t), w16::mmsystem::kMaxDecodedBytes);
    const std::string pipe = dir + "/pipe.wav";
    // Opening a pipe for reading in the ordinary way waits until someone opens it for writing.
    // Nobody does here, so such an open would hang the test.
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0600), 0);
    EXPECT_FALSE(decodedSound(pipe)) << "a pipe with no writer is no sound, and no wait";
}

} // namespace
