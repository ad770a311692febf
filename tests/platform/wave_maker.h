// PCM WAV files made in memory for the sound tests.
#pragma once

#include <string>

inline void PutLe16(std::string &s, int v) {
    s += char(v & 0xFF);
    s += char((v >> 8) & 0xFF);
}
inline void PutLe32(std::string &s, long v) {
    PutLe16(s, int(v & 0xFFFF));
    PutLe16(s, int((v >> 16) & 0xFFFF));
}

// A PCM WAV file of frames whose every channel holds value(frame index).
template <class Value> std::string WaveOf(int rate, int channels, int bits, long frames, Value value) {
    std::string data;
    for (long i = 0; i < frames; ++i)
        for (int c = 0; c < channels; ++c) {
            int v = value(i);
            if (bits == 16) PutLe16(data, v);
            else data += char(128 + v / 256);
        }
    std::string f = "RIFF";
    PutLe32(f, long(36 + data.size()));
    f += "WAVEfmt ";
    PutLe32(f, 16);
    PutLe16(f, 1);
    PutLe16(f, channels);
    PutLe32(f, rate);
    PutLe32(f, long(rate) * channels * bits / 8);
    PutLe16(f, channels * bits / 8);
    PutLe16(f, bits);
    f += "data";
    PutLe32(f, long(data.size()));
    return f + data;
}

// A plain tone of the given length.
inline std::string Wave(int rate, int channels, int bits, int ms) {
    return WaveOf(rate, channels, bits, long(rate) * ms / 1000, [](long i) { return (i / 20) % 2 ? 8000 : -8000; });
}
