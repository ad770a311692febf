// The decoded sounds of a run: each WAV file is read and decoded once, and
// kept while the sounds kept stay within a bound, the least recently used
// given up first. A file changed on disk (its size or time) is read again.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "mmsystem/wave_file.h"

namespace w16::mmsystem {

using Samples = std::shared_ptr<const std::vector<int16_t>>;

constexpr size_t kSoundCacheBytes = kMaxDecodedBytes;

// The samples of a WAV file at the host's rate; null when it cannot be played.
Samples decodedSound(const std::string &path);
// The bound on the bytes of samples kept; what is over it is given up.
void setSoundCacheLimit(size_t bytes);
size_t soundCacheBytes();

} // namespace w16::mmsystem
