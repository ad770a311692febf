// Printing in the browser: the PDF file is the one printer, on the paper of
// the browser's language, and a finished file is offered as a download.
#include <emscripten.h>

#include "printing/destinations.h"
#include "win16.h"

// clang-format off
// The region of the browser's language (en-US: "US"); empty under node.
EM_JS(void, nbLanguageRegion, (char *out, int capacity), {
    var language = typeof navigator !== "undefined" && navigator.language ? navigator.language : "";
    var region = language.split("-").slice(1).filter(function (part) { return part.length == 2; })[0];
    stringToUTF8(region ? region.toUpperCase() : "", out, capacity);
});
// 1 when offered (0 under node, where the file stays in its folder)
EM_JS(int, nbOfferDownload, (const char *path), {
    if (!Module.nbHost || !Module.nbHost.offerDownload) return 0;
    Module.nbHost.offerDownload(UTF8ToString(path));
    return 1;
});
// clang-format on

namespace w16::printing {
namespace {

// Where Letter is the paper in use (the others use A4).
constexpr const char *kLetterRegions[] = {"US", "CA", "MX", "PH", "CL", "CO", "VE",
                                          "PR", "CR", "GT", "NI", "PA", "SV", "BZ"};

} // namespace

std::vector<Destination> destinations() {
    Destination pdf;
    pdf.name = kPdfFile;
    pdf.pdfFile = true;
    return {pdf};
}

size_t defaultDestination(const std::vector<Destination> &) { return 0; }

Paper localePaper() {
    Paper paper; // A4
    char region[8] = "";
    nbLanguageRegion(region, sizeof region);
    for (const char *letter : kLetterRegions)
        if (std::string(region) == letter) {
            paper.width = 215.9;
            paper.height = 279.4;
        }
    return paper;
}

Paper paperFor(const Destination &) { return localePaper(); }

int sendToCups(const std::string &, const std::string &, const std::string &, int, std::string &error) {
    error = "there are no printers in a browser";
    return 0;
}

void offerPdfFile(const std::string &path) { nbOfferDownload(path.c_str()); }

} // namespace w16::printing

extern "C" BOOL OfferUserFile(LPCSTR lpszPath) { return lpszPath && nbOfferDownload(lpszPath); }
