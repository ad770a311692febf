// What the browser keeps apart from a desktop's disk: data files fetched the
// first time they are opened, a students' folder that lasts only once
// synced (on the desktop there is nothing to do for either), and a rename
// that keeps a name taken.
#pragma once

#include <string>

namespace w16::kernel {

// Makes the data file at path (the program's spelling, slashes) present if
// the site has it and it was not fetched yet; one that fails stays missing.
void fetchOnFirstUse(const std::string &path);
// A file written to was closed: the change is made to last. false: it was not.
bool persistChanges();
// Renames from to to unless to is taken; false with errno (EEXIST: taken).
bool renameToNewName(const std::string &from, const std::string &to);

} // namespace w16::kernel
