// The desktop has no picker of its own: the dialog shows.
#include "commdlg/open_file.h"

namespace w16::commdlg {

int pageChoosesFile(LPOPENFILENAME, std::string &) { return kNoPage; }

} // namespace w16::commdlg
