// Where the machine has a file picker of its own (a web page's), it stands in
// for the file-open dialog.
#pragma once

#include <string>

#include "win16.h"

namespace w16::commdlg {

constexpr int kNoPage = -1, kPageCancelled = 0, kPageChose = 1;

// Lets the page choose a file of the record's types; on kPageChose, path is
// the chosen file's copy in the program's file system.
int pageChoosesFile(LPOPENFILENAME ofn, std::string &path);

} // namespace w16::commdlg
