// A print job recorded as a PDF through cairo: the page of a printer device
// context, and the document and page calls that frame it.
#pragma once

#include <cairo.h>

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "gdi/printer.h"
#include "kernel/new_file.h"
#include "printing/destinations.h"

namespace w16::printing {

class PdfJob : public gdi::PrinterPage {
public:
    // copies: how many the printer makes of the job; the PDF file is one.
    PdfJob(Destination dest, const Paper &paper, int dpi, int copies = 1);
    ~PdfJob() override; // a job never ended is dropped
    PdfJob(const PdfJob &) = delete;
    PdfJob &operator=(const PdfJob &) = delete;

    const gdi::PrinterCaps &caps() const override { return caps_; }
    void polyline(const POINT *points, int n, const LOGPEN &pen) override;
    void arc(const RECT &box, double from, double extent, const LOGPEN &pen) override;
    void figure(const RECT &box, bool ellipse, const LOGPEN &pen, const COLORREF *fill) override;
    void text(int x, int top, const char *s, int n, gdi::RealFont &font, COLORREF color, const COLORREF *bk,
              const RECT *clip) override;
    void image(const gdi::PixelBlock &block, int x, int y, int w, int h) override;

    // The job id, or SP_ERROR. output: a file to write in place of the printer.
    int startDoc(const std::string &name, const char *output);
    int startPage();
    int endPage();
    int endDoc();
    int abortDoc();

private:
    bool drawing() const { return cr_ && pageOpen_; }
    bool setPen(const LOGPEN &pen);
    void flushText(); // draws the text run waiting, if any
    void drop(const std::string &why);
    std::string failure(const std::string &why) const; // the trace line of a failed job
    void close();

    Destination dest_;
    Paper paper_;
    gdi::PrinterCaps caps_;
    std::string docName_;
    enum class Keep { Numbered, Named, Spooled };
    Keep keep_ = Keep::Spooled; // in the print folder, in place of a named file, or sent to CUPS
    std::string path_;          // Named: the file to write
    kernel::NewFile out_;
    cairo_surface_t *surface_ = nullptr;
    cairo_t *cr_ = nullptr;
    // Plain texts of one font and colour, one after another, wait here to be
    // drawn with one call: the PDF then holds one text object for them.
    struct TextRun {
        cairo_font_face_t *face = nullptr;
        double size = 0;
        COLORREF color = 0;
        std::vector<cairo_glyph_t> glyphs;
        std::vector<cairo_text_cluster_t> clusters;
        std::string utf8;
    } run_;
    bool pageOpen_ = false;
    int pages_ = 0;
    int jobId_ = 0;
    int copies_ = 1;
};

// A printer device context for a destination, its jobs made copies times by
// the printer, its pages landscape when asked; null when none can be made.
HDC createPrinterContext(const Destination &dest, int copies = 1, bool landscape = false);

} // namespace w16::printing
