#include "synth.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>

namespace tones {
namespace {

constexpr double kTwoPi = 6.283185307179586;
// After this many time constants a sound has fallen below -78 dB.
constexpr double kTimeConstantsToSilence = 9;
constexpr double kShortestAttack = 0.001; // shorter onsets click

// Where a sample lands: wrapped round the period of a loop, or as it is.
struct Timeline {
    std::vector<double> &samples;
    size_t period; // 0: no wrapping; samples grows as needed

    void add(size_t at, double value) {
        if (period) {
            samples[at % period] += value;
            return;
        }
        if (at >= samples.size()) samples.resize(at + 1, 0.0);
        samples[at] += value;
    }
};

// Where a note sounds: held for its gated length, then dying away.
struct Span {
    double held;  // seconds
    size_t start; // first sample
    size_t count; // samples up to silence
};

Span spanOf(const Note &note, const Instrument &instrument, double secondsPerBeat, int sampleRate) {
    double held = note.beats * secondsPerBeat * instrument.gate;
    return {held, static_cast<size_t>(std::lround(note.startBeat * secondsPerBeat * sampleRate)),
            static_cast<size_t>((held + instrument.release * kTimeConstantsToSilence) * sampleRate)};
}

// The level of a note at time t (s) after its start, for one partial.
double envelope(const Instrument &instrument, double decay, double held, double t) {
    double attack = std::max(instrument.attack, kShortestAttack);
    auto before = [&](double at) {
        if (at < attack) return at / attack;
        return instrument.sustain + (1 - instrument.sustain) * std::exp(-(at - attack) / decay);
    };
    if (t < held) return before(t);
    return before(held) * std::exp(-(t - held) / instrument.release);
}

void addTone(const Note &note, const Instrument &instrument, double secondsPerBeat, int sampleRate, Timeline &out) {
    auto [held, start, count] = spanOf(note, instrument, secondsPerBeat, sampleRate);
    double nyquist = sampleRate / 2.0;
    for (double hertz : note.hertz) {
        for (const Partial &partial : instrument.partials) {
            double frequency = hertz * partial.ratio;
            if (frequency >= 0.9 * nyquist) continue;
            double decay = instrument.decay / std::pow(partial.ratio, instrument.damping);
            double phase = 0;
            for (size_t n = 0; n < count; ++n) {
                double t = static_cast<double>(n) / sampleRate;
                double level = envelope(instrument, decay, held, t);
                out.add(start + n, note.volume * partial.level * level * std::sin(phase));
                double bend = instrument.vibratoCents / 1200.0 * std::sin(kTwoPi * instrument.vibratoHz * t);
                phase += kTwoPi * frequency * std::exp2(bend) / sampleRate;
            }
        }
    }
}

// Bright noise (white noise, differenced) under the note's envelope.
void addNoise(const Note &note, const Instrument &instrument, double secondsPerBeat, int sampleRate, Timeline &out) {
    auto [held, start, count] = spanOf(note, instrument, secondsPerBeat, sampleRate);
    // Seeded by the note's place, so every build gives the same file.
    uint32_t state = static_cast<uint32_t>(start) * 2654435761u + 1u;
    double previous = 0;
    for (size_t n = 0; n < count; ++n) {
        state ^= state << 13;
        state ^= state >> 17;
        state ^= state << 5;
        double white = state / 2147483648.0 - 1.0;
        double t = static_cast<double>(n) / sampleRate;
        double level = envelope(instrument, instrument.decay, held, t);
        out.add(start + n, note.volume * level * 0.5 * (white - previous));
        previous = white;
    }
}

// A small room: four damped feedback echoes in parallel, then two all-pass
// diffusers. Stateful, fed one sample at a time.
class Room {
public:
    Room(double feedback, int sampleRate) : feedback_(feedback) {
        const std::array<int, 4> combs{557, 593, 641, 677}; // samples at 22050 Hz
        const std::array<int, 2> allpasses{225, 341};
        double scale = sampleRate / 22050.0;
        for (int length : combs) combs_.push_back(Delay(length * scale));
        for (int length : allpasses) allpasses_.push_back(Delay(length * scale));
    }

    double next(double in) {
        double wet = 0;
        for (Delay &comb : combs_) {
            double echoed = comb.read();
            comb.damped = echoed * (1 - kDamping) + comb.damped * kDamping;
            comb.write(in + comb.damped * feedback_);
            wet += echoed;
        }
        wet /= static_cast<double>(combs_.size());
        for (Delay &allpass : allpasses_) {
            double delayed = allpass.read();
            allpass.write(wet + delayed * 0.5);
            wet = delayed - wet;
        }
        return wet;
    }

    // Seconds until an echo has died away (-60 dB).
    static double tailSeconds(double feedback) {
        if (feedback <= 0) return 0;
        return 0.031 * 3.0 / -std::log10(feedback) + 0.03;
    }

private:
    static constexpr double kDamping = 0.3; // softens the echoes' highs

    struct Delay {
        explicit Delay(double length) : line(std::max<size_t>(1, static_cast<size_t>(length)), 0.0) {}
        double read() const { return line[at]; }
        void write(double value) {
            line[at] = value;
            at = (at + 1) % line.size();
        }
        std::vector<double> line;
        size_t at = 0;
        double damped = 0;
    };

    double feedback_;
    std::vector<Delay> combs_;
    std::vector<Delay> allpasses_;
};

std::vector<double> withRoom(const std::vector<double> &dry, const Score &score, int sampleRate, bool loop) {
    Room room(score.reverbRoom, sampleRate);
    std::vector<double> out(dry.size());
    // A loop is fed through the room twice and the second time kept: its
    // echoes then carry over from the end into the start, as in the
    // endless repetition the file will be played in.
    if (loop) {
        for (double sample : dry) room.next(sample);
    }
    for (size_t n = 0; n < dry.size(); ++n) {
        out[n] = dry[n] + score.reverbMix * room.next(dry[n]);
    }
    return out;
}

// Cuts what follows the last sample above -60 dB of the loudest, fading the
// cut over a few milliseconds; what is left out cannot be heard.
void trimTail(std::vector<double> &samples, int sampleRate) {
    double loudest = 0;
    for (double sample : samples) loudest = std::max(loudest, std::abs(sample));
    double floor = loudest * 1e-3;
    size_t end = samples.size();
    while (end > 0 && std::abs(samples[end - 1]) < floor) --end;
    auto fade = std::min(end, static_cast<size_t>(0.005 * sampleRate));
    for (size_t n = 0; n < fade; ++n) {
        samples[end - fade + n] *= static_cast<double>(fade - n) / fade;
    }
    samples.resize(end);
}

} // namespace

std::vector<float> render(const Score &score, int sampleRate) {
    double secondsPerBeat = score.secondsPerBeat();
    std::vector<double> dry;
    size_t period = 0;
    if (score.loop) {
        period = static_cast<size_t>(std::lround(score.lengthBeats * secondsPerBeat * sampleRate));
        dry.assign(period, 0.0);
    }
    Timeline timeline{dry, period};
    for (const Note &note : score.notes) {
        const Instrument &instrument = score.instruments[note.instrument];
        if (instrument.noise) addNoise(note, instrument, secondsPerBeat, sampleRate, timeline);
        else addTone(note, instrument, secondsPerBeat, sampleRate, timeline);
    }
    if (!score.loop && score.reverbMix > 0) {
        dry.resize(dry.size() + static_cast<size_t>(Room::tailSeconds(score.reverbRoom) * sampleRate), 0.0);
    }
    std::vector<double> mixed = score.reverbMix > 0 ? withRoom(dry, score, sampleRate, score.loop) : dry;
    if (!score.loop) trimTail(mixed, sampleRate);
    return std::vector<float>(mixed.begin(), mixed.end());
}

void scaleToPeak(std::vector<float> &samples, double peakDb) {
    float loudest = 0;
    for (float sample : samples) loudest = std::max(loudest, std::abs(sample));
    if (loudest <= 0) return;
    auto gain = static_cast<float>(std::pow(10.0, peakDb / 20.0) / loudest);
    for (float &sample : samples) sample *= gain;
}

} // namespace tones
