// Printing where cairo could not be built for the browser: the dialog offers
// the PDF file, and a job is refused with a message saying why.
#include "printing/destinations.h"
#include "printing/pdf_job.h"

namespace w16::printing {

std::vector<Destination> destinations() {
    Destination pdf;
    pdf.name = kPdfFile;
    pdf.pdfFile = true;
    return {pdf};
}

size_t defaultDestination(const std::vector<Destination> &) { return 0; }

Paper localePaper() { return Paper{}; }

Paper paperFor(const Destination &) { return localePaper(); }

int sendToCups(const std::string &, const std::string &, const std::string &, int, std::string &error) {
    error = "there are no printers in a browser";
    return 0;
}

HDC createPrinterContext(const Destination &, int, bool) {
    MessageBox(nullptr, "Printing is not available in the browser.", "Quillo Numbrook", MB_OK | MB_ICONINFORMATION);
    return nullptr;
}

} // namespace w16::printing

extern "C" {

int StartDoc(HDC, const DOCINFO *) { return SP_ERROR; }
int StartPage(HDC) { return SP_ERROR; }
int EndPage(HDC) { return SP_ERROR; }
int EndDoc(HDC) { return SP_ERROR; }
int AbortDoc(HDC) { return SP_ERROR; }

} // extern "C"
