// The WAV reader that checks the sound folder: it must find the chunks
// wherever they are and refuse files that would fool a fixed-offset reader.
#include "wav_reader.h"

#include <gtest/gtest.h>

#include <cstring>

namespace {

// Lowest byte first, the order le32 reads: 22050 becomes 22 56 00 00 in hex.
void put32(std::vector<uint8_t> &b, uint32_t v) {
    for (int i = 0; i < 4; ++i) b.push_back(static_cast<uint8_t>(v >> (8 * i)));
}

void put16(std::vector<uint8_t> &b, uint16_t v) {
    b.push_back(static_cast<uint8_t>(v));
    b.push_back(static_cast<uint8_t>(v >> 8));
}

// The size field holds the length without the pad byte, so a 5-byte body writes 5 there but adds
// 14 bytes in all: 8 of header, 5 of body, 1 of padding.
void chunk(std::vector<uint8_t> &b, const char *tag, const std::vector<uint8_t> &body) {
    b.insert(b.end(), tag, tag + 4);
    put32(b, static_cast<uint32_t>(body.size()));
    b.insert(b.end(), body.begin(), body.end());
    if (body.size() & 1) b.push_back(0);
}

// Builds a 16-byte PCM format body whose derived fields agree with each other: the defaults give a
// block of 2 bytes and 44100 bytes a second.
std::vector<uint8_t> formatBody(uint16_t channels = 1, uint32_t rate = 22050, uint16_t bits = 16) {
    std::vector<uint8_t> b;
    uint16_t align = channels * bits / 8;
    put16(b, 1);
    put16(b, channels);
    put32(b, rate);
    put32(b, rate * align);
    put16(b, align);
    put16(b, bits);
    return b;
}

// A RIFF/WAVE file around the given chunks, its size field correct.
std::vector<uint8_t> riff(const std::vector<uint8_t> &chunks) {
    std::vector<uint8_t> b{'R', 'I', 'F', 'F'};
    // Counts the WAVE tag and the chunks but not the 8 bytes before them. A format chunk (24
    // bytes) and three samples (14) give 42 in a file of 50.
    put32(b, static_cast<uint32_t>(4 + chunks.size()));
    b.insert(b.end(), {'W', 'A', 'V', 'E'});
    b.insert(b.end(), chunks.begin(), chunks.end());
    return b;
}

const std::vector<uint8_t> kThreeSamples{0x01, 0x00, 0xff, 0xff, 0x00, 0x80}; // 1, -1, -32768

TEST(WavReader, ReadsAPlainFile) {
    std::vector<uint8_t> chunks;
    chunk(chunks, "fmt ", formatBody());
    chunk(chunks, "data", kThreeSamples);
    WavSound sound;
    std::string error;
    ASSERT_TRUE(parseWav(riff(chunks), sound, error)) << error;
    EXPECT_EQ(sound.formatTag, 1);
    EXPECT_EQ(sound.channels, 1);
    EXPECT_EQ(sound.sampleRate, 22050u);
    EXPECT_EQ(sound.bitsPerSample, 16);
    EXPECT_EQ(sound.samples, (std::vector<int16_t>{1, -1, -32768}));
}

// The LIST chunk takes 14 bytes with its padding, so the format chunk starts at 26. A reader that
// forgot the pad byte would look for a tag at 25 and lose its place in the chunks.
TEST(WavReader, FindsChunksPastOthersAndTheirPadding) {
    std::vector<uint8_t> chunks;
    chunk(chunks, "LIST", {'I', 'N', 'F', 'O', 'x'}); // odd length: one pad byte follows
    chunk(chunks, "fmt ", formatBody(1, 11025));
    chunk(chunks, "fact", {3, 0, 0, 0});
    chunk(chunks, "data", kThreeSamples);
    WavSound sound;
    std::string error;
    ASSERT_TRUE(parseWav(riff(chunks), sound, error)) << error;
    EXPECT_EQ(sound.sampleRate, 11025u);
    EXPECT_EQ(sound.samples.size(), 3u);
    EXPECT_EQ(sound.samples[2], -32768);
}

struct BadFile {
    const char *what;
    std::vector<uint8_t> bytes;
};

// Builds each file from valid chunks and then spoils it in one way, so that the other checks have
// nothing to object to.
std::vector<BadFile> badFiles() {
    std::vector<uint8_t> fmt, data, dataFirst, oddData, longChunk;
    chunk(fmt, "fmt ", formatBody());
    chunk(data, "data", kThreeSamples);
    chunk(dataFirst, "data", kThreeSamples);
    chunk(dataFirst, "fmt ", formatBody());
    oddData = fmt;
    // Three bytes do not divide into blocks of 2; the chunk itself is padded properly.
    chunk(oddData, "data", {1, 2, 3});
    longChunk = fmt;
    // Written by hand because chunk() cannot state a false size: it claims 100 bytes and holds 2.
    // riff() still writes a correct total, which leaves the chunk's own bound to catch it.
    longChunk.insert(longChunk.end(), {'d', 'a', 't', 'a', 100, 0, 0, 0, 1, 2});

    std::vector<uint8_t> both = fmt;
    both.insert(both.end(), data.begin(), data.end());
    std::vector<uint8_t> rifx = riff(both);
    std::memcpy(rifx.data(), "RIFX", 4);
    std::vector<uint8_t> shortFile = riff(both);
    // Cut after the RIFF size was written, so the header still promises 50 bytes while 48 remain.
    shortFile.resize(shortFile.size() - 2);
    std::vector<uint8_t> shortFormat, format = formatBody();
    // 14 bytes stop just before the bits per sample.
    format.resize(14);
    chunk(shortFormat, "fmt ", format);
    chunk(shortFormat, "data", kThreeSamples);

    return {
        {"another byte order", rifx},
        {"the data before the format", riff(dataFirst)},
        {"no data chunk", riff(fmt)},
        {"no format chunk", riff(data)},
        {"a data chunk of half a sample", riff(oddData)},
        {"a chunk longer than the file", riff(longChunk)},
        {"a file cut short", shortFile},
        {"a format chunk cut short", riff(shortFormat)},
        {"nothing at all", {}},
    };
}

// Sound and error are new for each file, so a reason left by one cannot satisfy the check for the
// next. Any reason will do; its wording is not compared.
TEST(WavReader, RefusesMalformedFiles) {
    for (const BadFile &bad : badFiles()) {
        WavSound sound;
        std::string error;
        EXPECT_FALSE(parseWav(bad.bytes, sound, error)) << bad.what;
        EXPECT_FALSE(error.empty()) << bad.what;
    }
}

} // namespace
