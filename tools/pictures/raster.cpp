/*
 * Turns SVG text into straight RGBA images through librsvg and cairo, and holds the plain pixel
 * and text helpers used around that. renderSvg parses, applies the style sheet, draws onto a cairo
 * surface and converts the result out of premultiplied form. Library failures become
 * std::runtime_error with the library's message. The pixel helpers work on Rgba buffers alone;
 * crop, paste and composite clip at the image edges, so their offsets may be negative.
 */
#include "raster.h"

#include <cairo.h>
#include <librsvg/rsvg.h>

#include <algorithm>
#include <fstream>
#include <memory>
#include <sstream>
#include <stdexcept>

namespace pictures {

namespace {

struct GErrorFree {
    void operator()(GError *e) const { g_error_free(e); }
};

// Takes ownership of the error and frees it once the message has been copied into the result. A
// null error gives "unknown error".
std::string takeMessage(GError *error) {
    std::unique_ptr<GError, GErrorFree> owned(error);
    return owned ? owned->message : "unknown error";
}

} // namespace

Rgba renderSvg(const std::string &svgText, const std::string &css, int width, int height, const Viewport &viewport) {
    GError *error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svgText.data()), svgText.size(), &error),
        g_object_unref);
    if (!handle) throw std::runtime_error("SVG does not parse: " + takeMessage(error));
    // The style sheet must be set before the document is rendered, or it has no effect on the
    // drawing.
    if (!css.empty() &&
        !rsvg_handle_set_stylesheet(handle.get(), reinterpret_cast<const guint8 *>(css.data()), css.size(), &error))
        throw std::runtime_error("style sheet does not parse: " + takeMessage(error));

    cairo_surface_t *surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, width, height);
    cairo_t *cr = cairo_create(surface);
    RsvgRectangle vp{viewport.x, viewport.y, viewport.width, viewport.height};
    bool ok = rsvg_handle_render_document(handle.get(), cr, &vp, &error);
    // Drawing must be finished and flushed before the surface's memory is read directly.
    cairo_destroy(cr);
    cairo_surface_flush(surface);
    if (!ok) {
        // The surface is a raw cairo object with no owner to release it, so it is destroyed by
        // hand before the throw as well as at the end.
        cairo_surface_destroy(surface);
        throw std::runtime_error("SVG does not render: " + takeMessage(error));
    }

    // Cairo keeps premultiplied native-endian ARGB words.
    Rgba out(width, height);
    const unsigned char *data = cairo_image_surface_get_data(surface);
    int stride = cairo_image_surface_get_stride(surface);
    for (int y = 0; y < height; ++y) {
        // Rows are found by stride, since cairo may pad them beyond width * 4 bytes.
        const auto *row = reinterpret_cast<const uint32_t *>(data + size_t(y) * stride);
        for (int x = 0; x < width; ++x) {
            uint32_t argb = row[x];
            uint8_t a = argb >> 24;
            uint8_t *p = out.at(x, y);
            p[3] = a;
            // A fully transparent pixel keeps zero colour; going on would divide by zero.
            if (a == 0) continue;
            for (int c = 0; c < 3; ++c) {
                unsigned v = (argb >> (16 - 8 * c)) & 0xFF;
                // Undoes the premultiplication, rounding to nearest: at alpha 128 a stored 64
                // becomes (64 * 255 + 64) / 128 = 128. The shifts 16, 8 and 0 pick red, green and
                // blue.
                p[c] = uint8_t(std::min(255u, (v * 255 + a / 2) / a));
            }
        }
    }
    cairo_surface_destroy(surface);
    return out;
}

Rgba renderSvg(const std::string &svgText, const std::string &css, int width, int height) {
    return renderSvg(svgText, css, width, height, Viewport{0, 0, double(width), double(height)});
}

// Returns false and leaves box untouched when the id is absent. The box is the logical one, which
// leaves out stroke width, unlike the ink box.
bool elementBox(const std::string &svgText, const std::string &id, Viewport &box) {
    GError *error = nullptr;
    std::unique_ptr<RsvgHandle, decltype(&g_object_unref)> handle(
        rsvg_handle_new_from_data(reinterpret_cast<const guint8 *>(svgText.data()), svgText.size(), &error),
        g_object_unref);
    if (!handle) throw std::runtime_error("SVG does not parse: " + takeMessage(error));
    std::string ref = "#" + id;
    if (!rsvg_handle_has_sub(handle.get(), ref.c_str())) return false;
    gdouble w = 0, h = 0;
    if (!rsvg_handle_get_intrinsic_size_in_pixels(handle.get(), &w, &h)) throw std::runtime_error("SVG has no size");
    RsvgRectangle viewport{0, 0, w, h}, ink{}, logical{};
    if (!rsvg_handle_get_geometry_for_layer(handle.get(), ref.c_str(), &viewport, &ink, &logical, &error))
        throw std::runtime_error("no geometry for " + ref + ": " + takeMessage(error));
    box = Viewport{logical.x, logical.y, logical.width, logical.height};
    return true;
}

std::string readTextFile(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    if (!in) throw std::runtime_error("cannot read " + path);
    std::ostringstream text;
    text << in.rdbuf();
    return text.str();
}

std::string replaceAll(std::string text, const std::vector<std::pair<std::string, std::string>> &swaps) {
    for (const auto &[from, to] : swaps) {
        // An empty pattern matches everywhere, so the loop below would never end.
        if (from.empty()) continue;
        // The search resumes after the inserted text, so "a" to "aa" ends. Swaps run in order, and
        // a later one also sees what earlier ones inserted.
        for (size_t at = text.find(from); at != std::string::npos; at = text.find(from, at + to.size()))
            text.replace(at, from.size(), to);
    }
    return text;
}

// Areas beyond the source stay transparent black.
Rgba crop(const Rgba &src, int x, int y, int w, int h) {
    Rgba out(w, h);
    for (int j = 0; j < h; ++j)
        for (int i = 0; i < w; ++i)
            if (x + i >= 0 && x + i < src.width && y + j >= 0 && y + j < src.height)
                std::copy_n(src.at(x + i, y + j), 4, out.at(i, j));
    return out;
}

void paste(Rgba &dst, const Rgba &src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i)
            if (x + i >= 0 && x + i < dst.width && y + j >= 0 && y + j < dst.height)
                std::copy_n(src.at(i, j), 4, dst.at(x + i, y + j));
}

void composite(Rgba &dst, const Rgba &src, int x, int y) {
    for (int j = 0; j < src.height; ++j)
        for (int i = 0; i < src.width; ++i) {
            if (x + i < 0 || x + i >= dst.width || y + j < 0 || y + j >= dst.height) continue;
            const uint8_t *s = src.at(i, j);
            uint8_t *d = dst.at(x + i, y + j);
            double sa = s[3] / 255.0, da = d[3] / 255.0;
            // Source-over on straight colours: 200 at alpha 128 over an opaque 100 gives 150,
            // still opaque.
            double oa = sa + da * (1 - sa);
            if (oa <= 0) continue;
            for (int c = 0; c < 3; ++c) d[c] = uint8_t((s[c] * sa + d[c] * da * (1 - sa)) / oa + 0.5);
            d[3] = uint8_t(oa * 255 + 0.5);
        }
}

// The factor must be at least 1. Leftover columns and rows are dropped: a width of 101 at factor 2
// gives 50.
Rgba shrunk(const Rgba &src, int factor) {
    Rgba out(src.width / factor, src.height / factor);
    for (int y = 0; y < out.height; ++y)
        for (int x = 0; x < out.width; ++x)
            for (int c = 0; c < 4; ++c) {
                unsigned sum = 0;
                for (int j = 0; j < factor; ++j)
                    for (int i = 0; i < factor; ++i) sum += src.at(x * factor + i, y * factor + j)[c];
                out.at(x, y)[c] = uint8_t(sum / unsigned(factor * factor));
            }
    return out;
}

Rgba dimmed(const Rgba &src, uint8_t toward, double amount) {
    Rgba out = src;
    for (size_t i = 0; i < out.px.size(); i += 4) {
        double grey = 0.3 * out.px[i] + 0.59 * out.px[i + 1] + 0.11 * out.px[i + 2];
        // Grey 100 moved toward 255 by 0.5 gives 178. Alpha is left as it was.
        auto v = uint8_t(grey + (toward - grey) * amount + 0.5);
        out.px[i] = out.px[i + 1] = out.px[i + 2] = v;
    }
    return out;
}

} // namespace pictures
