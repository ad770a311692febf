// Reading a WAV file into 16-bit mono samples at the host's rate.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace w16::mmsystem {

constexpr int kHostRate = 22050;

// False when the file is not a PCM WAV file this can play.
bool readWaveFile(const std::string &path, std::vector<int16_t> &samples);

} // namespace w16::mmsystem
