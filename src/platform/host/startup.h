// Starting the platform, for the Linux entry and for tests.
#pragma once

#include <string>

namespace w16 {

struct StartOptions {
    bool headless = false;
    std::string script;     // headless: a file, "-", or empty for none
    std::string trace;      // empty: no trace
    std::string windowsDir; // the user's data folder
    std::string printDir;
    std::string fontFace;
    bool fullscreen = false;
    bool noSound = false; // as on a machine without sound hardware
    bool seedGiven = false;
    unsigned seed = 0; // with seedGiven: the seed of the program's random numbers
};

// Makes a folder of the machine and the folders above it that are missing;
// false (errno says why) when one cannot be made.
bool makeFolders(const std::string &path);

// The user's home folder: HOME, else the user database's; empty when neither has one.
std::string homeFolder();
// Where the students' file is kept by default: $XDG_DATA_HOME/numbrook (an
// absolute one), else ~/.local/share/numbrook; empty without a home folder.
std::string defaultWindowsFolder();

// The headless script's commands as --help lists them, one a line.
std::string headlessScriptCommands();

// Opens the host and the trace; false with a message on failure.
bool startPlatform(const StartOptions &options, std::string &error);

} // namespace w16
