// The CUPS side of printing: the server's destinations, their default paper,
// and jobs sent to them.
#include <cups/cups.h>

#include <algorithm>
#include <string>

#include "printing/destinations.h"

namespace w16::printing {
namespace {

struct DestList {
    cups_dest_t *dests = nullptr;
    int count = 0;
    DestList() { count = cupsGetDests2(CUPS_HTTP_DEFAULT, &dests); }
    ~DestList() { cupsFreeDests(count, dests); }
    DestList(const DestList &) = delete;
    DestList &operator=(const DestList &) = delete;
};

} // namespace

std::vector<Destination> destinations() {
    std::vector<Destination> out;
    DestList list;
    for (int i = 0; i < list.count; ++i) {
        const cups_dest_t &d = list.dests[i];
        if (d.instance || !d.name) continue; // instances are the same queue with other options
        Destination dest;
        dest.name = d.name;
        if (d.is_default) out.insert(out.begin(), dest);
        else out.push_back(dest);
    }
    Destination pdf;
    pdf.name = kPdfFile;
    pdf.pdfFile = true;
    out.push_back(pdf);
    return out;
}

Paper paperFor(const Destination &dest) {
    if (dest.pdfFile) return localePaper();
    DestList list;
    cups_dest_t *d = cupsGetDest(dest.name.c_str(), nullptr, list.count, list.dests);
    if (!d) return localePaper();
    Paper paper = localePaper();
    if (cups_dinfo_t *info = cupsCopyDestInfo(CUPS_HTTP_DEFAULT, d)) {
        cups_size_t size{};
        if (cupsGetDestMediaDefault(CUPS_HTTP_DEFAULT, d, info, CUPS_MEDIA_FLAGS_DEFAULT, &size) && size.width > 0 &&
            size.length > 0) {
            // CUPS measures in hundredths of a millimetre.
            paper.width = size.width / 100.0;
            paper.height = size.length / 100.0;
            paper.left = size.left / 100.0;
            paper.right = size.right / 100.0;
            paper.top = size.top / 100.0;
            paper.bottom = size.bottom / 100.0;
        }
        cupsFreeDestInfo(info);
    }
    return paper;
}

int sendToCups(const std::string &dest, const std::string &file, const std::string &title, int copies,
               std::string &error) {
    cups_option_t *options = nullptr;
    int nOptions = cupsAddOption("copies", std::to_string(copies).c_str(), 0, &options);
    int job = cupsPrintFile2(CUPS_HTTP_DEFAULT, dest.c_str(), file.c_str(), title.c_str(), nOptions, options);
    cupsFreeOptions(nOptions, options);
    if (job <= 0) {
        const char *why = cupsLastErrorString();
        error = why && *why ? why : "the server refused the job";
        return 0;
    }
    return job;
}

} // namespace w16::printing
