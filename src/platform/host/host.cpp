/*
 * Owns the process-wide host: install must come before get, while now answers 0 without one.
 */
#include "host/host.h"

namespace w16::host {
namespace {
std::unique_ptr<Host> gHost;
} // namespace

void install(std::unique_ptr<Host> host) { gHost = std::move(host); }
bool installed() { return gHost != nullptr; }
Host &get() { return *gHost; }
uint64_t now() { return gHost ? gHost->now() : 0; }

} // namespace w16::host
