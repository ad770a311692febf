// On the desktop a PDF file, and any file written for the user, stays in the
// folder it was written to.
#include "printing/destinations.h"
#include "win16.h"

namespace w16::printing {

void offerPdfFile(const std::string &) {}

} // namespace w16::printing

extern "C" BOOL OfferUserFile(LPCSTR) { return FALSE; }
