// PCX pictures into image and mask bitmaps, and masked drawing.
#include "picture/pictutil.h"

#include <string.h>

#include "media/strlist.h"

HPALETTE ghPalette;
PICDATA beadPicData;
PICDATA digitPicData;
PICDATA IconPicData;
PICDATA animPicData;
PICDATA cardPicData;
PICDATA backingPicData;

namespace {

typedef struct tagPCXHEADER {
    BYTE cPCXId;
    BYTE cVersion;
    BYTE cEncoding;
    BYTE cBitsPerPixel;
    WORD leftX, topY, rightX, bottomY;
    WORD displayXRes, displayYRes;
    BYTE cInternalPalette[48];
    BYTE cReserved;
    BYTE cNPlanes;
    WORD bytesPerRow;
    WORD paletteInfo;
} PCXHEADER;

const int kHeaderSize = 128;
const int kPaletteSize = 768; // the 256 colours at the end of an 8-bit file
const UINT kChunkSize = 32000;
const int kRowBufferSize = 768;
// Larger pictures are refused; the program's biggest, a colouring picture
// of 1200 by 1576 black and white pixels, takes 236 KB.
const DWORD kMaxImageBytes = 1u << 20;

WORD Word(const BYTE *at) { return static_cast<WORD>(at[0] | (at[1] << 8)); }

void ParseHeader(const BYTE *raw, PCXHEADER *h) {
    h->cPCXId = raw[0];
    h->cVersion = raw[1];
    h->cEncoding = raw[2];
    h->cBitsPerPixel = raw[3];
    h->leftX = Word(raw + 4);
    h->topY = Word(raw + 6);
    h->rightX = Word(raw + 8);
    h->bottomY = Word(raw + 10);
    h->displayXRes = Word(raw + 12);
    h->displayYRes = Word(raw + 14);
    memcpy(h->cInternalPalette, raw + 16, 48);
    h->cReserved = raw[64];
    h->cNPlanes = raw[65];
    h->bytesPerRow = Word(raw + 66);
    h->paletteInfo = Word(raw + 68);
}

// The encoded data, read a chunk at a time.
struct PCXREADER {
    HFILE hf;
    BYTE *chunk;
    UINT capacity;
    UINT pos, end;   // unread bytes of the chunk
    DWORD remaining; // bytes of the file not read yet
};

bool ReadChunk(PCXREADER *rd) {
    if (rd->remaining == 0) return false;
    UINT want = rd->remaining < rd->capacity ? rd->remaining : rd->capacity;
    UINT got = _lread(rd->hf, rd->chunk, want);
    if (got == 0 || got > want) {
        rd->remaining = 0;
        return false;
    }
    rd->remaining -= got;
    rd->pos = 0;
    rd->end = got;
    return true;
}

// Decodes one row of n bytes into row. A byte above 0xC0 repeats the next
// byte (its low six bits times); any other byte is itself. A run is cut at
// the row's end. Where the data ends, the rest of the row is 0.
void DecodeRow(PCXREADER *rd, BYTE *row, int n) {
    int filled = 0;
    while (filled < n) {
        if (rd->pos == rd->end && !ReadChunk(rd)) break;
        // Literal bytes straight from the chunk.
        const BYTE *src = rd->chunk + rd->pos;
        const BYTE *srcEnd = rd->chunk + rd->end;
        while (filled < n && src < srcEnd && *src <= 0xC0) row[filled++] = *src++;
        rd->pos = static_cast<UINT>(src - rd->chunk);
        if (filled == n || src == srcEnd) continue;

        int count = *src & 0x3F;
        ++rd->pos;
        if (rd->pos == rd->end && !ReadChunk(rd)) break;
        BYTE value = rd->chunk[rd->pos++];
        if (count > n - filled) count = n - filled;
        memset(row + filled, value, count);
        filled += count;
    }
    if (filled < n) memset(row + filled, 0, n - filled);
}

// One decoded picture on its way to bitmaps.
struct PCXIMAGE {
    int width, height, depth;
    int rowLen;     // bytes of an image row
    int maskRowLen; // bytes of a mask row
    BYTE *bits;     // image rows: bottom-up for depths 8 and 4, top-down for 1
    BYTE *mask;     // mask rows top-down, or null
    int blackPixel;
    int maskPixel;
};

int PixelOf(const PCXIMAGE &img, const BYTE *row, int planeBytes, int x) {
    switch (img.depth) {
    case 8: return row[x];
    case 4: {
        const int byte = x >> 3, bit = 7 - (x & 7);
        return ((row[byte] >> bit) & 1) << 3 | ((row[planeBytes + byte] >> bit) & 1) << 2 |
               ((row[2 * planeBytes + byte] >> bit) & 1) << 1 | ((row[3 * planeBytes + byte] >> bit) & 1);
    }
    default: return (row[x >> 3] >> (7 - (x & 7))) & 1;
    }
}

void PutPixel(const PCXIMAGE &img, BYTE *imageRow, int x, int value) {
    switch (img.depth) {
    case 8: imageRow[x] = static_cast<BYTE>(value); break;
    case 4:
        if (x & 1) imageRow[x >> 1] = static_cast<BYTE>((imageRow[x >> 1] & 0xF0) | value);
        else imageRow[x >> 1] = static_cast<BYTE>((imageRow[x >> 1] & 0x0F) | value << 4);
        break;
    default:
        if (value) imageRow[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
        else imageRow[x >> 3] &= static_cast<BYTE>(~(0x80 >> (x & 7)));
        break;
    }
}

// Places decoded row y into the image (and mask).
void StoreRow(PCXIMAGE &img, const BYTE *row, int planeBytes, int y) {
    BYTE *imageRow = img.bits + static_cast<size_t>(img.depth == 1 ? y : img.height - 1 - y) * img.rowLen;
    if (y == 0) img.maskPixel = PixelOf(img, row, planeBytes, 0);

    if (img.depth == 8 || img.depth == 1) {
        memcpy(imageRow, row, img.depth == 8 ? img.width : (img.width + 7) / 8);
    } else {
        for (int x = 0; x < img.width; ++x) PutPixel(img, imageRow, x, PixelOf(img, row, planeBytes, x));
    }
    if (!img.mask) return;

    // Pixels of the top-left pixel's value are transparent and made black.
    BYTE *maskRow = img.mask + static_cast<size_t>(y) * img.maskRowLen;
    if (img.depth == 8) {
        const BYTE key = static_cast<BYTE>(img.maskPixel), black = static_cast<BYTE>(img.blackPixel);
        for (int x = 0; x < img.width; x += 8) {
            const int n = img.width - x < 8 ? img.width - x : 8;
            BYTE bits = 0;
            for (int k = 0; k < n; ++k) {
                const bool opaque = row[x + k] != key;
                bits |= static_cast<BYTE>(opaque << (7 - k));
                imageRow[x + k] = opaque ? row[x + k] : black;
            }
            maskRow[x >> 3] = bits;
        }
        return;
    }
    for (int x = 0; x < img.width; ++x) {
        if (PixelOf(img, row, planeBytes, x) != img.maskPixel) maskRow[x >> 3] |= static_cast<BYTE>(0x80 >> (x & 7));
        else PutPixel(img, imageRow, x, img.blackPixel);
    }
}

struct LOADSTATE {
    HFILE hf = HFILE_ERROR;
    HGLOBAL hImage = 0, hMask = 0, hChunk = 0;
};

void ReleaseLoad(LOADSTATE &ls) {
    if (ls.hf != HFILE_ERROR) _lclose(ls.hf);
    const HGLOBAL blocks[] = {ls.hImage, ls.hMask, ls.hChunk};
    for (HGLOBAL h : blocks)
        if (h) {
            GlobalUnlock(h);
            GlobalFree(h);
        }
    ls = LOADSTATE();
}

void *LockedBlock(HGLOBAL *h, DWORD size) {
    *h = GlobalAlloc(GHND, size);
    return *h ? GlobalLock(*h) : nullptr;
}

// The picture's colours, as CreatePalette takes them.
struct PCXPALETTE {
    WORD palVersion, palNumEntries;
    PALETTEENTRY entries[256];
};

// The colours and the size of the encoded rows.
struct PCXLAYOUT {
    int nColors;
    int planeBytes; // bytes of one plane of a row
    int rowBytes;   // bytes of a whole row, all planes
    PCXPALETTE pal;
};

// Reads the header and the picture's size; leaves the file's length.
bool ReadHeader(HFILE hf, PCXHEADER *header, LONG *fileSize, PCXIMAGE &img) {
    BYTE raw[kHeaderSize];
    if (_lread(hf, raw, kHeaderSize) != static_cast<UINT>(kHeaderSize)) return false;
    ParseHeader(raw, header);
    *fileSize = _llseek(hf, 0, 2);
    if (*fileSize <= kHeaderSize) return false; // no picture data
    img.width = header->rightX - header->leftX + 1;
    img.height = header->bottomY - header->topY + 1;
    img.depth = header->cBitsPerPixel * header->cNPlanes;
    return img.width > 0 && img.height > 0;
}

// The colours by depth (those of 256 at the end of the file) and the rows'
// layout; leaves the file at the first row.
bool ReadPalette(HFILE hf, const PCXHEADER &header, LONG fileSize, PCXIMAGE &img, PCXLAYOUT &layout) {
    PALETTEENTRY *entries = layout.pal.entries;
    layout.planeBytes = header.bytesPerRow;
    layout.rowBytes = layout.planeBytes;
    switch (img.depth) {
    case 8: {
        layout.nColors = 256;
        BYTE rgb[kPaletteSize];
        if (fileSize < kPaletteSize || _llseek(hf, fileSize - kPaletteSize, 0) < 0 ||
            _lread(hf, rgb, kPaletteSize) != static_cast<UINT>(kPaletteSize))
            return false;
        for (int i = 0; i < layout.nColors; ++i) entries[i] = {rgb[3 * i], rgb[3 * i + 1], rgb[3 * i + 2], 0};
        img.rowLen = (img.width * 8 + 31) / 32 * 4;
        break;
    }
    case 4:
        layout.nColors = 16;
        for (int i = 0; i < layout.nColors; ++i) {
            const BYTE *c = header.cInternalPalette + 3 * i;
            entries[i] = {c[0], c[1], c[2], 0};
        }
        img.rowLen = (img.width * 4 + 31) / 32 * 4;
        layout.rowBytes = 4 * layout.planeBytes;
        break;
    case 1:
        layout.nColors = 2;
        entries[0] = {0, 0, 0, 0};
        entries[1] = {255, 255, 255, 0};
        img.rowLen = (img.width + 15) / 16 * 2;
        break;
    default: return false;
    }
    // A row must fit the row buffer and hold every pixel of the picture.
    if (layout.rowBytes > kRowBufferSize || layout.planeBytes < (img.depth == 8 ? img.width : (img.width + 7) / 8))
        return false;
    return _llseek(hf, kHeaderSize, 0) == kHeaderSize;
}

// The image block (a bitmap header with the colours, then the rows) and the
// mask; null when the picture is too large or there is no memory.
BYTE *AllocateImage(LOADSTATE &ls, PCXIMAGE &img, const PCXLAYOUT &layout, BOOL createMask) {
    img.maskRowLen = (img.width + 15) / 16 * 2;
    DWORD imageSize = static_cast<DWORD>(img.height) * img.rowLen;
    if (imageSize > kMaxImageBytes) return nullptr;
    DWORD dibHeaderSize = sizeof(BITMAPINFOHEADER) + layout.nColors * sizeof(RGBQUAD);
    BYTE *block = static_cast<BYTE *>(LockedBlock(&ls.hImage, dibHeaderSize + imageSize));
    if (!block) return nullptr;
    if (createMask) {
        img.mask = static_cast<BYTE *>(LockedBlock(&ls.hMask, static_cast<DWORD>(img.height) * img.maskRowLen));
        if (!img.mask) return nullptr;
    }
    img.bits = block + dibHeaderSize;
    img.blackPixel = FindBlackPixel(layout.pal.entries, layout.nColors);

    BITMAPINFOHEADER *bih = reinterpret_cast<BITMAPINFOHEADER *>(block);
    bih->biSize = sizeof(BITMAPINFOHEADER);
    bih->biWidth = img.width;
    bih->biHeight = img.height;
    bih->biPlanes = 1;
    bih->biBitCount = static_cast<WORD>(img.depth);
    RGBQUAD *colors = reinterpret_cast<RGBQUAD *>(block + sizeof(BITMAPINFOHEADER));
    const PALETTEENTRY *entries = layout.pal.entries;
    for (int i = 0; i < layout.nColors; ++i) colors[i] = {entries[i].peBlue, entries[i].peGreen, entries[i].peRed, 0};
    return block;
}

// Makes the picture's palette the caller's (replacing the one it held) or
// selects the program's own.
void SelectPicturePalette(HDC hdc, PCXLAYOUT &layout, HPALETTE *phPalette) {
    layout.pal.palVersion = 0x300;
    layout.pal.palNumEntries = static_cast<WORD>(layout.nColors);
    if (phPalette) {
        if (*phPalette) DeleteObject(*phPalette);
        *phPalette = CreatePalette(reinterpret_cast<const LOGPALETTE *>(&layout.pal));
        SelectPalette(hdc, *phPalette, FALSE);
    } else if (ghPalette) {
        SelectPalette(hdc, ghPalette, FALSE);
    }
    RealizePalette(hdc);
}

// Decodes every row into the image (and mask), reading the file in chunks.
bool ReadRows(LOADSTATE &ls, LONG fileSize, PCXIMAGE &img, const PCXLAYOUT &layout) {
    PCXREADER rd = {};
    rd.hf = ls.hf;
    rd.remaining = fileSize > kHeaderSize ? static_cast<DWORD>(fileSize - kHeaderSize) : 0;
    rd.capacity = fileSize < static_cast<LONG>(kChunkSize) ? static_cast<UINT>(fileSize) : kChunkSize;
    rd.chunk = rd.capacity ? static_cast<BYTE *>(LockedBlock(&ls.hChunk, rd.capacity)) : nullptr;
    if (!rd.chunk || !ReadChunk(&rd)) return false;
    BYTE row[kRowBufferSize];
    for (int y = 0; y < img.height; ++y) {
        DecodeRow(&rd, row, layout.rowBytes);
        StoreRow(img, row, layout.planeBytes, y);
    }
    return true;
}

// The image and mask bitmaps; false (with none kept) when one cannot be made.
bool MakeBitmaps(HDC hdc, const PCXIMAGE &img, const BYTE *block, LPPICDATA lpPicData) {
    if (img.mask) lpPicData->hMaskBitmap = CreateBitmap(img.width, img.height, 1, 1, img.mask);
    if (img.depth == 1) lpPicData->hPicBitmap = CreateBitmap(img.width, img.height, 1, 1, img.bits);
    else
        lpPicData->hPicBitmap = CreateDIBitmap(hdc, reinterpret_cast<const BITMAPINFOHEADER *>(block), CBM_INIT,
                                               img.bits, reinterpret_cast<const BITMAPINFO *>(block), DIB_RGB_COLORS);
    if (!lpPicData->hPicBitmap || (img.mask && !lpPicData->hMaskBitmap)) {
        FreePicData(lpPicData);
        return false;
    }
    return true;
}

} // namespace

void PCXtoPicData(HDC hdc, LPCSTR fileName, HPALETTE *phPalette, LPPICDATA lpPicData, BOOL createMask) {
    SetCursor(LoadCursor(NULL, IDC_WAIT));
    lpPicData->hPicBitmap = 0;
    lpPicData->hMaskBitmap = 0;

    char path[STRING_BUFFER_SIZE];
    GetIndCString(path, 2000, 1 + gDiskBased);
    lstrcpyn(path + lstrlen(path), fileName, STRING_BUFFER_SIZE - lstrlen(path));

    LOADSTATE ls;
    PCXHEADER header;
    PCXIMAGE img = {};
    PCXLAYOUT layout = {};
    LONG fileSize = 0;
    BYTE *block = nullptr;
    ls.hf = _lopen(path, READ);
    bool loaded = ls.hf != HFILE_ERROR && ReadHeader(ls.hf, &header, &fileSize, img) &&
                  ReadPalette(ls.hf, header, fileSize, img, layout) &&
                  (block = AllocateImage(ls, img, layout, createMask)) != nullptr;
    if (loaded) {
        SelectPicturePalette(hdc, layout, phPalette);
        loaded = ReadRows(ls, fileSize, img, layout) && MakeBitmaps(hdc, img, block, lpPicData);
    }
    SetCursor(LoadCursor(NULL, IDC_ARROW));
    ReleaseLoad(ls);
    if (loaded) return;
    if (phPalette && *phPalette) {
        SelectPalette(hdc, static_cast<HPALETTE>(GetStockObject(DEFAULT_PALETTE)), FALSE);
        DeleteObject(*phPalette);
    }
    if (phPalette) *phPalette = 0;
}

int FindBlackPixel(const PALETTEENTRY *colors, int nColors) {
    auto isBlack = [&](int i) { return colors[i].peRed == 0 && colors[i].peGreen == 0 && colors[i].peBlue == 0; };
    if (isBlack(0)) return 0;
    for (int i = nColors - 1; i > 0; --i)
        if (isBlack(i)) return i;
    return nColors - 1;
}

void FreePicData(LPPICDATA lpPicData) {
    if (lpPicData->hPicBitmap) DeleteObject(lpPicData->hPicBitmap);
    if (lpPicData->hMaskBitmap) DeleteObject(lpPicData->hMaskBitmap);
    lpPicData->hPicBitmap = 0;
    lpPicData->hMaskBitmap = 0;
}

void GetDDBSize(HBITMAP hBitmap, int *width, int *height) {
    BITMAP bm = {};
    if (!hBitmap || !GetObject(hBitmap, sizeof bm, &bm)) bm.bmWidth = bm.bmHeight = 0;
    *width = bm.bmWidth;
    *height = bm.bmHeight;
}

void GetDDBRect(HBITMAP hBitmap, LPRECT r) {
    int width, height;
    GetDDBSize(hBitmap, &width, &height);
    SetRect(r, 0, 0, width, height);
}

void AnimToRect(LPCRECT animSpec, LPRECT r) {
    RECT cell = *animSpec;
    if (cell.left < 0 || cell.top < 0) {
        r->left = cell.left * -25;
        r->top = cell.top * -25;
        r->right = r->left + cell.right;
        r->bottom = r->top + cell.bottom;
    } else {
        *r = cell;
    }
}

void DrawAnimMask(HDC hDestDC, LPCRECT destRect, LPPICDATA lpPicData, LPCRECT srcRect) {
    if (!lpPicData->hPicBitmap) return;
    RECT dest, src;
    AnimToRect(destRect, &dest);
    AnimToRect(srcRect, &src);
    const int w = dest.right - dest.left, h = dest.bottom - dest.top;

    HDC hMemDC = CreateCompatibleDC(hDestDC);
    if (!hMemDC) return;
    HGDIOBJ hOld = 0;
    if (lpPicData->hMaskBitmap) {
        // Clear the destination to black where the piece is opaque.
        hOld = SelectObject(hMemDC, lpPicData->hMaskBitmap);
        COLORREF oldText = SetTextColor(hDestDC, RGB(0, 0, 0));
        COLORREF oldBk = SetBkColor(hDestDC, RGB(255, 255, 255));
        BitBlt(hDestDC, dest.left, dest.top, w, h, hMemDC, src.left, src.top, 0x220326);
        SetTextColor(hDestDC, oldText);
        SetBkColor(hDestDC, oldBk);
        SelectObject(hMemDC, lpPicData->hPicBitmap);
    } else {
        hOld = SelectObject(hMemDC, lpPicData->hPicBitmap);
    }
    // Transparent pixels are black in the image, so OR leaves them alone.
    BitBlt(hDestDC, dest.left, dest.top, w, h, hMemDC, src.left, src.top, SRCPAINT);
    SelectObject(hMemDC, hOld);
    DeleteDC(hMemDC);
}
