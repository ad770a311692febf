// What a printer context draws, as cairo paths, text and images in device
// pixels on the PDF page. A one-pixel pen runs through pixel centres, so a
// line covers the pixels the screen would, and text is real text.
#include <cairo-ft.h>
#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <map>
#include <tuple>
#include <vector>

#include "printing/pdf_face.h"
#include "printing/pdf_job.h"

namespace w16::printing {
namespace {

// cairo faces for the screen's fonts, one for each file, kept for the run.
cairo_font_face_t *cairoFaceFor(const gdi::RealFont &font) {
    static std::map<std::tuple<std::string, int, bool>, cairo_font_face_t *> faces;
    auto key = std::make_tuple(font.file(), font.faceIndex(), font.emboldened());
    auto it = faces.find(key);
    if (it != faces.end()) return it->second;
    cairo_font_face_t *face = newCairoFace(font.file(), font.faceIndex());
    if (face && cairo_font_face_status(face) != CAIRO_STATUS_SUCCESS) {
        cairo_font_face_destroy(face);
        face = nullptr;
    } else if (face && font.emboldened()) {
        cairo_ft_font_face_set_synthesize(face, CAIRO_FT_SYNTHESIZE_BOLD);
    }
    faces[key] = face;
    return face;
}

// The most pixels a picture is given at the printer's resolution (a page of
// 8.5 by 14 inches at 300 dpi).
constexpr size_t kMaxMaskPixels = size_t(2550) * 4200;

void setColor(cairo_t *cr, COLORREF c) {
    cairo_set_source_rgb(cr, GetRValue(c) / 255.0, GetGValue(c) / 255.0, GetBValue(c) / 255.0);
}

} // namespace

// Dash patterns of the screen's pens, grown to the printer's resolution.
bool PdfJob::setPen(const LOGPEN &pen) {
    if (pen.lopnStyle == PS_NULL) return false;
    setColor(cr_, pen.lopnColor);
    cairo_set_line_width(cr_, std::max(1, int(pen.lopnWidth.x)));
    cairo_set_line_cap(cr_, CAIRO_LINE_CAP_BUTT);
    cairo_set_line_join(cr_, CAIRO_LINE_JOIN_MITER);
    double unit = caps_.dpiX / 96.0;
    std::vector<double> dashes;
    if (pen.lopnWidth.x <= 1) {
        switch (pen.lopnStyle) {
        case PS_DASH: dashes = {18, 6}; break;
        case PS_DOT: dashes = {3, 3}; break;
        case PS_DASHDOT: dashes = {9, 6, 3, 6}; break;
        case PS_DASHDOTDOT: dashes = {9, 3, 3, 3, 3, 3}; break;
        default: break;
        }
    }
    for (double &d : dashes) d *= unit;
    cairo_set_dash(cr_, dashes.data(), int(dashes.size()), 0);
    return true;
}

void PdfJob::polyline(const POINT *points, int n, const LOGPEN &pen) {
    if (!drawing() || n < 2) return;
    flushText(); // what was drawn before stays below
    if (!setPen(pen)) return;
    // Each segment covers the pixels from its start up to, not including, its
    // end: the stroke runs through the pixel centres, moved back half a pixel.
    for (int i = 1; i < n; ++i) {
        double ax = points[i - 1].x + 0.5, ay = points[i - 1].y + 0.5;
        double bx = points[i].x + 0.5, by = points[i].y + 0.5;
        double len = std::hypot(bx - ax, by - ay);
        if (len == 0) continue;
        double ux = (bx - ax) / len * 0.5, uy = (by - ay) / len * 0.5;
        cairo_move_to(cr_, ax - ux, ay - uy);
        cairo_line_to(cr_, bx - ux, by - uy);
    }
    cairo_stroke(cr_);
}

void PdfJob::arc(const RECT &box, double from, double extent, const LOGPEN &pen) {
    if (!drawing()) return;
    flushText();
    if (!setPen(pen)) return;
    double w = std::max(1, int(pen.lopnWidth.x));
    bool inside = pen.lopnStyle == PS_INSIDEFRAME;
    // The outline runs through the edge pixels' centres (inside the box for
    // PS_INSIDEFRAME), as the screen draws it.
    double rx = (box.right - box.left - 1) / 2.0 - (inside ? (w - 1) / 2.0 : 0);
    double ry = (box.bottom - box.top - 1) / 2.0 - (inside ? (w - 1) / 2.0 : 0);
    if (rx <= 0 || ry <= 0) return;
    cairo_save(cr_);
    cairo_translate(cr_, (box.left + box.right) / 2.0, (box.top + box.bottom) / 2.0);
    cairo_scale(cr_, rx, ry);
    // Counter-clockwise on the page is the negative direction of cairo's angles.
    cairo_new_path(cr_);
    cairo_arc_negative(cr_, 0, 0, 1, -from, -(from + extent));
    cairo_restore(cr_);
    cairo_stroke(cr_);
}

void PdfJob::figure(const RECT &box, bool ellipse, const LOGPEN &pen, const COLORREF *fill) {
    if (!drawing() || box.right <= box.left || box.bottom <= box.top) return;
    bool outlined = pen.lopnStyle != PS_NULL;
    flushText();
    auto shape = [&](double inset) {
        double l = box.left + inset, t = box.top + inset, r = box.right - inset, b = box.bottom - inset;
        if (!outlined) { // without an outline the figure is one pixel smaller each way
            r -= 1;
            b -= 1;
        }
        cairo_new_path(cr_);
        if (!ellipse) {
            cairo_rectangle(cr_, l, t, r - l, b - t);
            return;
        }
        cairo_save(cr_);
        cairo_translate(cr_, (l + r) / 2, (t + b) / 2);
        cairo_scale(cr_, std::max((r - l) / 2, 0.01), std::max((b - t) / 2, 0.01));
        cairo_arc(cr_, 0, 0, 1, 0, 2 * M_PI);
        cairo_restore(cr_);
    };
    if (fill) {
        setColor(cr_, *fill);
        shape(0);
        cairo_fill(cr_);
    }
    if (outlined && setPen(pen)) {
        double w = std::max(1, int(pen.lopnWidth.x));
        shape(pen.lopnStyle == PS_INSIDEFRAME || w == 1 ? w / 2.0 : 0.5);
        cairo_stroke(cr_);
    }
}

void PdfJob::flushText() {
    if (run_.glyphs.empty()) return;
    cairo_set_font_face(cr_, run_.face);
    cairo_set_font_size(cr_, run_.size);
    setColor(cr_, run_.color);
    cairo_show_text_glyphs(cr_, run_.utf8.data(), int(run_.utf8.size()), run_.glyphs.data(), int(run_.glyphs.size()),
                           run_.clusters.data(), int(run_.clusters.size()), cairo_text_cluster_flags_t(0));
    run_.glyphs.clear();
    run_.clusters.clear();
    run_.utf8.clear();
}

void PdfJob::text(int x, int top, const char *s, int n, gdi::RealFont &font, COLORREF color, const COLORREF *bk,
                  const RECT *clip) {
    if (!drawing() || n <= 0) return;
    cairo_font_face_t *face = cairoFaceFor(font);
    if (!face) return;
    const gdi::FontMetrics &m = font.metrics();
    const LOGFONT &lf = font.logical();
    // A text with nothing of its own around it joins the run waiting.
    const bool plain = !clip && !bk && !lf.lfUnderline && !lf.lfStrikeOut;
    if (!plain || face != run_.face || font.emPixels() != run_.size || color != run_.color) flushText();
    // Every character where the screen's metrics put it, so that what the
    // program measured is what prints; each glyph carries its character.
    run_.face = face;
    run_.size = font.emPixels();
    run_.color = color;
    double pen = x, baseline = top + m.ascent;
    for (int i = 0; i < n; ++i) {
        auto ch = static_cast<uint8_t>(s[i]);
        std::string one = gdi::utf8Of1252(s + i, 1);
        run_.utf8 += one;
        run_.glyphs.push_back(cairo_glyph_t{font.glyphIndex(ch), pen, baseline});
        run_.clusters.push_back(cairo_text_cluster_t{int(one.size()), 1});
        pen += font.advance(ch);
    }
    if (plain) return;
    cairo_save(cr_);
    if (clip) {
        cairo_rectangle(cr_, clip->left, clip->top, clip->right - clip->left, clip->bottom - clip->top);
        cairo_clip(cr_);
    }
    if (bk) {
        setColor(cr_, *bk);
        cairo_rectangle(cr_, x, top, font.textWidth(s, n), m.height);
        cairo_fill(cr_);
    }
    flushText();
    auto rule = [&](double y) {
        cairo_rectangle(cr_, x, y, pen - x, m.lineThickness);
        cairo_fill(cr_);
    };
    if (lf.lfUnderline) rule(baseline + m.underlinePos);
    if (lf.lfStrikeOut) rule(baseline - m.strikeoutPos);
    cairo_restore(cr_);
}

// A picture of at most two colours (line art, a colouring picture) goes to
// the page at the printer's own resolution, as a one-bit mask of its darker
// colour over its lighter one, so that nothing between it and the paper
// smooths the enlarged pixels. Other pictures keep their own pixels, each
// enlarged as a sharp block.
void PdfJob::image(const gdi::PixelBlock &block, int x, int y, int w, int h) {
    if (!drawing() || block.width <= 0 || block.height <= 0 || w == 0 || h == 0) return;
    flushText();
    uint32_t colors[2] = {block.pixels[0], block.pixels[0]};
    bool twoColors = true;
    for (uint32_t p : block.pixels) {
        if (p == colors[0] || p == colors[1]) continue;
        if (colors[0] != colors[1]) {
            twoColors = false;
            break;
        }
        colors[1] = p;
    }
    int aw = std::abs(w), ah = std::abs(h);
    cairo_save(cr_);
    cairo_translate(cr_, w < 0 ? x + w : x, h < 0 ? y + h : y);
    if (twoColors && size_t(aw) * ah <= kMaxMaskPixels) {
        auto luma = [](uint32_t p) { return ((p >> 16) & 0xFF) * 30 + ((p >> 8) & 0xFF) * 59 + (p & 0xFF) * 11; };
        if (luma(colors[1]) > luma(colors[0])) std::swap(colors[0], colors[1]);
        uint32_t ink = colors[1];
        auto rgb = [](uint32_t p) { return RGB((p >> 16) & 0xFF, (p >> 8) & 0xFF, p & 0xFF); };
        setColor(cr_, rgb(colors[0]));
        cairo_rectangle(cr_, 0, 0, aw, ah);
        cairo_fill(cr_);
        if (ink != colors[0]) {
            cairo_surface_t *mask = cairo_image_surface_create(CAIRO_FORMAT_A1, aw, ah);
            if (cairo_surface_status(mask) == CAIRO_STATUS_SUCCESS) {
                cairo_surface_flush(mask);
                unsigned char *data = cairo_image_surface_get_data(mask);
                int stride = cairo_image_surface_get_stride(mask);
                std::vector<int> column(static_cast<size_t>(aw));
                for (int i = 0; i < aw; ++i) {
                    int s = int((long long)i * block.width / aw);
                    column[size_t(i)] = w < 0 ? block.width - 1 - s : s;
                }
                for (int j = 0; j < ah; ++j) {
                    int s = int((long long)j * block.height / ah);
                    const uint32_t *src = &block.pixels[size_t(h < 0 ? block.height - 1 - s : s) * block.width];
                    auto *row = reinterpret_cast<uint32_t *>(data + size_t(j) * stride);
                    std::memset(row, 0, size_t(stride));
                    for (int i = 0; i < aw; ++i)
                        if (src[column[size_t(i)]] == ink) row[i >> 5] |= uint32_t(1) << (i & 31);
                }
                cairo_surface_mark_dirty(mask);
                setColor(cr_, rgb(ink));
                cairo_pattern_t *bits = cairo_pattern_create_for_surface(mask);
                cairo_pattern_set_filter(bits, CAIRO_FILTER_NEAREST);
                cairo_mask(cr_, bits);
                cairo_pattern_destroy(bits);
            }
            cairo_surface_destroy(mask);
        }
        cairo_restore(cr_);
        return;
    }
    cairo_surface_t *img = cairo_image_surface_create(CAIRO_FORMAT_RGB24, block.width, block.height);
    if (cairo_surface_status(img) == CAIRO_STATUS_SUCCESS) {
        cairo_surface_flush(img);
        unsigned char *data = cairo_image_surface_get_data(img);
        int stride = cairo_image_surface_get_stride(img);
        for (int j = 0; j < block.height; ++j)
            std::memcpy(data + size_t(j) * stride, &block.pixels[size_t(j) * block.width], size_t(block.width) * 4);
        cairo_surface_mark_dirty(img);
        cairo_scale(cr_, double(aw) / block.width, double(ah) / block.height);
        if (w < 0 || h < 0) {
            cairo_translate(cr_, w < 0 ? block.width : 0, h < 0 ? block.height : 0);
            cairo_scale(cr_, w < 0 ? -1 : 1, h < 0 ? -1 : 1);
        }
        cairo_set_source_surface(cr_, img, 0, 0);
        // The PDF asks viewers not to smooth the enlarged pixels.
        cairo_pattern_set_filter(cairo_get_source(cr_), CAIRO_FILTER_NEAREST);
        cairo_rectangle(cr_, 0, 0, block.width, block.height);
        cairo_fill(cr_);
    }
    cairo_surface_destroy(img);
    cairo_restore(cr_);
}

} // namespace w16::printing
