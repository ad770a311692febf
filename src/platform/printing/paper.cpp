// The locale's paper, and which printer the dialog proposes.
#include <langinfo.h>
#include <locale.h>

#include <cstdint>

#include "core/bridge.h"
#include "printing/destinations.h"

namespace w16::printing {

Paper localePaper() {
    Paper paper; // A4, as the C locale has it
    locale_t loc = newlocale(LC_PAPER_MASK, "", nullptr);
    if (!loc) return paper;
    // glibc gives the paper's size in millimetres as integers in the pointer.
    auto width = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_WIDTH, loc)));
    auto height = static_cast<int>(reinterpret_cast<intptr_t>(nl_langinfo_l(_NL_PAPER_HEIGHT, loc)));
    freelocale(loc);
    if (width > 0 && height > 0) {
        paper.width = width;
        paper.height = height;
        // The letter sizes are given rounded to whole millimetres.
        if (width == 216 && height == 279) {
            paper.width = 215.9;
            paper.height = 279.4;
        }
    }
    return paper;
}

size_t defaultDestination(const std::vector<Destination> &list) {
    // With a print folder given, the PDF file comes first; else the server's
    // default, which destinations() lists first.
    if (!options().printDir.empty())
        for (size_t i = 0; i < list.size(); ++i)
            if (list[i].pdfFile) return i;
    return 0;
}

} // namespace w16::printing
