/*
 * Lays previews out in rows on a sheet of fixed width, draws them with titles and outlines, and
 * saves one PNG. The work takes two passes: the first only records positions, because the cairo
 * surface needs its height at creation; the second draws from those records. Pixels reach cairo
 * through a helper that flattens them over the checkerboard, and a failed write is thrown after
 * the cairo objects are released.
 */
#include "contact_sheet.h"

#include <cairo.h>

#include <algorithm>
#include <stdexcept>

namespace pictures {

namespace {

constexpr int kSheetWidth = 1800;
constexpr int kMargin = 16;
constexpr int kTitleHeight = 18;

// Transparent pixels shown over a grey checkerboard.
cairo_surface_t *toSurface(const Rgba &image) {
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, image.width, image.height);
    // Cairo wants a flush before direct pixel access and a mark_dirty afterwards. Rows are stride
    // bytes apart, which may exceed width * 4.
    cairo_surface_flush(s);
    unsigned char *data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x) {
            const uint8_t *p = image.at(x, y);
            unsigned checker = ((x / 4 + y / 4) % 2) ? 0xC8 : 0xE8;
            unsigned c[3];
            // Red 255 at alpha 128 over 0xE8 gives (255 * 128 + 232 * 127) / 255 = 243. The result
            // is opaque, so ARGB32 needs no premultiplying here.
            for (int k = 0; k < 3; ++k) c[k] = (p[k] * p[3] + checker * (255 - p[3])) / 255;
            reinterpret_cast<uint32_t *>(data + size_t(y) * stride)[x] = 0xFF000000u | c[0] << 16 | c[1] << 8 | c[2];
        }
    cairo_surface_mark_dirty(s);
    return s;
}

struct Placed {
    const Preview *preview;
    int x, y;
};

} // namespace

void writeContactSheet(const std::string &path, const std::vector<Built> &built) {
    std::vector<Placed> placed;
    int x = kMargin, y = kMargin, rowHeight = 0;
    for (const Built &b : built)
        for (const Preview &p : b.previews) {
            int w = p.image.width * p.zoom, h = p.image.height * p.zoom + kTitleHeight;
            // The right limit is 1784: pictures 512 wide land at x = 16, 544 and 1072, and a
            // fourth wraps. The x > kMargin test keeps a picture wider than the sheet from
            // wrapping out of an empty row.
            if (x > kMargin && x + w > kSheetWidth - kMargin) {
                x = kMargin;
                y += rowHeight + kMargin;
                rowHeight = 0;
            }
            placed.push_back({&p, x, y});
            x += w + kMargin;
            rowHeight = std::max(rowHeight, h);
        }
    int height = y + rowHeight + kMargin;

    cairo_surface_t *sheet = cairo_image_surface_create(CAIRO_FORMAT_RGB24, kSheetWidth, height);
    cairo_t *cr = cairo_create(sheet);
    cairo_set_source_rgb(cr, 0.97, 0.97, 0.95);
    cairo_paint(cr);
    cairo_select_font_face(cr, "DejaVu Sans", CAIRO_FONT_SLANT_NORMAL, CAIRO_FONT_WEIGHT_BOLD);
    for (const Placed &pl : placed) {
        const Preview &p = *pl.preview;
        cairo_set_source_rgb(cr, 0.1, 0.1, 0.2);
        cairo_set_font_size(cr, 12);
        cairo_move_to(cr, pl.x, pl.y + 13);
        cairo_show_text(cr, p.title.c_str());

        cairo_surface_t *img = toSurface(p.image);
        cairo_save(cr);
        cairo_translate(cr, pl.x, pl.y + kTitleHeight);
        cairo_scale(cr, p.zoom, p.zoom);
        cairo_set_source_surface(cr, img, 0, 0);
        // The filter belongs to the source pattern, so it has to follow set_source_surface;
        // nearest keeps zoomed pixels as sharp squares.
        cairo_pattern_set_filter(cairo_get_source(cr), CAIRO_FILTER_NEAREST);
        cairo_paint(cr);
        cairo_restore(cr);
        cairo_surface_destroy(img);

        static const double colours[][3] = {{1, 0.1, 0.6}, {0, 0.9, 1}, {1, 0.85, 0}, {0.3, 1, 0.2}, {1, 0.45, 0}};
        int n = 0;
        for (const Outline &o : p.outlines) {
            const double *c = colours[n++ % 5];
            cairo_set_source_rgb(cr, c[0], c[1], c[2]);
            cairo_set_line_width(cr, 1);
            // Drawn outside the scaled state so that the line stays one pixel wide. The half pixel
            // and the -1 keep it inside the box: 0 to 10 at zoom 2 runs from 0.5 to 19.5.
            cairo_rectangle(cr, pl.x + o.left * p.zoom + 0.5, pl.y + kTitleHeight + o.top * p.zoom + 0.5,
                            (o.right - o.left) * p.zoom - 1, (o.bottom - o.top) * p.zoom - 1);
            cairo_stroke(cr);
            if (!o.label.empty()) {
                cairo_set_font_size(cr, 10);
                cairo_move_to(cr, pl.x + o.left * p.zoom + 3, pl.y + kTitleHeight + o.top * p.zoom + 11);
                cairo_show_text(cr, o.label.c_str());
            }
        }
    }
    cairo_destroy(cr);
    cairo_status_t status = cairo_surface_write_to_png(sheet, path.c_str());
    cairo_surface_destroy(sheet);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

} // namespace pictures
