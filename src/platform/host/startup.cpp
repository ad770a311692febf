/*
 * Copies the start options into the platform's shared options, opens the trace if one is named,
 * then makes a host and installs it. Both start functions run applyOptions first, so the options
 * are in place before a host is made, and a failure there installs nothing.
 */
#include "host/startup.h"

#include "core/bridge.h"
#include "core/host.h"
#include "core/trace.h"
#include "host/headless/headless_host.h"
#include "host/headless/script.h"

namespace w16 {

namespace {

bool applyOptions(const StartOptions &o, std::string &error) {
    options().windowsDir = o.windowsDir;
    options().printDir = o.printDir;
    options().fontFace = o.fontFace;
    options().seedGiven = o.seedGiven;
    options().seed = o.seed;
    // A seed alone does not fix the date: the run must be headless too.
    options().fixedDate = o.headless && o.seedGiven;
    host::setSoundHardware(!o.noSound);
    if (!o.trace.empty() && !trace::open(o.trace)) {
        error = "cannot write the trace '" + o.trace + "'";
        return false;
    }
    return true;
}

} // namespace

std::string headlessScriptCommands() { return host::scriptCommandsHelp(); }

bool startPlatformWithScript(host::LineSource source, const StartOptions &o, std::string &error) {
    if (!applyOptions(o, error)) return false;
    host::install(host::makeHeadlessHost(std::move(source), false, true));
    return true;
}

bool startPlatform(const StartOptions &o, std::string &error) {
    if (!applyOptions(o, error)) return false;
#ifdef __EMSCRIPTEN__
    std::unique_ptr<host::Host> h = o.headless ? host::makeHeadlessHost(o.script, error) : host::makeBrowserHost(error);
#else
    std::unique_ptr<host::Host> h = o.headless ? host::makeHeadlessHost(o.script, error)
                                               : host::makeSdlHost(o.fullscreen, error);
#endif
    // The maker was handed error for its reason, so a null host just ends the start.
    if (!h) return false;
    host::install(std::move(h));
    return true;
}

} // namespace w16
