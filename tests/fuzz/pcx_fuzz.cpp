// libFuzzer target: PCXtoPicData on any file, with mask and palette, into a
// colour device context. Each input must load or fail without touching
// memory outside its buffers and without leaving a block or a GDI object.
#include <stdint.h>
#include <stdlib.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>

#include "core/bridge.h"
#include "kernel/memory.h"
#include "picture/pictutil.h"
#include "resources/tables.h"

namespace {

HDC gDC;

void WriteInput(const uint8_t *data, size_t size) {
    FILE *f = std::fopen("NbkPak/FUZZ.PCX", "wb");
    if (!f) abort();
    if (size && std::fwrite(data, 1, size, f) != size) abort();
    std::fclose(f);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    InstallResources(nullptr, 0, kStringTable, kStringTableCount);
    char dir[] = "/tmp/numbrook-fuzz-XXXXXX";
    if (!mkdtemp(dir)) abort();
    std::filesystem::current_path(dir);
    std::filesystem::create_directory("NbkPak");
    gDC = CreateCompatibleDC(NULL);
    SelectObject(gDC, CreateBitmap(16, 16, 1, 32, NULL));
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WriteInput(data, size);
    const size_t blocks = w16::kernel::liveBlockCount();
    const size_t objects = w16::gdi::liveObjectCount();
    for (BOOL mask : {TRUE, FALSE}) {
        PICDATA pic = {};
        HPALETTE palette = 0;
        PCXtoPicData(gDC, "FUZZ.PCX", &palette, &pic, mask);
        if (pic.hPicBitmap) {
            int w = 0, h = 0;
            GetDDBSize(pic.hPicBitmap, &w, &h);
            if (w <= 0 || h <= 0) abort();
            if (mask && !pic.hMaskBitmap) abort();
        } else if (pic.hMaskBitmap || palette) {
            abort(); // a failed load leaves nothing behind
        }
        FreePicData(&pic);
        SelectPalette(gDC, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        if (palette) DeleteObject(palette);
    }
    if (w16::kernel::liveBlockCount() != blocks || w16::gdi::liveObjectCount() != objects) abort();
    return 0;
}
