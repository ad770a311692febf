/*
 * Writes a fixed header and then the samples, each number with its low byte first whatever the
 * machine's own order. The sizes in the header are worked out beforehand from the sample count, so
 * nothing is patched afterwards.
 */
#include "wav_writer.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <fstream>

namespace tones {
namespace {

void put16(std::ofstream &out, uint16_t value) {
    char bytes[2] = {static_cast<char>(value & 0xff), static_cast<char>(value >> 8)};
    out.write(bytes, 2);
}

void put32(std::ofstream &out, uint32_t value) {
    put16(out, static_cast<uint16_t>(value & 0xffff));
    put16(out, static_cast<uint16_t>(value >> 16));
}

} // namespace

bool writeWav16(const std::string &path, const std::vector<float> &samples, int sampleRate) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    if (!out) return false;
    const uint16_t channels = 1, bits = 16, blockAlign = channels * bits / 8;
    auto dataBytes = static_cast<uint32_t>(samples.size() * blockAlign);
    out.write("RIFF", 4);
    // Counts everything after this field: 100 samples make 200 data bytes and a value of 236, in a
    // file of 244 bytes.
    put32(out, 4 + (8 + 16) + (8 + dataBytes));
    out.write("WAVE", 4);
    out.write("fmt ", 4);
    put32(out, 16);
    put16(out, 1); // PCM
    put16(out, channels);
    put32(out, static_cast<uint32_t>(sampleRate));
    put32(out, static_cast<uint32_t>(sampleRate) * blockAlign);
    put16(out, blockAlign);
    put16(out, bits);
    out.write("data", 4);
    put32(out, dataBytes);
    for (float sample : samples) {
        float clipped = std::clamp(sample, -1.0f, 1.0f);
        // Scaling by 32767 keeps both ends within int16_t: -1 becomes -32767.
        auto value = static_cast<int16_t>(std::lround(clipped * 32767.0f));
        put16(out, static_cast<uint16_t>(value));
    }
    // Closing flushes the buffer, so a write that fails only now still shows in fail().
    out.close();
    return !out.fail();
}

} // namespace tones
