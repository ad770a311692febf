// On the desktop a PDF file stays in the folder it was written to.
#include "printing/destinations.h"

namespace w16::printing {

void offerPdfFile(const std::string &) {}

} // namespace w16::printing
