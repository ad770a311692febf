/*
 * Turns score text into instruments and timed notes, line by line. Each line loses its comment, is
 * split at blanks and is sent on by its first word: a definition, notes for a declared part, or a
 * setting. Instruments must therefore precede the parts that use them, and parts their notes.
 * Every part keeps its own position in beats, which gives its notes their start times and is
 * compared with the score's length at the end. The first error stops the reading.
 */
#include "score.h"

#include <cmath>
#include <map>
#include <sstream>

namespace tones {
namespace {

struct Part {
    int instrument = 0;
    double volume = 1;
    double cursor = 0; // beats written so far
};

// The number must fill the whole text: "2" passes, while "2x" leaves a character unread, so eof()
// is false and it is refused. Empty text fails as well.
bool toNumber(const std::string &text, double &value) {
    std::istringstream in(text);
    in >> value;
    return !in.fail() && in.eof();
}

// "a:b" into two numbers.
bool toPair(const std::string &text, double &a, double &b) {
    auto colon = text.find(':');
    return colon != std::string::npos && toNumber(text.substr(0, colon), a) && toNumber(text.substr(colon + 1), b);
}

// A separator at the very end adds no empty piece, but two in a row do: "C4++E4" gives "C4", ""
// and "E4", and noteHertz then refuses the empty name.
std::vector<std::string> splitAt(const std::string &text, char separator) {
    std::vector<std::string> pieces;
    std::string piece;
    std::istringstream in(text);
    while (std::getline(in, piece, separator)) pieces.push_back(piece);
    return pieces;
}

// Writes straight into the caller's Score, which must outlive the reader. The two maps are needed
// only while reading: notes refer to instruments by index, not by name.
class Reader {
public:
    explicit Reader(Score &score) : score_(score) {}

    // Reads one line (comment already removed); false with error_ set on failure.
    bool line(std::istringstream &words) {
        std::string head;
        // Blank lines, and lines that held only a comment, count as read.
        if (!(words >> head)) return true;
        std::vector<std::string> rest;
        for (std::string w; words >> w;) rest.push_back(w);
        if (head == "instrument") return instrument(rest);
        if (head == "part") return part(rest);
        // Part names are looked up before settings, so a part named like a setting takes over that
        // word from then on. count() comes first because parts_[head] alone would create a part
        // for an unknown word.
        if (parts_.count(head)) return notes(parts_[head], rest);
        return setting(head, rest);
    }

    // Checks what can only be checked at the end.
    bool finish() {
        if (score_.notes.empty()) return fail("the score has no notes");
        for (const auto &[name, part] : parts_) {
            // The tolerance absorbs rounding from adding up fractions such as 0.1 beats. Without a
            // stated length the parts may end at different beats.
            if (score_.lengthBeats > 0 && std::abs(part.cursor - score_.lengthBeats) > 1e-6) {
                std::ostringstream why;
                why << "part " << name << " lasts " << part.cursor << " beats, not " << score_.lengthBeats;
                return fail(why.str());
            }
        }
        // render takes the loop period from the length, and a period of 0 would mean no wrapping
        // at all.
        if (score_.loop && score_.lengthBeats <= 0) return fail("a loop needs a length");
        return true;
    }

    const std::string &error() const { return error_; }

private:
    // Returns false so that callers can record the reason and leave in one statement.
    bool fail(const std::string &why) {
        error_ = why;
        return false;
    }

    bool setting(const std::string &key, const std::vector<std::string> &values) {
        double a = 0, b = 0;
        // Each branch tests key and value together, so a known key with a value out of range ends
        // in the same error as an unknown key. The limits protect later arithmetic: tempo and
        // meter are both divisors.
        bool one = values.size() == 1 && toNumber(values[0], a);
        if (key == "tempo" && one && a > 0) score_.tempo = a;
        else if (key == "meter" && one && a >= 1) score_.meter = static_cast<int>(a);
        else if (key == "length" && one && a > 0) score_.lengthBeats = a;
        else if (key == "peak" && one && a <= 0) score_.peakDb = a;
        else if (key == "loop" && values.size() == 1 && (values[0] == "on" || values[0] == "off"))
            score_.loop = values[0] == "on";
        else if (key == "reverb" && values.size() == 2 && toNumber(values[0], a) && toNumber(values[1], b) && a >= 0 &&
                 a <= 1 && b >= 0 && b <= 0.95) {
            score_.reverbMix = a;
            score_.reverbRoom = b;
        } else {
            return fail("cannot read the line \"" + key + " ...\"");
        }
        return true;
    }

    bool instrument(const std::vector<std::string> &words) {
        if (words.empty()) return fail("an instrument needs a name");
        Instrument made;
        made.name = words[0];
        for (size_t i = 1; i < words.size(); ++i) {
            const std::string &key = words[i];
            if (key == "noise") {
                made.noise = true;
                continue;
            }
            // Every setting but "noise" takes the next word as its value, so i moves on twice in a
            // round.
            if (i + 1 >= words.size()) return fail("no value for " + key);
            const std::string &value = words[++i];
            double number = 0, a = 0, b = 0;
            if (key == "partials") {
                for (const auto &piece : splitAt(value, ',')) {
                    if (!toPair(piece, a, b) || a <= 0) return fail("bad partial " + piece);
                    made.partials.push_back({a, b});
                }
            } else if (key == "vibrato" && toPair(value, a, b)) {
                made.vibratoHz = a;
                made.vibratoCents = b;
            } else if (!toNumber(value, number) || number < 0) {
                // From here on number is valid and not negative. Decay and release must also be
                // above 0, since the envelope divides by them.
                return fail("bad value " + value + " for " + key);
            } else if (key == "attack") made.attack = number;
            else if (key == "decay" && number > 0) made.decay = number;
            else if (key == "sustain") made.sustain = number;
            else if (key == "release" && number > 0) made.release = number;
            else if (key == "damping") made.damping = number;
            else if (key == "gate" && number > 0) made.gate = number;
            else return fail("unknown instrument setting " + key);
        }
        // With no partials given, a tone is a plain sine at the note's own frequency.
        if (made.partials.empty() && !made.noise) made.partials.push_back({1, 1});
        // The size before push_back is the new instrument's index. Defining a name again adds a
        // second instrument: parts declared earlier keep the old index, later ones get the new.
        instrumentIndex_[made.name] = static_cast<int>(score_.instruments.size());
        score_.instruments.push_back(made);
        return true;
    }

    bool part(const std::vector<std::string> &words) {
        double volume = 0;
        if (words.size() != 3 || !toNumber(words[2], volume)) return fail("a part is: part NAME INSTRUMENT VOLUME");
        auto found = instrumentIndex_.find(words[1]);
        if (found == instrumentIndex_.end()) return fail("no instrument called " + words[1]);
        // Declaring a part again changes its instrument or volume and puts its cursor back to beat
        // 0. Notes already written stay, so the new ones sound over them.
        parts_[words[0]] = Part{found->second, volume, 0};
        return true;
    }

    // Takes the part by reference, so its next line carries on at the beat where this one stops.
    bool notes(Part &part, const std::vector<std::string> &tokens) {
        for (const auto &token : tokens) {
            if (token == "|") {
                // Bars are counted from beat 0 with the current meter. At 4 beats a bar, a cursor
                // of 8 gives 2 and passes; 7.5 gives 1.875 and fails.
                double bars = part.cursor / score_.meter;
                if (std::abs(bars - std::round(bars)) > 1e-6) return fail("a bar line falls inside a bar");
                continue;
            }
            double beats = 0;
            auto colon = token.find(':');
            if (colon == std::string::npos || !toNumber(token.substr(colon + 1), beats) || beats <= 0)
                return fail("a note is NAME:BEATS, not " + token);
            std::string pitch = token.substr(0, colon);
            // A rest such as "-:2" adds no note and only moves the cursor.
            if (pitch != "-") {
                // The notes of a chord, as in "C4+E4:1", share one Note and so one start and
                // length. The cursor moves on only after the note has taken its start from it.
                Note note{part.instrument, part.volume, part.cursor, beats, {}};
                for (const auto &name : splitAt(pitch, '+')) {
                    double hertz = noteHertz(name);
                    if (hertz <= 0) return fail("no note called " + name);
                    note.hertz.push_back(hertz);
                }
                score_.notes.push_back(note);
            }
            part.cursor += beats;
        }
        return true;
    }

    Score &score_;
    std::map<std::string, int> instrumentIndex_;
    std::map<std::string, Part> parts_;
    std::string error_;
};

// A "#" starts a comment at the start of a line or after a blank; in "F#4" it is a sharp.
std::string withoutComment(const std::string &text) {
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '#' && (i == 0 || text[i - 1] == ' ' || text[i - 1] == '\t')) return text.substr(0, i);
    }
    return text;
}

} // namespace

// Counts semitones from C, then tunes from A4 = 440 Hz in equal temperament. notes() relies on 0
// meaning "no note", as a real pitch is always above 0.
double noteHertz(const std::string &name) {
    static const std::map<char, int> steps{{'C', 0}, {'D', 2}, {'E', 4}, {'F', 5}, {'G', 7}, {'A', 9}, {'B', 11}};
    if (name.size() < 2 || !steps.count(name[0])) return 0;
    int semitone = steps.at(name[0]);
    size_t at = 1;
    // The shift may leave the octave: "Cb4" becomes -1 and comes out as the pitch of B3.
    if (name[at] == '#') ++semitone, ++at;
    else if (name[at] == 'b') --semitone, ++at;
    // Exactly one octave digit must remain. The length is tested first, so "C#" is refused before
    // name[at] is looked at.
    if (at + 1 != name.size() || name[at] < '0' || name[at] > '8') return 0;
    int octave = name[at] - '0';
    // A4 gives 12 * 5 + 9 = 69, hence 440 Hz; Bb3 gives 12 * 4 + 10 = 58, 11 semitones lower,
    // about 233.1 Hz.
    int midi = 12 * (octave + 1) + semitone;
    return 440.0 * std::pow(2.0, (midi - 69) / 12.0);
}

// Fills score as it goes, so after a failure it holds whatever was read before the bad line. Blank
// lines count in the line number; errors found at the end have none.
bool readScore(std::istream &in, Score &score, std::string &error) {
    Reader reader(score);
    std::string text;
    for (int number = 1; std::getline(in, text); ++number) {
        text = withoutComment(text);
        std::istringstream words(text);
        if (!reader.line(words)) {
            error = "line " + std::to_string(number) + ": " + reader.error();
            return false;
        }
    }
    if (!reader.finish()) {
        error = reader.error();
        return false;
    }
    return true;
}

} // namespace tones
