#include "mmsystem/wave_file.h"

#include <cstring>
#include <fstream>
#include <iterator>

namespace w16::mmsystem {
namespace {

uint32_t le32(const unsigned char *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char *p) { return uint16_t(p[0] | (p[1] << 8)); }

} // namespace

bool readWaveFile(const std::string &path, std::vector<int16_t> &samples) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::vector<unsigned char> bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    if (bytes.size() < 12 || std::memcmp(bytes.data(), "RIFF", 4) != 0 || std::memcmp(bytes.data() + 8, "WAVE", 4) != 0)
        return false;
    int channels = 0, rate = 0, bits = 0;
    const unsigned char *data = nullptr;
    size_t dataSize = 0;
    for (size_t pos = 12; pos + 8 <= bytes.size();) {
        const unsigned char *chunk = bytes.data() + pos;
        size_t size = le32(chunk + 4);
        size_t avail = bytes.size() - pos - 8;
        if (std::memcmp(chunk, "fmt ", 4) == 0 && size >= 16 && size <= avail) {
            if (le16(chunk + 8) != 1) return false; // PCM only
            channels = le16(chunk + 10);
            rate = static_cast<int>(le32(chunk + 12));
            bits = le16(chunk + 22);
        } else if (std::memcmp(chunk, "data", 4) == 0) {
            data = chunk + 8;
            dataSize = size < avail ? size : avail; // a cut-short file plays what it has
        }
        if (size > avail) break;
        pos += 8 + size + (size & 1);
    }
    if (!data || channels < 1 || channels > 8 || rate < 1000 || rate > 192000 || (bits != 8 && bits != 16))
        return false;
    size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    size_t frames = dataSize / frameBytes;
    // mixed to mono, then to the host's rate by taking the nearest frame
    size_t outFrames = static_cast<size_t>(static_cast<double>(frames) * kHostRate / rate);
    samples.assign(outFrames, 0);
    for (size_t i = 0; i < outFrames; ++i) {
        size_t f = static_cast<size_t>(static_cast<double>(i) * rate / kHostRate);
        if (f >= frames) f = frames - 1;
        const unsigned char *p = data + f * frameBytes;
        long sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += bits == 16 ? static_cast<int16_t>(le16(p + 2 * c)) : (static_cast<int>(p[c]) - 128) * 256;
        samples[i] = static_cast<int16_t>(sum / channels);
    }
    return true;
}

} // namespace w16::mmsystem
