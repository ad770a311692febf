/*
 * Brings up one headless platform for the whole test process and feeds its input from a queue of
 * script lines. Tests append to the queue; the callback given to the platform takes from its front
 * whenever a line is wanted. StartTestPlatform must run first, since the folder functions build on
 * the paths it sets. Setup failures there abort the process, as no test could run without it.
 */
#include "platform_test_support.h"

#include <grp.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>

#include "host/headless/headless_host.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"

namespace {
std::deque<std::string> gLines;
// Lines taken since the last ClearScript; ScriptRanOut quotes it.
int gLinesTaken = 0;

// Thrown out of the program's wait back into the test, which fails alone;
// the next test's reset puts the program back.
struct ScriptRanOut : std::runtime_error {
    ScriptRanOut()
        : std::runtime_error("the script ran out while the program waited for input, after " +
                             std::to_string(gLinesTaken) + " lines of the test's") {}
};
std::string gWindowsDir;
std::string gPrintDir;
} // namespace

void StartTestPlatform(const char *dataDir) {
    char scratch[] = "/tmp/numbrook-test-XXXXXX";
    if (!mkdtemp(scratch)) std::abort();
    gWindowsDir = scratch;
    ::mkdir(dataDir, 0755);
    // The mkdir result goes unchecked because the folder may already exist; this call decides
    // whether it is usable.
    if (::chdir(dataDir) != 0) std::abort();
    w16::StartOptions options;
    options.headless = true;
    options.windowsDir = gWindowsDir;
    // Whatever the tests print goes to PDF files here, never to a printer.
    gPrintDir = gWindowsDir + "/printed";
    options.printDir = gPrintDir;
    // The final 0 keeps a CUPS_SERVER already set in the environment.
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 0);
    std::string error;
    bool started = w16::startPlatformWithScript(
        [](std::string &line) {
            if (gLines.empty()) return false;
            line = gLines.front();
            gLines.pop_front();
            ++gLinesTaken;
            return true;
        },
        options, error);
    if (!started) {
        std::fprintf(stderr, "cannot start the platform: %s\n", error.c_str());
        std::abort();
    }
    w16::host::setScriptRanOutHandler([] { throw ScriptRanOut(); });
}

const char *TestWindowsDir() { return gWindowsDir.c_str(); }

const char *TestPrintDir() { return gPrintDir.c_str(); }

int RunAsUser(const std::function<int()> &test) {
    const uid_t nobody = 65534;
    if (::geteuid() != 0) return test();
    ::chmod(gWindowsDir.c_str(), 0755); // the user finds its way to the folders of the tests
    pid_t child = ::fork();
    if (child == 0) {
        // Groups go before the user id, because a process that has given up root may no longer
        // change them.
        if (::setgroups(0, nullptr) != 0 || ::setresgid(nobody, nobody, nobody) != 0 ||
            ::setresuid(nobody, nobody, nobody) != 0)
            ::_exit(99);
        ::_exit(test());
    }
    int status = 0;
    ::waitpid(child, &status, 0);
    // An exit code keeps only the low 8 bits, so 256 from a forked test arrives as 0. 99 means the
    // rights could not be dropped, 98 that a signal ended the child.
    return WIFEXITED(status) ? WEXITSTATUS(status) : 98;
}

std::string NewWindowsDir(const char *prefix) {
    std::string pattern = gWindowsDir + "/" + prefix + "-XXXXXX";
    // mkdtemp overwrites the X's in place, so it needs a writable, null-terminated copy.
    std::vector<char> name(pattern.begin(), pattern.end());
    name.push_back('\0');
    return mkdtemp(name.data()) ? std::string(name.data()) : std::string();
}

void QueueScript(const std::vector<std::string> &lines) { gLines.insert(gLines.end(), lines.begin(), lines.end()); }

void ClearScript() {
    gLines.clear();
    gLinesTaken = 0;
}

void StartProgramOnce() {
    if (theWindow) return;
    if (!Initialize()) std::abort();
    InitTheRest();
}
