/*
 * Loads a file whole into memory, then walks its RIFF chunks and fills a WavSound from the format
 * and data chunks. The byte helpers do no bounds checks of their own, so parseWav compares sizes
 * with the buffer or the RIFF end before it calls them. The first broken rule ends the walk with a
 * reason in error, and fields already stored in sound stay as they are.
 */
#include "wav_reader.h"

#include <algorithm>
#include <bit>
#include <cstring>
#include <fstream>

namespace {

uint32_t le16(const std::vector<uint8_t> &b, size_t at) { return b[at] | (b[at + 1] << 8); }

// le16 returns an unsigned value, so shifting the upper half by 16 cannot run into a sign bit.
// Bytes 22 56 00 00 (hex) give 22050.
uint32_t le32(const std::vector<uint8_t> &b, size_t at) { return le16(b, at) | (le16(b, at + 2) << 16); }

bool tagIs(const std::vector<uint8_t> &b, size_t at, const char *tag) {
    return std::equal(tag, tag + 4, b.begin() + static_cast<std::ptrdiff_t>(at));
}

bool fail(std::string &error, const std::string &why) {
    error = why;
    return false;
}

} // namespace

bool readFileBytes(const std::string &path, std::vector<uint8_t> &bytes) {
    std::ifstream in(path, std::ios::binary | std::ios::ate);
    if (!in) return false;
    // The file was opened at its end, so the position is its size; the seek back must come before
    // the read.
    bytes.resize(static_cast<size_t>(in.tellg()));
    in.seekg(0);
    in.read(reinterpret_cast<char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    return static_cast<bool>(in);
}

bool parseWav(const std::vector<uint8_t> &bytes, WavSound &sound, std::string &error) {
    if (bytes.size() < 12 || !tagIs(bytes, 0, "RIFF") || !tagIs(bytes, 8, "WAVE"))
        return fail(error, "not a RIFF/WAVE file");
    // The size field leaves out the first 8 bytes. The sum is 64-bit so that a huge field cannot
    // wrap round to a small end. Bytes after riffEnd are ignored.
    uint64_t riffEnd = 8ull + le32(bytes, 4);
    if (riffEnd > bytes.size()) return fail(error, "the RIFF size runs past the end of the file");
    bool haveFormat = false, haveData = false;
    size_t at = 12;
    while (at + 8 <= riffEnd) {
        uint32_t size = le32(bytes, at + 4);
        size_t body = at + 8;
        if (body + size > riffEnd) return fail(error, "a chunk runs past the end of the file");
        if (tagIs(bytes, at, "fmt ")) {
            if (size < 16) return fail(error, "the format chunk is too short");
            sound.formatTag = static_cast<uint16_t>(le16(bytes, body));
            sound.channels = static_cast<uint16_t>(le16(bytes, body + 2));
            sound.sampleRate = le32(bytes, body + 4);
            sound.byteRate = le32(bytes, body + 8);
            sound.blockAlign = static_cast<uint16_t>(le16(bytes, body + 12));
            sound.bitsPerSample = static_cast<uint16_t>(le16(bytes, body + 14));
            haveFormat = true;
        } else if (tagIs(bytes, at, "data")) {
            // The frame size and sample format needed to read the data come from the format chunk.
            if (!haveFormat) return fail(error, "the data chunk comes before the format chunk");
            if (haveData) return fail(error, "more than one data chunk");
            if (sound.blockAlign == 0 || size % sound.blockAlign != 0)
                return fail(error, "the data is not a whole number of sample frames");
            // Other formats are still accepted, but their samples are not decoded.
            if (sound.formatTag == 1 && sound.bitsPerSample == 16) {
                sound.samples.resize(size / 2);
                if constexpr (std::endian::native == std::endian::little) {
                    std::memcpy(sound.samples.data(), bytes.data() + body, size);
                } else {
                    for (size_t i = 0; i < sound.samples.size(); ++i)
                        sound.samples[i] = static_cast<int16_t>(le16(bytes, body + 2 * i));
                }
            }
            haveData = true;
        }
        at = body + size + (size & 1); // chunks are padded to an even length
    }
    // The walk stops with fewer than 8 bytes left. Exactly none is the normal end; one past it
    // means the last chunk was odd and the RIFF size did not count its pad byte. Anything else is
    // refused.
    if (at != riffEnd && at != riffEnd + 1) return fail(error, "a truncated chunk header");
    if (!haveFormat) return fail(error, "no format chunk");
    if (!haveData) return fail(error, "no data chunk");
    return true;
}
