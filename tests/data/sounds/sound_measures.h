// Measures of a sound's samples (16-bit, mono) that the checks on the sound
// folder rely on: levels, silence at the ends, pitch.
#pragma once

#include <cstdint>
#include <vector>

// Level of the loudest sample, dBFS.
double peakDb(const std::vector<int16_t> &samples);

// RMS level, dBFS, of the 20 ms stretches no more than 30 dB below the
// loudest one: the loudness while something sounds, pauses left out.
double activeRmsDb(const std::vector<int16_t> &samples, int sampleRate);

// Seconds from the start (or back from the end) to the first sample above thresholdDb.
double quietAtStartSeconds(const std::vector<int16_t> &samples, int sampleRate, double thresholdDb);
double quietAtEndSeconds(const std::vector<int16_t> &samples, int sampleRate, double thresholdDb);

// Median pitch in Hz of the voiced 40 ms stretches (autocorrelation between
// 70 and 500 Hz); 0 when nothing is voiced.
double medianPitchHz(const std::vector<int16_t> &samples, int sampleRate);
