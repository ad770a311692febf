// A score for the tone synthesiser: instruments, the parts that play them and
// their notes, read from the small text format documented in
// assets/voice/theme.score.
#pragma once

#include <istream>
#include <string>
#include <vector>

namespace tones {

struct Partial {
    double ratio = 1; // frequency as a multiple of the note's
    double level = 1;
};

struct Instrument {
    std::string name;
    std::vector<Partial> partials;
    bool noise = false;    // white noise instead of partials (a shaker)
    double attack = 0.005; // seconds to full level
    double decay = 0.5;    // time constant (s) of the fall toward sustain
    double sustain = 0;    // level held while the note lasts
    double release = 0.08; // time constant (s) after the note ends
    double damping = 0;    // partial k decays ratio^damping times faster
    double vibratoHz = 0;
    double vibratoCents = 0;
    double gate = 0.9; // part of the written length the note is held
};

struct Note {
    int instrument = 0;
    double volume = 1;
    double startBeat = 0;
    double beats = 1;
    std::vector<double> hertz; // several for a chord
};

struct Score {
    double tempo = 120;      // beats a minute
    int meter = 4;           // beats a bar, checked at every "|"
    double lengthBeats = 0;  // loop period; 0: until the last note has died away
    bool loop = false;       // what rings past the end sounds again at the start
    double peakDb = -3;      // level of the loudest sample
    double reverbMix = 0;    // 0 dry .. 1
    double reverbRoom = 0.7; // feedback of the room's echoes, 0 .. 0.95
    std::vector<Instrument> instruments;
    std::vector<Note> notes;

    double secondsPerBeat() const { return 60.0 / tempo; }
};

// Reads a score; on failure returns false and says why (with the line number).
bool readScore(std::istream &in, Score &score, std::string &error);

// The frequency of a note name such as "A4", "F#5" or "Bb3"; 0 when it is no note.
double noteHertz(const std::string &name);

} // namespace tones
