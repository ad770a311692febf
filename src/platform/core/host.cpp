/*
 * Holds the one installed host and the sound setting; get() needs an installed host, while now()
 * returns 0 without one.
 */
#include "core/host.h"

namespace w16::host {
namespace {
std::unique_ptr<Host> gHost;
bool gSoundHardware = true;
} // namespace

void setSoundHardware(bool present) { gSoundHardware = present; }
bool soundHardware() { return gSoundHardware; }

void install(std::unique_ptr<Host> host) { gHost = std::move(host); }
void shutdown() { gHost.reset(); }
bool installed() { return gHost != nullptr; }
Host &get() { return *gHost; }
uint64_t now() { return gHost ? gHost->now() : 0; }

} // namespace w16::host
