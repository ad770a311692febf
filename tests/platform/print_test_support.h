// Printing in the platform's tests: printer contexts that write PDF files into
// a fresh folder, and poppler's tools to read the files back.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "win16.h"

// A new empty folder under the test's temporary folder, made the print folder.
std::string UsePrintFolder(const std::string &name);
// PrintDlg's defaults without a dialog: a printer context of the PDF file.
HDC DefaultPrinterDC();
// The files a folder holds, sorted.
std::vector<std::string> FilesIn(const std::string &folder);
// What a command prints on its standard output.
std::string CommandOutput(const std::string &command);
// The line of `pdfinfo` that starts with key ("Pages", "Title", "Page size").
std::string PdfInfo(const std::string &pdf, const std::string &key);
// The text of the page (pdftotext, raw order).
std::string PdfText(const std::string &pdf, int page);

// One page rendered in grey at a resolution (poppler's pdftoppm).
struct GreyPage {
    int width = 0, height = 0;
    std::vector<uint8_t> pixels;
    uint8_t at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool dark(int x, int y) const { return at(x, y) < 128; }
    // The box of the dark pixels inside a region; empty when there are none.
    RECT darkBox(const RECT &within) const;
};
GreyPage RenderPage(const std::string &pdf, int page, int dpi = 300);
