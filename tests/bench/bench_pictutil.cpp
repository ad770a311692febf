// PCXtoPicData on a 512 by 384 256-colour backdrop, beside SDL2_image's PCX
// loader and ImageMagick decoding the same file to pixels, in one run.
//
//   build/tests/bench/bench_pictutil [--benchmark_repetitions=5]
//
// The file is the menu backdrop of the data folder when it has been made,
// otherwise a picture drawn here with the same kind of content.
#include <benchmark/benchmark.h>

#include <SDL2/SDL.h>
#include <SDL2/SDL_image.h>
#include <unistd.h>

#include <Magick++.h>

#include <cmath>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "picture/pictutil.h"
#include "resources/resources.h"

namespace {

namespace fs = std::filesystem;

const int kWidth = 512, kHeight = 384;
std::string gPath; // the picture, as a host path
HDC gDC;

void PutWord(std::vector<uint8_t> &b, size_t at, int v) {
    b[at] = static_cast<uint8_t>(v & 0xFF);
    b[at + 1] = static_cast<uint8_t>(v >> 8);
}

// A backdrop like the program's: sky and ground gradients, a sun and
// stripes, run-length encoded.
std::vector<uint8_t> DrawnBackdrop() {
    std::vector<uint8_t> file(128, 0);
    file[0] = 10, file[1] = 5, file[2] = 1, file[3] = 8, file[65] = 1;
    PutWord(file, 8, kWidth - 1);
    PutWord(file, 10, kHeight - 1);
    PutWord(file, 66, kWidth);
    for (int y = 0; y < kHeight; ++y) {
        std::vector<uint8_t> row(kWidth);
        for (int x = 0; x < kWidth; ++x) {
            int v = y < 250 ? 16 + y / 8 : 64 + ((x / 24 + y / 12) % 2) * 16 + (x * 7 + y * 3) % 5;
            if ((x - 400) * (x - 400) + (y - 80) * (y - 80) < 2500) v = 200 + (x + y) % 3;
            row[x] = static_cast<uint8_t>(v);
        }
        for (int i = 0; i < kWidth;) {
            int n = 1;
            while (i + n < kWidth && row[i + n] == row[i] && n < 63) ++n;
            if (n > 1 || row[i] >= 0xC0) file.push_back(static_cast<uint8_t>(0xC0 | n));
            file.push_back(row[i]);
            i += n;
        }
    }
    file.push_back(0x0C);
    for (int i = 0; i < 256; ++i) {
        file.push_back(static_cast<uint8_t>(i));
        file.push_back(static_cast<uint8_t>(255 - i));
        file.push_back(static_cast<uint8_t>((i * 5) & 255));
    }
    return file;
}

void Setup() {
    int nResources = 0, nStrings = 0;
    const RESOURCEDEF *resources = ProgramResources(&nResources);
    const STRINGDEF *strings = ProgramStrings(&nStrings);
    InstallResources(resources, nResources, strings, nStrings);

    char tmpl[] = "/tmp/numbrook-bench-XXXXXX";
    fs::path dir = mkdtemp(tmpl);
    fs::create_directory(dir / "NbkPak");
    const fs::path shipped = fs::path(NUMBROOK_DATA_DIR) / "NbkPak" / "nbkmenu.PCX";
    if (fs::exists(shipped)) {
        fs::copy_file(shipped, dir / "NbkPak" / "BENCH.PCX");
        std::printf("picture: %s\n", shipped.c_str());
    } else {
        std::vector<uint8_t> file = DrawnBackdrop();
        std::ofstream(dir / "NbkPak" / "BENCH.PCX", std::ios::binary)
            .write(reinterpret_cast<const char *>(file.data()), static_cast<std::streamsize>(file.size()));
        std::printf("picture: drawn by the benchmark\n");
    }
    fs::current_path(dir);
    gPath = (dir / "NbkPak" / "BENCH.PCX").string();
    std::printf("file: %ju bytes\n", static_cast<uintmax_t>(fs::file_size(gPath)));

    // A colour context, as the window's is.
    gDC = CreateCompatibleDC(NULL);
    SelectObject(gDC, CreateBitmap(kWidth, kHeight, 1, 32, NULL));
    Magick::InitializeMagick(nullptr);
}

void BM_PCXtoPicData(benchmark::State &state) {
    for (auto _ : state) {
        PICDATA pic = {};
        HPALETTE palette = 0;
        PCXtoPicData(gDC, "BENCH.PCX", &palette, &pic, FALSE);
        if (!pic.hPicBitmap) state.SkipWithError("the picture did not load");
        benchmark::DoNotOptimize(pic.hPicBitmap);
        FreePicData(&pic);
        SelectPalette(gDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(palette);
    }
}

// With a mask, as the sprite sheets are loaded.
void BM_PCXtoPicDataMasked(benchmark::State &state) {
    for (auto _ : state) {
        PICDATA pic = {};
        PCXtoPicData(gDC, "BENCH.PCX", NULL, &pic, TRUE);
        if (!pic.hMaskBitmap) state.SkipWithError("the picture did not load");
        FreePicData(&pic);
    }
}

// The platform's part of the load: a device bitmap from a 256-colour
// device-independent bitmap of the same size.
void BM_CreateDIBitmap(benchmark::State &state) {
    struct {
        BITMAPINFOHEADER header;
        RGBQUAD colors[256];
    } info = {};
    info.header = {sizeof(BITMAPINFOHEADER), kWidth, kHeight, 1, 8, BI_RGB, 0, 0, 0, 0, 0};
    for (int i = 0; i < 256; ++i) info.colors[i] = {BYTE(i), BYTE(255 - i), BYTE(i * 5), 0};
    std::vector<uint8_t> bits(kWidth * kHeight);
    for (size_t i = 0; i < bits.size(); ++i) bits[i] = static_cast<uint8_t>(i / 700);
    for (auto _ : state) {
        HBITMAP hbm = CreateDIBitmap(gDC, &info.header, CBM_INIT, bits.data(),
                                     reinterpret_cast<const BITMAPINFO *>(&info), DIB_RGB_COLORS);
        benchmark::DoNotOptimize(hbm);
        DeleteObject(hbm);
    }
}

// SDL2_image's PCX loader: the file to an 8-bit surface with its palette.
void BM_SDL2_image(benchmark::State &state) {
    for (auto _ : state) {
        SDL_RWops *rw = SDL_RWFromFile(gPath.c_str(), "rb");
        SDL_Surface *s = IMG_LoadPCX_RW(rw);
        SDL_RWclose(rw);
        if (!s) state.SkipWithError(IMG_GetError());
        benchmark::DoNotOptimize(s->pixels);
        SDL_FreeSurface(s);
    }
}

// The same, then to 32-bit pixels like the device bitmap.
void BM_SDL2_image_To32(benchmark::State &state) {
    for (auto _ : state) {
        SDL_RWops *rw = SDL_RWFromFile(gPath.c_str(), "rb");
        SDL_Surface *s = IMG_LoadPCX_RW(rw);
        SDL_RWclose(rw);
        if (!s) state.SkipWithError(IMG_GetError());
        SDL_Surface *c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        benchmark::DoNotOptimize(c->pixels);
        SDL_FreeSurface(c);
        SDL_FreeSurface(s);
    }
}

// ImageMagick through Magick++: read the file and take its pixels as RGBA bytes.
void BM_ImageMagick(benchmark::State &state) {
    std::vector<uint8_t> pixels(kWidth * kHeight * 4);
    for (auto _ : state) {
        Magick::Image image;
        image.read(gPath);
        image.write(0, 0, image.columns(), image.rows(), "RGBA", Magick::CharPixel, pixels.data());
        benchmark::DoNotOptimize(pixels.data());
    }
}

} // namespace

BENCHMARK(BM_PCXtoPicData)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_PCXtoPicDataMasked)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CreateDIBitmap)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SDL2_image)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_SDL2_image_To32)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_ImageMagick)->Unit(benchmark::kMicrosecond);

int main(int argc, char **argv) {
    Setup();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
