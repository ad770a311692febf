/*
 * Gives the printing tests an empty folder to print into and reads the PDFs back as properties,
 * text or grey pixels. UsePrintFolder comes before a job, because it sets the process-wide option
 * that names the folder. The reading functions run poppler's programs through the shell, and a
 * program that fails shows up as an empty string or an empty page, which the caller has to check.
 */
#include "print_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>

#include "core/bridge.h"

namespace fs = std::filesystem;

std::string UsePrintFolder(const std::string &name) {
    std::string folder = testing::TempDir() + "print-" + name;
    // Files left by an earlier run would change the numbering of new ones and the lists that tests
    // compare.
    fs::remove_all(folder);
    fs::create_directories(folder);
    w16::options().printDir = folder;
    return folder;
}

HDC DefaultPrinterDC() {
    PRINTDLG pd{};
    pd.lStructSize = 52;
    pd.Flags = PD_RETURNDEFAULT | PD_RETURNDC;
    pd.nFromPage = pd.nToPage = pd.nMinPage = pd.nMaxPage = pd.nCopies = 1;
    if (!PrintDlg(&pd)) return nullptr;
    // Only the context is handed on. The caller owns it and ends it with DeleteDC.
    GlobalFree(pd.hDevMode);
    GlobalFree(pd.hDevNames);
    return pd.hDC;
}

std::vector<std::string> FilesIn(const std::string &folder) {
    std::vector<std::string> names;
    for (const auto &e : fs::directory_iterator(folder)) names.push_back(e.path().filename().string());
    // A directory is read in no particular order, and the tests compare whole lists.
    std::sort(names.begin(), names.end());
    return names;
}

std::string CommandOutput(const std::string &command) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) return out;
    char buf[4096];
    size_t n;
    while ((n = std::fread(buf, 1, sizeof buf, p)) > 0) out.append(buf, n);
    // The exit status is dropped, so a failed command looks like one that printed little or
    // nothing.
    pclose(p);
    return out;
}

std::string PdfInfo(const std::string &pdf, const std::string &key) {
    std::istringstream in(CommandOutput("pdfinfo '" + pdf + "'"));
    std::string line;
    // The colon is part of the match, so the key "Page" does not find "Pages:". A line "Pages:
    // 2" gives "2".
    while (std::getline(in, line))
        if (line.compare(0, key.size() + 1, key + ":") == 0) {
            size_t v = line.find_first_not_of(' ', key.size() + 1);
            return v == std::string::npos ? "" : line.substr(v);
        }
    return "";
}

std::string PdfText(const std::string &pdf, int page) {
    std::string p = std::to_string(page);
    return CommandOutput("pdftotext -raw -f " + p + " -l " + p + " '" + pdf + "' -");
}

GreyPage RenderPage(const std::string &pdf, int page, int dpi) {
    GreyPage g;
    std::string p = std::to_string(page);
    std::string out = pdf + "-" + p; // beside the PDF: tests run side by side
    std::string pgm = out + ".pgm";
    // A picture from an earlier rendering must not be taken for this one. The new picture stays
    // beside the PDF, so FilesIn lists it afterwards.
    std::remove(pgm.c_str());
    if (std::system(("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + p + " -l " + p + " '" + pdf +
                     "' '" + out + "'")
                        .c_str()) != 0)
        return g;
    std::ifstream in(pgm, std::ios::binary);
    std::string magic;
    int maxval = 0;
    in >> magic >> g.width >> g.height >> maxval;
    // Exactly one byte of white space parts the header from the pixels. Skipping more could
    // swallow pixels whose values look like white space.
    in.get();
    if (magic != "P5" || g.width <= 0 || g.height <= 0) return GreyPage{};
    g.pixels.resize(size_t(g.width) * g.height);
    in.read(reinterpret_cast<char *>(g.pixels.data()), std::streamsize(g.pixels.size()));
    return g;
}

RECT GreyPage::darkBox(const RECT &within) const {
    // Starts inside out, so the first dark pixel sets all four sides. If none is found, right
    // stays at or below left and the empty box is returned.
    RECT box{within.right, within.bottom, within.left, within.top};
    // The region is cut to the page because dark() does not check its coordinates.
    for (int y = std::max(0, int(within.top)); y < std::min(height, int(within.bottom)); ++y)
        for (int x = std::max(0, int(within.left)); x < std::min(width, int(within.right)); ++x)
            if (dark(x, y)) {
                box.left = std::min(box.left, x);
                box.top = std::min(box.top, y);
                // Right and bottom are exclusive: a single dark pixel at x = 5 gives left 5 and
                // right 6.
                box.right = std::max(box.right, x + 1);
                box.bottom = std::max(box.bottom, y + 1);
            }
    if (box.right <= box.left) return RECT{0, 0, 0, 0};
    return box;
}
