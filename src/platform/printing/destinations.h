// The printers a print dialog offers: the CUPS server's destinations and the
// PDF file, with the paper each prints on, and the sending of a finished job.
#pragma once

#include <string>
#include <vector>

namespace w16::printing {

// The name of the printer that writes each job to a PDF file.
constexpr char kPdfFile[] = "PDF file";
// The driver names a printer's names record gives: the PDF file's, and every
// CUPS destination's.
constexpr char kPdfDriver[] = "PDF", kCupsDriver[] = "CUPS";

struct Destination {
    std::string name; // as the dialog shows it; a CUPS destination's name
    bool pdfFile = false;
};

// The paper of a destination and its printable area, in millimetres.
struct Paper {
    double width = 210, height = 297;
    double left = 6.35, top = 6.35, right = 6.35, bottom = 6.35; // margins
};

// The folder the PDF file writes to: the print folder given at start, else
// the user's documents folder.
std::string printFolder();

// Every CUPS destination, the server's default first, then the PDF file.
std::vector<Destination> destinations();
// The destination the dialog proposes when it has nothing to go on.
size_t defaultDestination(const std::vector<Destination> &list);

// A destination's default paper: what CUPS says, else the locale's paper.
Paper paperFor(const Destination &dest);
// The paper of the locale (LC_PAPER) with quarter-inch margins.
Paper localePaper();
// The paper turned a quarter counterclockwise, for landscape pages: its top
// edge becomes the left.
Paper turned(const Paper &paper);

// Sends a PDF file to a CUPS destination as one job titled title, whose
// printer makes copies of it; the job id, or 0 with a reason.
int sendToCups(const std::string &dest, const std::string &file, const std::string &title, int copies,
               std::string &error);

// A PDF file a job has written, handed to the user: the browser offers it as
// a download; on the desktop it stays where it is.
void offerPdfFile(const std::string &path);

} // namespace w16::printing
