/*
 * Writes time-stamped lines to one optional file; without it, line() does nothing.
 */
#include "core/trace.h"

#include <unistd.h>
#include <cstdio>
#include <memory>

#include "core/host.h"

namespace w16::trace {
namespace {
struct FileCloser {
    void operator()(FILE *f) const { std::fclose(f); }
};
std::unique_ptr<FILE, FileCloser> gFile;
} // namespace

bool open(const std::string &path) {
    // A duplicate descriptor, so closing the trace leaves standard output open.
    gFile.reset(path == "-" ? fdopen(dup(1), "w") : std::fopen(path.c_str(), "w"));
    return gFile != nullptr;
}

bool enabled() { return gFile != nullptr; }

void line(const std::string &text) {
    if (!gFile) return;
    std::fprintf(gFile.get(), "%lu %s\n", static_cast<unsigned long>(host::now()), text.c_str());
    // Flushed at once, so written lines survive an _exit.
    std::fflush(gFile.get());
}

void close() { gFile.reset(); }

} // namespace w16::trace
