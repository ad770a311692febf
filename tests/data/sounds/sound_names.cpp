#include "sound_names.h"

#include <algorithm>
#include <array>
#include <cstdio>
#include <map>

namespace {

using Numbers = std::vector<std::array<int, 2>>;

Numbers span(int first, int last) {
    Numbers numbers;
    for (int n = first; n <= last; ++n) numbers.push_back({n, 0});
    return numbers;
}

Numbers joined(std::initializer_list<Numbers> parts) {
    Numbers all;
    for (const Numbers &part : parts) all.insert(all.end(), part.begin(), part.end());
    return all;
}

// Every ordered pair of numbers from 1 to 9: the facts of Learn the Facts.
Numbers pairsOneToNine() {
    Numbers pairs;
    for (int x = 1; x <= 9; ++x)
        for (int y = 1; y <= 9; ++y) pairs.push_back({x, y});
    return pairs;
}

// Every product x·y for x and y from 1 to 9, each once.
Numbers products() {
    Numbers all;
    for (auto [x, y] : pairsOneToNine()) {
        const int product = x * y;
        if (std::none_of(all.begin(), all.end(), [&](auto n) { return n[0] == product; })) all.push_back({product, 0});
    }
    return all;
}

// The 22 fractions of the Fractions game: numerator, denominator.
const Numbers kFractions{{1, 2}, {1, 3}, {2, 3}, {1, 4}, {2, 4}, {3, 4}, {1, 5}, {2, 5}, {3, 5}, {4, 5}, {1, 6},
                         {2, 6}, {3, 6}, {4, 6}, {5, 6}, {1, 8}, {2, 8}, {3, 8}, {4, 8}, {5, 8}, {6, 8}, {7, 8}};

struct Pattern {
    const char *format; // with one or two numbers
    Numbers numbers;
    const char *voice;
};

// The one table of names: each pattern with the numbers the program puts in it.
std::vector<Pattern> patterns() {
    return {
        // Number Match prompts: the ids of the texts shown.
        {"NB%d.WAV", {{21101, 0}, {21103, 0}}, "yellow"},
        {"NB%d.WAV", {{21204, 0}, {21205, 0}}, "blue"},
        // Odd 'n Even: the question, the demonstration, 21310 + n and 21320 + n.
        {"NB%d.WAV", joined({{{21301, 0}, {21302, 0}}, span(21311, 21319), span(21321, 21329)}), "red"},
        // Dot counting, 2501 + i + 100 per mascot; bead counting 2601 + k up to
        // 9 + 9 and 2701 + k.
        {"%d.WAV", span(2501, 2509), "red"},
        {"%d.WAV", span(2601, 2618), "green"},
        {"%d.WAV", span(2701, 2709), "yellow"},
        {"%d.WAV", span(2801, 2809), "blue"},
        // Learn the Facts: each problem by its pair; the times table and the
        // count of bars of the demonstrations.
        {"a%d%d.WAV", pairsOneToNine(), "yellow"},
        {"s%d%d.WAV", pairsOneToNine(), "red"},
        {"m%d%d.WAV", pairsOneToNine(), "blue"},
        {"d%d%d.WAV", pairsOneToNine(), "green"},
        {"ma%02d.wav", products(), "blue"},
        {"250%d.wav", span(1, 9), "red"},
        // Fractions: the question and the explanation.
        {"q%02d%02d.WAV", kFractions, "green"},
        {"a%02d%02d.WAV", kFractions, "green"},
        // Praise: the mascot's prefix, then the praise number.
        {"RED9%d.WAV", span(0, 8), "red"},
        {"GRN9%d.WAV", span(0, 8), "green"},
        {"YEL9%d.WAV", span(0, 8), "yellow"},
        {"BLU9%d.WAV", span(0, 8), "blue"},
    };
}

} // namespace

std::vector<SoundName> everySoundName() {
    std::map<std::string, SoundName> names;
    for (const Pattern &pattern : patterns()) {
        for (auto [a, b] : pattern.numbers) {
            char file[32];
            std::snprintf(file, sizeof file, pattern.format, a, b);
            names.emplace(file, SoundName{file, SoundKind::Speech, pattern.voice});
        }
    }
    names.emplace("theme.wav", SoundName{"theme.wav", SoundKind::Theme, ""});
    for (const char *effect : {"Right.wav", "Wrong.wav"})
        names.emplace(effect, SoundName{effect, SoundKind::Effect, ""});
    std::vector<SoundName> sorted;
    for (auto &[file, name] : names) sorted.push_back(name);
    return sorted;
}
