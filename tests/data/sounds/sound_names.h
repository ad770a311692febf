// Every name of a sound file that the program can form, from its name
// patterns and the ranges of the numbers it puts into them.
#pragma once

#include <string>
#include <vector>

enum class SoundKind { Speech, Effect, Theme };

struct SoundName {
    std::string file;
    SoundKind kind;
    std::string voice; // the mascot whose voice speaks it: red, green, yellow, blue
};

// Sorted by name, each once.
std::vector<SoundName> everySoundName();
