// The document and page calls of a print job on a printer device context:
// the PDF is written while the pages are drawn; at the end it stays as the
// PDF file's result, or goes to the CUPS destination as one job.
#include <cairo-pdf.h>
#include <cairo.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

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

constexpr int kDpi = 300;
constexpr double kMmPerInch = 25.4;

std::string quoted(const std::string &s) { return "\"" + s + "\""; }

// Windows-1252 text as UTF-8, for file names, titles and the trace.
std::string utf8Of(const std::string &ansi) { return gdi::utf8Of1252(ansi.data(), ansi.size()); }

// A file name from a document name: no folder separators or control characters.
std::string fileStem(const std::string &docName) {
    std::string stem;
    for (char c : utf8Of(docName)) stem.push_back(c == '/' || (unsigned char)c < 0x20 ? '_' : c);
    if (stem.empty() || stem[0] == '.') stem = "Document" + stem;
    return stem;
}

// Creates NAME.pdf in folder, or NAME (2).pdf and on when it is taken, never
// opening a file that exists. -1 when none can be made.
int createNumbered(const std::string &folder, const std::string &stem, std::string &path) {
    for (int n = 1; n < 1000; ++n) {
        path = folder + "/" + stem + (n == 1 ? "" : " (" + std::to_string(n) + ")") + ".pdf";
        int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
        if (fd >= 0 || errno != EEXIST) return fd;
    }
    return -1;
}

cairo_status_t writeTo(void *closure, const unsigned char *data, unsigned int length) {
    return std::fwrite(data, 1, length, static_cast<FILE *>(closure)) == length ? CAIRO_STATUS_SUCCESS
                                                                                : CAIRO_STATUS_WRITE_ERROR;
}

int gLastJobId = 0;

PdfJob *jobOf(HDC hdc) { return dynamic_cast<PdfJob *>(gdi::printerPageOf(hdc)); }

} // namespace

PdfJob::PdfJob(Destination dest, const Paper &paper, int dpi, int copies)
    : dest_(std::move(dest)), paper_(paper), copies_(dest_.pdfFile ? 1 : std::max(copies, 1)) {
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
    if (surface_) return SP_ERROR;
    docName_ = name;
    pages_ = 0;
    int fd = -1;
    if (output && *output) {
        path_ = output;
        keepFile_ = true;
        fd = ::open(path_.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0644);
    } else if (dest_.pdfFile) {
        std::string folder = printFolder();
        keepFile_ = true;
        if (makeFolders(folder)) fd = createNumbered(folder, fileStem(name), path_);
    } else {
        const char *tmp = std::getenv("TMPDIR");
        std::string pattern = std::string(tmp && *tmp ? tmp : "/tmp") + "/numbrook-job-XXXXXX.pdf";
        std::vector<char> buf(pattern.begin(), pattern.end());
        buf.push_back(0);
        keepFile_ = false;
        fd = ::mkstemps(buf.data(), 4);
        path_ = buf.data();
    }
    if (fd < 0) {
        trace::line("print-job-failed " + quoted(utf8Of(name)) + " to " + quoted(dest_.name) + ": " +
                    std::strerror(errno) + (path_.empty() ? "" : " (" + path_ + ")"));
        path_.clear();
        return SP_ERROR;
    }
    file_ = ::fdopen(fd, "wb");
    if (!file_) {
        ::close(fd);
        drop(std::strerror(errno));
        return SP_ERROR;
    }
    double pt = 72 / kMmPerInch;
    surface_ = cairo_pdf_surface_create_for_stream(writeTo, file_, paper_.width * pt, paper_.height * pt);
    cr_ = cairo_create(surface_);
    if (cairo_status(cr_) != CAIRO_STATUS_SUCCESS) {
        drop(cairo_status_to_string(cairo_status(cr_)));
        return SP_ERROR;
    }
    cairo_pdf_surface_set_metadata(surface_, CAIRO_PDF_METADATA_TITLE, utf8Of(name).c_str());
    // Device pixels from the printable area's corner; nothing prints outside it.
    cairo_scale(cr_, 72.0 / caps_.dpiX, 72.0 / caps_.dpiY);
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
    cairo_show_page(cr_);
    pageOpen_ = false;
    ++pages_;
    return 1;
}

void PdfJob::close() {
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
    close();
    if (file_) std::fclose(file_);
    file_ = nullptr;
    if (!path_.empty()) ::unlink(path_.c_str());
    trace::line("print-job-failed " + quoted(utf8Of(docName_)) + " to " + quoted(dest_.name) + ": " + why);
    path_.clear();
}

int PdfJob::endDoc() {
    if (!surface_) return SP_ERROR;
    if (pageOpen_) endPage();
    cairo_surface_finish(surface_);
    cairo_status_t status = cairo_surface_status(surface_);
    if (status != CAIRO_STATUS_SUCCESS) {
        drop(cairo_status_to_string(status));
        return SP_ERROR;
    }
    close();
    bool written = std::fclose(file_) == 0;
    file_ = nullptr;
    if (!written) {
        drop(std::strerror(errno));
        return SP_ERROR;
    }
    std::string head = "print-job " + quoted(utf8Of(docName_)) + " pages " + std::to_string(pages_) + " to " +
                       quoted(dest_.name);
    if (keepFile_) {
        trace::line(head + " file " + quoted(path_));
        path_.clear();
        return jobId_;
    }
    std::string error;
    int id = sendToCups(dest_.name, path_, utf8Of(docName_), copies_, error);
    ::unlink(path_.c_str());
    path_.clear();
    if (!id) {
        trace::line("print-job-failed " + quoted(utf8Of(docName_)) + " to " + quoted(dest_.name) + ": " + error);
        return SP_ERROR;
    }
    trace::line(head + " job " + std::to_string(id) + (copies_ > 1 ? " copies " + std::to_string(copies_) : ""));
    return jobId_;
}

int PdfJob::abortDoc() {
    if (!surface_) return SP_ERROR;
    drop("the job was aborted");
    return 1;
}

HDC createPrinterContext(const Destination &dest, int copies) {
    try {
        return gdi::createPrinterDC(std::make_unique<PdfJob>(dest, paperFor(dest), kDpi, copies));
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
