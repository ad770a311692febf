// What the browser keeps apart from a desktop's disk: data files fetched the
// first time they are opened, and a students' folder that lasts only once
// synced. On the desktop there is nothing to do for either.
#pragma once

#include <string>

namespace w16::kernel {

// Makes the data file at path (the program's spelling, slashes) present if
// the site has it and it was not fetched yet; one that fails stays missing.
void fetchOnFirstUse(const std::string &path);
// A file written to was closed: the change is made to last. false: it was not.
bool persistChanges();

} // namespace w16::kernel
