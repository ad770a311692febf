// Reading a WAV file into 16-bit mono samples at the host's rate.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace w16::mmsystem {

constexpr int kHostRate = 22050;
// The most a sound may take once decoded (what the sound cache holds): a
// longer one is refused as a broken file is.
constexpr size_t kMaxDecodedBytes = 64u << 20;

// False when the bytes are not a PCM WAV file this can play, or would pass
// kMaxDecodedBytes.
bool decodeWave(const std::vector<unsigned char> &bytes, std::vector<int16_t> &samples);
// False when the file cannot be read or is not a PCM WAV file this can play.
bool readWaveFile(const std::string &path, std::vector<int16_t> &samples);

} // namespace w16::mmsystem
