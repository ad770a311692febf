// Renders the application icon: 32 by 32 straight RGBA as a C++ source for
// the program, 64 by 64 as a PNG for the desktop, and PNGs of further sizes
// for the installed icon theme.
// Usage: numbrook_icon_maker ICON.svg OUT.cpp OUT.png|- [SIZE PNG]...
#include "raster.h"

#include <cairo.h>

#include <filesystem>
#include <fstream>
#include <iostream>
#include <stdexcept>

using namespace pictures;

namespace {

// Writes the bytes as decimal numbers, 32 to a line, which is eight pixels. The array length in
// the text is fixed at 32 * 32 * 4 = 4096, so the icon must be 32 by 32. The extern line ahead of
// the definition matters: a const at namespace scope otherwise has internal linkage in C++, and
// other sources could not link to it.
void writeSource(const std::string &path, const Rgba &icon) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream out(path, std::ios::trunc);
    out << "// Made by numbrook_icon_maker from assets/pictures/app_icon.svg: 32 by 32,\n"
           "// straight RGBA, top row first.\n"
           "extern const unsigned char numbrook_app_icon_rgba[32 * 32 * 4];\n"
           "const unsigned char numbrook_app_icon_rgba[32 * 32 * 4] = {\n";
    for (size_t i = 0; i < icon.px.size(); ++i)
        out << int(icon.px[i]) << (i + 1 < icon.px.size() ? "," : "") << ((i + 1) % 32 == 0 ? "\n" : "");
    out << "};\n";
    if (!out) throw std::runtime_error("cannot write " + path);
}

void writePng(const std::string &path, const Rgba &icon) {
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    cairo_surface_t *s = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, icon.width, icon.height);
    cairo_surface_flush(s);
    unsigned char *data = cairo_image_surface_get_data(s);
    int stride = cairo_image_surface_get_stride(s);
    for (int y = 0; y < icon.height; ++y)
        for (int x = 0; x < icon.width; ++x) {
            const uint8_t *p = icon.at(x, y);
            uint32_t a = p[3];
            // Cairo's ARGB32 holds colour premultiplied by alpha, while Rgba is straight: red 200
            // at alpha 128 is stored as 200 * 128 / 255 = 100.
            uint32_t r = p[0] * a / 255, g = p[1] * a / 255, b = p[2] * a / 255;
            reinterpret_cast<uint32_t *>(data + size_t(y) * stride)[x] = a << 24 | r << 16 | g << 8 | b;
        }
    cairo_surface_mark_dirty(s);
    cairo_status_t status = cairo_surface_write_to_png(s, path.c_str());
    cairo_surface_destroy(s);
    if (status != CAIRO_STATUS_SUCCESS) throw std::runtime_error("cannot write " + path);
}

} // namespace

int main(int argc, char **argv) {
    // Three fixed arguments followed by pairs make argc even: 4 without extra sizes, 6 with one.
    if (argc < 4 || argc % 2 != 0) {
        std::cerr << "usage: " << argv[0] << " ICON.svg OUT.cpp OUT.png|- [SIZE PNG]...\n";
        return 2;
    }
    try {
        std::string svg = readTextFile(argv[1]);
        writeSource(argv[2], renderSvg(svg, "", 32, 32));
        if (std::string(argv[3]) != "-") writePng(argv[3], renderSvg(svg, "", 64, 64));
        for (int i = 4; i + 1 < argc; i += 2) {
            // stoi throws when the text does not start with a number; the handler below turns that
            // into exit code 1, distinct from 2 for wrong usage. Files written before a failure
            // remain.
            int size = std::stoi(argv[i]);
            writePng(argv[i + 1], renderSvg(svg, "", size, size));
        }
    } catch (const std::exception &e) {
        std::cerr << "numbrook_icon_maker: " << e.what() << "\n";
        return 1;
    }
    return 0;
}
