#include "mmsystem/wave_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <bit>
#include <cstring>

namespace w16::mmsystem {
namespace {

uint32_t le32(const unsigned char *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | (uint32_t(p[3]) << 24); }
uint16_t le16(const unsigned char *p) { return uint16_t(p[0] | (p[1] << 8)); }

// The whole file in one read (more only if the system hands it over in parts).
bool readAll(const std::string &path, std::vector<unsigned char> &bytes) {
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    struct stat st;
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    if (ok) {
        bytes.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < bytes.size()) {
            ssize_t n = ::read(fd, bytes.data() + got, bytes.size() - got);
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        bytes.resize(got); // a file cut short while reading: what it had
    }
    ::close(fd);
    return ok;
}

} // namespace

bool decodeWave(const std::vector<unsigned char> &bytes, std::vector<int16_t> &samples) {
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
    const size_t frameBytes = static_cast<size_t>(channels) * (bits / 8);
    const size_t frames = dataSize / frameBytes;
    const uint64_t step = static_cast<uint64_t>(rate);
    // in 64 bits: size_t is 32 in WebAssembly, where frames * kHostRate
    // passes 2^32 after 8.8 s
    samples.assign(static_cast<size_t>(uint64_t{frames} * kHostRate / step), 0);
    if (channels == 1 && bits == 16 && rate == kHostRate && std::endian::native == std::endian::little) {
        if (frames) std::memcpy(samples.data(), data, frames * sizeof(int16_t)); // as the host takes it
        return true;
    }
    // mixed to mono, then to the host's rate by taking the nearest frame
    // below: output sample i takes frame i * rate / kHostRate
    size_t f = 0;
    uint64_t rest = 0; // (i * rate) % kHostRate
    for (int16_t &out : samples) {
        const unsigned char *p = data + (f < frames ? f : frames - 1) * frameBytes;
        long sum = 0;
        for (int c = 0; c < channels; ++c)
            sum += bits == 16 ? static_cast<int16_t>(le16(p + 2 * c)) : (static_cast<int>(p[c]) - 128) * 256;
        out = static_cast<int16_t>(sum / channels);
        rest += step;
        f += rest / kHostRate;
        rest %= kHostRate;
    }
    return true;
}

bool readWaveFile(const std::string &path, std::vector<int16_t> &samples) {
    std::vector<unsigned char> bytes;
    return readAll(path, bytes) && decodeWave(bytes, samples);
}

} // namespace w16::mmsystem
