// numbrook_tones SCORE OUTPUT.wav [SAMPLE_RATE]: plays a score into a WAV file.
#include "score.h"
#include "synth.h"
#include "wav_writer.h"

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

// Exits with 2 for a bad command line and 1 when reading or writing fails.
int main(int argc, char **argv) {
    if (argc < 3 || argc > 4) {
        std::fprintf(stderr, "usage: %s SCORE OUTPUT.wav [SAMPLE_RATE]\n", argv[0]);
        return 2;
    }
    // atoi gives 0 for text that is no number, so the range check below refuses that too. The
    // default passes the check, so argv[3] is printed only when it was given.
    int sampleRate = argc == 4 ? std::atoi(argv[3]) : 22050;
    if (sampleRate < 8000 || sampleRate > 192000) {
        std::fprintf(stderr, "%s: unusable sample rate %s\n", argv[0], argv[3]);
        return 2;
    }
    std::ifstream in(argv[1]);
    if (!in) {
        std::fprintf(stderr, "%s: cannot read %s\n", argv[0], argv[1]);
        return 1;
    }
    tones::Score score;
    std::string error;
    if (!tones::readScore(in, score, error)) {
        std::fprintf(stderr, "%s: %s\n", argv[1], error.c_str());
        return 1;
    }
    std::vector<float> samples = tones::render(score, sampleRate);
    // Must come before writing: render leaves the level open, and the writer clips anything beyond
    // -1 .. 1.
    tones::scaleToPeak(samples, score.peakDb);
    if (!tones::writeWav16(argv[2], samples, sampleRate)) {
        std::fprintf(stderr, "%s: cannot write %s\n", argv[0], argv[2]);
        return 1;
    }
    return 0;
}
