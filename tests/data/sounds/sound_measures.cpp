/*
 * Turns 16-bit samples into levels in dB relative to 32768, lengths of quiet in seconds and a
 * pitch in Hz. Levels are worked out on linear amplitudes and turned into dB last, with -200
 * standing for digital silence. The active level and the pitch cut the sound into frames sized
 * from the sample rate, so a sound shorter than one frame yields -200 or 0.
 */
#include "sound_measures.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace {

double toDb(double amplitude) { return amplitude > 0 ? 20 * std::log10(amplitude / 32768.0) : -200; }

double threshold(double thresholdDb) { return 32768.0 * std::pow(10.0, thresholdDb / 20); }

double frameRms(const std::vector<int16_t> &samples, size_t start, size_t length) {
    double sum = 0;
    for (size_t i = start; i < start + length; ++i) sum += double(samples[i]) * samples[i];
    return std::sqrt(sum / length);
}

} // namespace

double peakDb(const std::vector<int16_t> &samples) {
    int loudest = 0;
    for (int16_t s : samples) loudest = std::max(loudest, std::abs(int(s)));
    return toDb(loudest);
}

double activeRmsDb(const std::vector<int16_t> &samples, int sampleRate) {
    const size_t frame = sampleRate / 50;
    std::vector<double> rms;
    // At 22050 Hz a frame is 441 samples; a shorter rest at the end is left out.
    for (size_t at = 0; at + frame <= samples.size(); at += frame) rms.push_back(frameRms(samples, at, frame));
    if (rms.empty()) return -200;
    // 30 dB down is a factor of about 0.0316: a loudest frame of 10000 puts the floor near 316.
    // That frame passes its own floor, so count is at least 1 below.
    double floor = *std::max_element(rms.begin(), rms.end()) * std::pow(10.0, -30.0 / 20);
    double sum = 0;
    size_t count = 0;
    for (double r : rms) {
        if (r >= floor) sum += r * r, ++count;
    }
    return toDb(std::sqrt(sum / count));
}

double quietAtStartSeconds(const std::vector<int16_t> &samples, int sampleRate, double thresholdDb) {
    double limit = threshold(thresholdDb);
    size_t n = 0;
    while (n < samples.size() && std::abs(samples[n]) <= limit) ++n;
    return double(n) / sampleRate;
}

double quietAtEndSeconds(const std::vector<int16_t> &samples, int sampleRate, double thresholdDb) {
    std::vector<int16_t> reversed(samples.rbegin(), samples.rend());
    return quietAtStartSeconds(reversed, sampleRate, thresholdDb);
}

double medianPitchHz(const std::vector<int16_t> &samples, int sampleRate) {
    const size_t frame = sampleRate / 25, hop = sampleRate / 50;
    const size_t shortestLag = sampleRate / 500, longestLag = sampleRate / 70;
    std::vector<double> pitches;
    double loudest = 0;
    for (size_t at = 0; at + frame <= samples.size(); at += hop)
        loudest = std::max(loudest, frameRms(samples, at, frame));
    // Each frame is compared with itself up to longestLag later, so that many more samples must
    // follow it: 882 + 315 at 22050 Hz.
    for (size_t at = 0; at + frame + longestLag <= samples.size(); at += hop) {
        double energy = 0;
        for (size_t i = at; i < at + frame; ++i) energy += double(samples[i]) * samples[i];
        if (std::sqrt(energy / frame) < loudest / 10) continue; // quiet: no pitch to find
        double best = 0;
        size_t bestLag = 0;
        for (size_t lag = shortestLag; lag <= longestLag; ++lag) {
            double sum = 0;
            for (size_t i = at; i < at + frame; ++i) sum += double(samples[i]) * samples[i + lag];
            if (sum > best) best = sum, bestLag = lag;
        }
        // Requiring a strong match drops noise, and all-zero frames too, since 0 > 0 fails;
        // bestLag is therefore set here. A lag of 100 at 22050 Hz gives 220.5 Hz.
        if (best > 0.6 * energy) pitches.push_back(double(sampleRate) / bestLag);
    }
    if (pitches.empty()) return 0;
    std::nth_element(pitches.begin(), pitches.begin() + pitches.size() / 2, pitches.end());
    return pitches[pitches.size() / 2];
}
