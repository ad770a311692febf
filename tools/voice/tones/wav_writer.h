// Writes samples as a RIFF/WAVE file: PCM, 16-bit, mono.
#pragma once

#include <string>
#include <vector>

namespace tones {

// Samples lie in -1 .. 1 (anything beyond is clipped). False when the file
// cannot be written.
bool writeWav16(const std::string &path, const std::vector<float> &samples, int sampleRate);

} // namespace tones
