// Plays a score into samples: additive tones with envelopes, a small room.
#pragma once

#include "score.h"

#include <vector>

namespace tones {

// The score played at sampleRate, unscaled. A looping score gives exactly
// one period, in which whatever rings past the end (notes and echoes alike)
// sounds again at the start, so the end runs on into the start without a seam.
std::vector<float> render(const Score &score, int sampleRate);

// Scales samples so that the loudest one lies at peakDb (dBFS).
void scaleToPeak(std::vector<float> &samples, double peakDb);

} // namespace tones
