// A strict reader of RIFF/WAVE files for the checks on the sound folder: it
// walks the chunks (any order, unknown ones skipped) rather than trusting
// fixed offsets.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

struct WavSound {
    uint16_t formatTag = 0; // 1: PCM
    uint16_t channels = 0;
    uint32_t sampleRate = 0;
    uint32_t byteRate = 0;
    uint16_t blockAlign = 0;
    uint16_t bitsPerSample = 0;
    std::vector<int16_t> samples; // only for 16-bit PCM

    double seconds() const {
        return sampleRate && channels ? static_cast<double>(samples.size()) / channels / sampleRate : 0;
    }
};

// Reads a whole file's bytes; false when it cannot be read.
bool readFileBytes(const std::string &path, std::vector<uint8_t> &bytes);

// Parses the bytes of a WAV file. False, with the reason in error, when the
// file is not a well-formed RIFF/WAVE file with a format and a data chunk.
bool parseWav(const std::vector<uint8_t> &bytes, WavSound &sound, std::string &error);
