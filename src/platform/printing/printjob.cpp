// The document and page calls of a print job on a printer device context:
// the PDF is written while the pages are drawn; at the end it stays as the
// PDF file's result, or goes to the CUPS destination as one job.
#include <cairo-pdf.h>
#include <cairo.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>

#include "core/bridge.h"
#include "core/trace.h"
#include "host/startup.h"
#include "printing/pdf_job.h"

namespace w16::printing {
namespace {

// Runs a print job from start to end behind the C calls at the bottom, which find the PdfJob of a
// device context and pass the call on. Starting a document opens a temporary file and a cairo PDF
// surface that streams into it; pages are then opened and closed one at a time, with drawing only
// in between. Ending the document finishes the PDF and either keeps it under a name or sends it to
// CUPS. A non-null surface_ marks a job in progress, and failures after that point go through
// drop().
constexpr int kDpi = 300;
constexpr double kMmPerInch = 25.4;

std::string quoted(const std::string &s) { return "\"" + s + "\""; }

// Windows-1252 text as UTF-8, for file names, titles and the trace.
std::string utf8Of(const std::string &ansi) { return gdi::utf8Of1252(ansi.data(), ansi.size()); }

// A file name from a document name: no folder separators or control characters.
std::string fileStem(const std::string &docName) {
    std::string stem;
    // Bytes of 0x80 and above pass, since the cast keeps them from counting as negative. "a/b"
    // gives "a_b", an empty name "Document", and ".x" gives "Document.x", so the file is not a
    // hidden one.
    for (char c : utf8Of(docName)) stem.push_back(c == '/' || (unsigned char)c < 0x20 ? '_' : c);
    if (stem.empty() || stem[0] == '.') stem = "Document" + stem;
    return stem;
}

// cairo calls this with each piece of the PDF. A failed write becomes the surface's error status,
// which endDoc() reads once the surface is finished.
cairo_status_t writeTo(void *closure, const unsigned char *data, unsigned int length) {
    return static_cast<kernel::NewFile *>(closure)->write(data, length) ? CAIRO_STATUS_SUCCESS
                                                                        : CAIRO_STATUS_WRITE_ERROR;
}

int gLastJobId = 0;

// Null when the context has no printer page or one of another type; the calls below then answer
// SP_ERROR.
PdfJob *jobOf(HDC hdc) { return dynamic_cast<PdfJob *>(gdi::printerPageOf(hdc)); }

} // namespace

PdfJob::PdfJob(Destination dest, const Paper &paper, int dpi, int copies)
    : dest_(std::move(dest)), paper_(paper), copies_(dest_.pdfFile ? 1 : std::max(copies, 1)) {
    // Default A4 leaves 210 - 12.7 = 197.3 mm of width, at 300 dpi 2330 pixels, and 284.3 mm of
    // height, 3358 pixels. The sizes in millimetres are rounded to 197 and 284.
    double w = paper.width - paper.left - paper.right, h = paper.height - paper.top - paper.bottom;
    caps_.dpiX = caps_.dpiY = dpi;
    caps_.horzRes = int(std::lround(w / kMmPerInch * dpi));
    caps_.vertRes = int(std::lround(h / kMmPerInch * dpi));
    caps_.horzSize = int(std::lround(w));
    caps_.vertSize = int(std::lround(h));
}

PdfJob::~PdfJob() {
    if (surface_) drop("the job was not ended");
}

int PdfJob::startDoc(const std::string &name, const char *output) {
    // One document at a time: a second start before the end or abort of the first is refused and
    // leaves the first as it is.
    if (surface_) return SP_ERROR;
    docName_ = name;
    pages_ = 0;
    std::string folder, error;
    if (output && *output) {
        keep_ = Keep::Named;
        path_ = output;
        folder = path_.find('/') == std::string::npos ? "." : path_.substr(0, path_.rfind('/'));
    } else if (dest_.pdfFile) {
        keep_ = Keep::Numbered;
        folder = printFolder();
    } else {
        keep_ = Keep::Spooled;
        const char *tmp = std::getenv("TMPDIR");
        folder = tmp && *tmp ? tmp : "/tmp";
    }
    // Only the PDF file's own folder is made when missing; a named output's folder must already be
    // there for the open to succeed.
    if (keep_ == Keep::Numbered && !makeFolders(folder)) error = std::strerror(errno);
    if (!error.empty() || !out_.open(folder, error)) {
        trace::line(failure(error + " (" + folder + ")"));
        return SP_ERROR;
    }
    double pt = 72 / kMmPerInch;
    // cairo measures PDF pages in points, 72 to the inch: 210 mm is about 595.3. The surface keeps
    // a pointer to out_, so it must be finished before out_ is discarded.
    surface_ = cairo_pdf_surface_create_for_stream(writeTo, &out_, paper_.width * pt, paper_.height * pt);
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        drop(cairo_status_to_string(cairo_status(cr_)));
        return SP_ERROR;
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8Of(name).c_str());
    // Device pixels from the printable area's corner; nothing prints outside it.
    cairo_scale(cr_, 72.0 / caps_.dpiX, 72.0 / caps_.dpiY);
    // The shift is in device pixels because the scale is already set: a margin of 6.35 mm is 75
    // pixels at 300 dpi. Scale, origin and clip are set once and hold for all pages, as
    // cairo_show_page keeps the context's state.
    cairo_translate(cr_, paper_.left / kMmPerInch * caps_.dpiX, paper_.top / kMmPerInch * caps_.dpiY);
    cairo_rectangle(cr_, 0, 0, caps_.horzRes, caps_.vertRes);
    cairo_clip(cr_);
    jobId_ = ++gLastJobId;
    return jobId_;
}

int PdfJob::startPage() {
    if (!cr_ || pageOpen_) return SP_ERROR;
    pageOpen_ = true;
    return 1;
}

int PdfJob::endPage() {
    if (!cr_ || !pageOpen_) return SP_ERROR;
    // Waiting text must be drawn before the page is shown, or it would land on the next page.
    flushText();
    cairo_show_page(cr_);
    pageOpen_ = false;
    ++pages_;
    return 1;
}

void PdfJob::close() {
    // Text still waiting is thrown away here, so a caller that wants it on the page must flush it
    // first.
    run_ = TextRun{};
    if (cr_) cairo_destroy(cr_);
    cr_ = nullptr;
    if (surface_) {
        cairo_surface_finish(surface_);
        cairo_surface_destroy(surface_);
    }
    surface_ = nullptr;
    pageOpen_ = false;
}

void PdfJob::drop(const std::string &why) {
    // Closing comes first, since finishing the surface still writes to out_. After endDoc() has
    // closed the job, this second close finds null pointers and does nothing to cairo.
    close();
    out_.discard();
    trace::line(failure(why));
}

std::string PdfJob::failure(const std::string &why) const {
    return "print-job-failed " + quoted(utf8Of(docName_)) + " to " + quoted(dest_.name) + ": " + why;
}

int PdfJob::endDoc() {
    if (!surface_) return SP_ERROR;
    if (pageOpen_) endPage();
    // Finishing writes the rest of the PDF, so only now does the status cover all writes; it must
    // be read before close() lets go of the surface.
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    close();
    std::string error = status == CAIRO_STATUS_SUCCESS ? "" : cairo_status_to_string(status);
    std::string path = path_;
    if (error.empty()) {
        if (keep_ == Keep::Numbered) out_.keepNumbered(fileStem(docName_), ".pdf", path, error);
        else if (keep_ == Keep::Named) out_.keepAs(path, error);
        else out_.finish(error);
    }
    if (!error.empty()) {
        drop(error);
        return SP_ERROR;
    }
    std::string head = "print-job " + quoted(utf8Of(docName_)) + " pages " + std::to_string(pages_) + " to " +
                       quoted(dest_.name);
    if (keep_ != Keep::Spooled) {
        trace::line(head + " file " + quoted(path));
        offerPdfFile(path);
        return jobId_;
    }
    int id = sendToCups(dest_.name, out_.tempPath(), utf8Of(docName_), copies_, error);
    // The temporary file is needed only until sendToCups() returns, and goes whether or not the
    // job was taken.
    out_.discard();
    if (!id) {
        trace::line(failure(error));
        return SP_ERROR;
    }
    trace::line(head + " job " + std::to_string(id) + (copies_ > 1 ? " copies " + std::to_string(copies_) : ""));
    // The program gets the number startDoc() gave it; the CUPS job id appears only in the trace.
    return jobId_;
}

int PdfJob::abortDoc() {
    if (!surface_) return SP_ERROR;
    drop("the job was aborted");
    return 1;
}

Paper turned(const Paper &paper) {
    Paper t;
    t.width = paper.height;
    t.height = paper.width;
    t.left = paper.top;
    // The right edge turns up to the top, the bottom to the right and the left to the bottom, so
    // each margin stays with its edge; 210 by 297 becomes 297 by 210.
    t.top = paper.right;
    t.right = paper.bottom;
    t.bottom = paper.left;
    return t;
}

HDC createPrinterContext(const Destination &dest, int copies, bool landscape) {
    try {
        Paper paper = paperFor(dest);
        if (landscape) paper = turned(paper);
        return gdi::createPrinterDC(std::make_unique<PdfJob>(dest, paper, kDpi, copies));
    } catch (...) {
        return nullptr;
    }
}

} // namespace w16::printing

using namespace w16;
using namespace w16::printing;

extern "C" {

int StartDoc(HDC hdc, const DOCINFO *lpdi) {
    PdfJob *job = jobOf(hdc);
    if (!job || !lpdi) return SP_ERROR;
    return gdi::guarded<int>(
        SP_ERROR, [&] { return job->startDoc(lpdi->lpszDocName ? lpdi->lpszDocName : "", lpdi->lpszOutput); });
}

int StartPage(HDC hdc) {
    PdfJob *job = jobOf(hdc);
    return job ? job->startPage() : SP_ERROR;
}

int EndPage(HDC hdc) {
    PdfJob *job = jobOf(hdc);
    return job ? gdi::guarded<int>(SP_ERROR, [&] { return job->endPage(); }) : SP_ERROR;
}

int EndDoc(HDC hdc) {
    PdfJob *job = jobOf(hdc);
    return job ? gdi::guarded<int>(SP_ERROR, [&] { return job->endDoc(); }) : SP_ERROR;
}

int AbortDoc(HDC hdc) {
    PdfJob *job = jobOf(hdc);
    return job ? gdi::guarded<int>(SP_ERROR, [&] { return job->abortDoc(); }) : SP_ERROR;
}

} // extern "C"
