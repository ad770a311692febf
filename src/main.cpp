// The Linux entry: reads the host options, picks the host and the folders,
// holds the single-instance lock, then runs the program's own entry.
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>

#include "host/instance_lock.h"
#include "host/startup.h"
#include "print/classprt.h"
#include "records/classimport.h"
#include "records/histcsv.h"
#include "records/histfile.h"
#include "records/scorecsv.h"
#include "resources/resources.h"
#include "shell/nbk.h"

namespace {

// The options named here are parsed by hand in main, so a new one has to be added in both places.
// For --help, main prints the headless script commands after this text.
const char kUsage[] =
    "Usage: numbrook [OPTION]...\n"
    "A maths flash-card program for young children.\n"
    "\n"
    "  --fullscreen          start in full screen (F11 switches)\n"
    "  --font FACE           draw the program's text in FACE\n"
    "  --no-sound            run as on a machine without sound hardware\n"
    "  --data-dir DIR        the program's pictures and sounds (default: the installed data)\n"
    "  --windows-dir DIR     where the students' file is kept\n"
    "                        (default: $XDG_DATA_HOME/numbrook)\n"
    "  --print-dir DIR       print to PDF files in DIR instead of the printer\n"
    "  --headless            run without a window, on a virtual clock\n"
    "  --script FILE         headless input, one command a line ('-' for standard input)\n"
    "  --trace FILE          write observable events to FILE\n"
    "  --seed N              seed the random numbers with N (default: from the clock),\n"
    "                        so that a headless run replays exactly\n"
    "  --export-scores FILE  write the class's scores to FILE as comma-separated\n"
    "                        values and exit, with no window\n"
    "  --class-report FILE   write the printed class report to FILE as PDF and exit,\n"
    "                        with no window\n"
    "  --export-history FILE write every game of the history to FILE as\n"
    "                        comma-separated values and exit, with no window\n"
    "  --import-class FILE   add the children of the class list FILE (CSV or text, one\n"
    "                        child a line) to the students' file and exit, with no window\n"
    "  --help                show this help and exit\n"
    "  --version             show the version and exit\n";

// Gives back exit code 2, so that main can print the message and leave in one return statement.
int usageError(const std::string &message) {
    std::fprintf(stderr, "numbrook: %s\nTry 'numbrook --help' for more information.\n", message.c_str());
    return 2;
}

// The installed data beside the program (bin/../share/numbrook), found from
// the program's own location so that any prefix works; else the build's.
std::string defaultDataDir() {
    char exe[4096];
    // readlink adds no terminating zero, so the string below is built from the returned length.
    ssize_t n = ::readlink("/proc/self/exe", exe, sizeof exe - 1);
    if (n > 0) {
        std::string dir(exe, static_cast<size_t>(n));
        // Cutting after the last slash keeps the slash: "/usr/bin/numbrook" becomes "/usr/bin/",
        // and the relative data folder is added to that.
        dir = dir.substr(0, dir.rfind('/') + 1) + NUMBROOK_INSTALLED_DATA_DIR;
        struct stat st;
        // The folder counts only if it holds an NbkPak directory. A program started from somewhere
        // without installed data beside it falls through to the build's folder.
        if (::stat((dir + "/NbkPak").c_str(), &st) == 0 && S_ISDIR(st.st_mode)) return dir;
    }
    return NUMBROOK_DEFAULT_DATA_DIR;
}

// A seed: decimal digits only, up to 32 bits.
bool parseSeed(const std::string &text, unsigned &seed) {
    // Checking the text first means stoull cannot throw: ten digits always fit in 64 bits. Signs
    // and spaces are refused, and so are leading zeros that take the text past ten digits.
    if (text.empty() || text.size() > 10 || text.find_first_not_of("0123456789") != std::string::npos) return false;
    unsigned long long n = std::stoull(text);
    // Ten digits can still exceed 32 bits: 4294967295 passes, 4294967296 is refused.
    if (n > 0xFFFFFFFFull) return false;
    seed = static_cast<unsigned>(n);
    return true;
}

// Paths given relative to where the program was started.
std::string absolute(const std::string &path) {
    // An empty path means the option was not given and "-" means standard input, so both must stay
    // as they are.
    if (path.empty() || path == "-" || path[0] == '/') return path;
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd)) return path;
    return std::string(cwd) + "/" + path;
}

// The program's resources and a platform without a window, for the teacher's
// commands; false, said, when the platform cannot start.
bool startQuietly(const w16::StartOptions &options) {
    // The resource and string tables are installed before the platform starts, the same order main
    // uses for a normal run.
    int nResources = 0, nStrings = 0;
    const RESOURCEDEF *resources = ProgramResources(&nResources);
    const STRINGDEF *strings = ProgramStrings(&nStrings);
    InstallResources(resources, nResources, strings, nStrings);
    // Works on a copy, so the caller's options keep their own settings. The script is cleared
    // because these commands take no input.
    w16::StartOptions quiet = options;
    quiet.headless = true;
    quiet.script.clear();
    quiet.noSound = true;
    std::string error;
    if (w16::startPlatform(quiet, error)) return true;
    std::fprintf(stderr, "numbrook: %s\n", error.c_str());
    return false;
}

// The teacher's exports from the command line: no window and no lock, the
// students' file only read. 0, or 1 with a line that says why.
int runExports(const w16::StartOptions &options, const std::string &scores, const std::string &report,
               const std::string &history) {
    if (!startQuietly(options)) return 1;
    char notice[512];
    // Handles the requested files in a fixed order, whatever their order on the command line. The
    // first failure ends the run, and files written before it stay.
    for (const std::string *target : {&scores, &report, &history}) {
        if (target->empty()) continue;
        // The address tells which of the three exports this is; comparing the texts would confuse
        // two exports given the same file name.
        int result = target == &scores   ? WriteScoresFile(target->c_str())
                     : target == &report ? PrintClassReportTo(target->c_str())
                                         : WriteHistoryFile(target->c_str());
        // A notice is printed before the result is looked at, so it appears on success too and
        // does not change the exit code.
        if (TakeHistoryNoticeText(notice)) std::fprintf(stderr, "numbrook: %s\n", notice);
        if (result == SCORES_NO_STUDENTS) {
            std::fprintf(stderr, "numbrook: there is no students' file in '%s'\n", options.windowsDir.c_str());
            return 1;
        }
        if (result == HISTORY_NOT_READABLE) {
            std::fprintf(stderr, "numbrook: the history of games in '%s' cannot be read\n", options.windowsDir.c_str());
            return 1;
        }
        // All three writers are held to the same success code, so each of them has to return
        // SCORES_WRITTEN when its file is complete.
        if (result != SCORES_WRITTEN) {
            std::fprintf(stderr, "numbrook: cannot write '%s'\n", target->c_str());
            return 1;
        }
    }
    return 0;
}

// A class list into the students' file, under the lock that keeps the
// running program from writing it meanwhile: 0 when children were added.
int runImport(const w16::StartOptions &options, const std::string &classList) {
    // The folder has to exist before the lock is asked for, since the lock is taken on that
    // folder. On a first run this creates it.
    if (!w16::makeFolders(options.windowsDir)) {
        std::fprintf(stderr, "numbrook: cannot make the folder '%s': %s\n", options.windowsDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::string error;
    w16::InstanceLock lock = w16::takeInstanceLock(options.windowsDir, error);
    // A lock held elsewhere gets its own wording here; for other failures the text filled in by
    // takeInstanceLock is printed.
    if (lock == w16::InstanceLock::HeldByAnother) error = "the program is running; close it to import a class list";
    if (lock != w16::InstanceLock::Taken) {
        std::fprintf(stderr, "numbrook: %s\n", error.c_str());
        return 1;
    }
    if (!startQuietly(options)) return 1;
    char text[IMPORT_TEXT_SIZE];
    int result = ImportClassList(classList.c_str(), text);
    // Both outcomes are ordinary answers and go to standard output without the program's name;
    // other results go to standard error. Finding nothing to add still exits with 1, so a script
    // can tell it from an import that added children.
    bool said = result == IMPORT_ADDED || result == IMPORT_NOTHING;
    std::fprintf(said ? stdout : stderr, said ? "%s\n" : "numbrook: %s\n", text);
    return result == IMPORT_ADDED ? 0 : 1;
}

} // namespace

// Runs in stages: parse all options, make the paths absolute, branch off to the import or export
// commands, then prepare folder, lock and platform for WINMAIN. Usage errors exit with 2, folder
// and lock failures with 1.
int main(int argc, char **argv) {
    w16::StartOptions options;
    std::string dataDir = defaultDataDir();
    bool scriptGiven = false;
    std::string scoresFile, reportFile, historyFile, classList;

    for (int i = 1; i < argc; ++i) {
        std::string arg = argv[i];
        // Takes the next argument as the option's value and moves i past it, so the loop does not
        // read it as an option. With "--seed 7" at positions 1 and 2, i becomes 2 and the loop
        // goes on at 3. It is false when the option comes last.
        auto value = [&](std::string &into) {
            if (i + 1 >= argc) return false;
            into = argv[++i];
            return true;
        };
        bool ok = true;
        if (arg == "--help") {
            std::fputs(kUsage, stdout);
            std::printf("\nThe commands of a headless script, one a line:\n%s", w16::headlessScriptCommands().c_str());
            return 0;
        } else if (arg == "--version") {
            std::printf("numbrook %s\n", NUMBROOK_VERSION);
            return 0;
        } else if (arg == "--headless") {
            options.headless = true;
        } else if (arg == "--fullscreen") {
            options.fullscreen = true;
        } else if (arg == "--no-sound") {
            options.noSound = true;
        } else if (arg == "--script") {
            ok = value(options.script);
            // Noted separately from the text, so the checks after the loop ask whether the option
            // was present and not whether its value is empty.
            scriptGiven = true;
        } else if (arg == "--trace") {
            ok = value(options.trace);
        } else if (arg == "--windows-dir") {
            ok = value(options.windowsDir);
        } else if (arg == "--print-dir") {
            ok = value(options.printDir);
        } else if (arg == "--data-dir") {
            ok = value(dataDir);
        } else if (arg == "--export-scores") {
            // An empty name is refused because an empty string later means that this export was
            // not asked for. The same holds for the other three file commands.
            ok = value(scoresFile) && !scoresFile.empty();
        } else if (arg == "--export-history") {
            ok = value(historyFile) && !historyFile.empty();
        } else if (arg == "--class-report") {
            ok = value(reportFile) && !reportFile.empty();
        } else if (arg == "--import-class") {
            ok = value(classList) && !classList.empty();
        } else if (arg == "--font") {
            ok = value(options.fontFace);
        } else if (arg == "--seed") {
            std::string text;
            ok = value(text);
            // A malformed number gets its own message; a missing one falls through to the general
            // check below.
            if (ok && !parseSeed(text, options.seed)) return usageError("'--seed' needs a number from 0 to 4294967295");
            // Zero is a valid seed, so the value alone could not show that one was given.
            options.seedGiven = true;
        } else {
            return usageError("unknown option '" + arg + "'");
        }
        if (!ok) return usageError("option '" + arg + "' needs a value");
    }
    // Checked after the loop so that the two options may come in either order. Each requires the
    // other.
    if (scriptGiven && !options.headless) return usageError("'--script' needs '--headless'");
    if (options.headless && !scriptGiven) return usageError("'--headless' needs '--script'");

    if (options.windowsDir.empty()) options.windowsDir = w16::defaultWindowsFolder();
    if (options.windowsDir.empty()) {
        std::fprintf(stderr,
                     "numbrook: there is no home folder to keep the students' file in (HOME is not set and "
                     "the user database has none); name a folder with '--windows-dir'\n");
        return 1;
    }
    // Must come before the chdir below, which would otherwise make relative paths point into the
    // data folder.
    for (std::string *path : {&options.script, &options.trace, &options.windowsDir, &options.printDir, &dataDir,
                              &scoresFile, &reportFile, &historyFile, &classList})
        *path = absolute(*path);
    // An import is handled first and returns, so exports named on the same command line are not
    // run.
    if (!classList.empty()) return runImport(options, classList);
    if (!scoresFile.empty() || !reportFile.empty() || !historyFile.empty())
        return runExports(options, scoresFile, reportFile, historyFile);
    if (!w16::makeFolders(options.windowsDir)) {
        std::fprintf(stderr, "numbrook: cannot make the folder '%s': %s\n", options.windowsDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    // The program opens its data by relative names such as those under NbkPak, so the data folder
    // becomes the current one.
    if (::chdir(dataDir.c_str()) != 0) {
        std::fprintf(stderr, "numbrook: the data folder '%s' cannot be opened: %s\n", dataDir.c_str(),
                     std::strerror(errno));
        return 1;
    }
    std::string error;
    w16::InstanceLock lock = w16::takeInstanceLock(options.windowsDir, error);
    if (lock == w16::InstanceLock::Failed) {
        std::fprintf(stderr, "numbrook: %s\n", error.c_str());
        return 1;
    }
    // Unlike in runImport, a lock held by another instance is no error here: the fact is handed to
    // WINMAIN, which is left to act on it.
    bool previous = lock == w16::InstanceLock::HeldByAnother;

    int nResources = 0, nStrings = 0;
    const RESOURCEDEF *resources = ProgramResources(&nResources);
    const STRINGDEF *strings = ProgramStrings(&nStrings);
    InstallResources(resources, nResources, strings, nStrings);
    // Uses the full options, with the window, script and sound as asked for, where startQuietly
    // overrides them.
    if (!w16::startPlatform(options, error)) {
        std::fprintf(stderr, "numbrook: %s\n", error.c_str());
        return 2;
    }
    // The handle 1 is only a non-null mark. The second argument follows the 16-bit Windows
    // convention: null for a first instance, non-null when another is already running.
    int code = WINMAIN(reinterpret_cast<HINSTANCE>(1), previous ? reinterpret_cast<HINSTANCE>(1) : nullptr,
                       const_cast<LPSTR>(""), SW_SHOWNORMAL);
    // Ends through ExitProcess, the same call MainEvent makes on a quit message, so both ways out
    // of the program finish alike.
    ExitProcess(static_cast<UINT>(code));
}
