// CreateDC for printers: the driver and device names of a printer's names
// record, and a device mode that may ask for copies and landscape pages.
#include <cstring>

#include "printing/destinations.h"
#include "printing/pdf_job.h"

extern "C" HDC CreateDC(LPCSTR lpszDriver, LPCSTR lpszDevice, LPCSTR, const void *lpvInitData) {
    using namespace w16::printing;
    if (!lpszDriver || !lpszDevice) return nullptr;
    const auto *mode = static_cast<const DEVMODE *>(lpvInitData);
    const bool landscape = mode && (mode->dmFields & DM_ORIENTATION) && mode->dmOrientation == DMORIENT_LANDSCAPE;
    const int copies = mode && (mode->dmFields & DM_COPIES) && mode->dmCopies > 0 ? mode->dmCopies : 1;
    try {
        Destination dest;
        dest.name = lpszDevice;
        dest.pdfFile = std::strcmp(lpszDriver, kPdfDriver) == 0;
        if (!dest.pdfFile && std::strcmp(lpszDriver, kCupsDriver) != 0) return nullptr;
        return createPrinterContext(dest, copies, landscape);
    } catch (...) {
        return nullptr;
    }
}
