/*
 * Keeps one current list of rectangles in a movable global block, where a screen's clickable areas
 * are looked up by number. A list is read from a resource by LoadRectData, or built by
 * CreateRectData, which appends menu plates through AddRect. Both drop the old list first, and
 * GetRect then reads single entries back. The count stands both in the block's first word and in
 * nChoices, and whatever changes one must change the other.
 */
#include "picture/rectutil.h"

#include "media/strlist.h"
#include "picture/fontutil.h"
#include "shell/globals.h"

HGLOBAL rectData;
short nChoices;
RECT promptArea;
RECT problemPoint;

namespace {

// Byte offset of rectangle k (from 1) in the block and in the resource.
DWORD RectOffset(int k) { return 2 + 8 * static_cast<DWORD>(k - 1); }

// Low byte first, and the cast to short restores the sign: the bytes FF FF give -1.
short ReadWord(const BYTE *at) { return static_cast<short>(at[0] | (at[1] << 8)); }

void WriteWord(BYTE *at, int value) {
    at[0] = static_cast<BYTE>(value & 0xFF);
    at[1] = static_cast<BYTE>((value >> 8) & 0xFF);
}

void WriteRect(BYTE *block, int k, int left, int top, int right, int bottom) {
    BYTE *at = block + RectOffset(k);
    WriteWord(at, left);
    WriteWord(at + 2, top);
    WriteWord(at + 4, right);
    WriteWord(at + 6, bottom);
}

} // namespace

void LoadRectData(int which) {
    char name[16];
    wsprintf(name, "RECT%d", which);
    HRSRC hRsrc = FindResource(ghInstance, name, RT_RCDATA);
    HGLOBAL hRes = hRsrc ? LoadResource(ghInstance, hRsrc) : 0;
    const BYTE *stored = hRes ? static_cast<const BYTE *>(LockResource(hRes)) : nullptr;
    DWORD size = hRsrc ? SizeofResource(ghInstance, hRsrc) : 0;
    // The old list goes even when the new resource cannot be found, which leaves an empty list
    // rather than the last screen's rectangles.
    UnloadRectData();
    if (!stored || size < 2) {
        if (hRes) FreeResource(hRes);
        return;
    }

    // A count larger than the resource holds is cut to what is there.
    int count = ReadWord(stored);
    if (count < 0) count = 0;
    // A 20-byte resource that claims 5 rectangles has room for (20 - 2) / 8 = 2, so 2 are read.
    if (static_cast<DWORD>(count) > (size - 2) / 8) count = static_cast<int>((size - 2) / 8);

    // The offset of the rectangle after the last is the size of the block: 3 rectangles take 2 + 8
    // * 3 = 26 bytes.
    rectData = GlobalAlloc(GHND, RectOffset(count + 1));
    BYTE *block = rectData ? static_cast<BYTE *>(GlobalLock(rectData)) : nullptr;
    if (block) {
        WriteWord(block, count);
        for (int k = 1; k <= count; ++k) {
            const BYTE *at = stored + RectOffset(k);
            // The resource stores top, left, bottom, right, while the block wants left, top,
            // right, bottom, so each pair is swapped.
            WriteRect(block, k, ReadWord(at + 2), ReadWord(at), ReadWord(at + 6), ReadWord(at + 4));
        }
        nChoices = static_cast<short>(count);
        GlobalUnlock(rectData);
    } else if (rectData) {
        GlobalFree(rectData);
        rectData = 0;
    }
    UnlockResource(hRes);
    FreeResource(hRes);
}

void UnloadRectData(void) {
    if (rectData) GlobalFree(rectData);
    rectData = 0;
    nChoices = 0;
}

void FreeRectData(void) { UnloadRectData(); }

void AddRect(LPCRECT aRect) {
    int count = 0;
    if (rectData) {
        const BYTE *block = static_cast<const BYTE *>(GlobalLock(rectData));
        if (!block) return;
        count = ReadWord(block);
        GlobalUnlock(rectData);
        HGLOBAL grown = GlobalReAlloc(rectData, RectOffset(count + 2), GMEM_MOVEABLE | GMEM_ZEROINIT);
        // A failed GlobalReAlloc leaves the old block valid, so the list stays as it was, without
        // the new rectangle.
        if (!grown) return;
        rectData = grown;
    } else {
        rectData = GlobalAlloc(GHND, RectOffset(2));
        nChoices = 0;
        if (!rectData) return;
    }
    BYTE *block = static_cast<BYTE *>(GlobalLock(rectData));
    if (!block) return;
    WriteWord(block, count + 1);
    WriteRect(block, count + 1, aRect->left, aRect->top, aRect->right, aRect->bottom);
    nChoices = static_cast<short>(count + 1);
    GlobalUnlock(rectData);
}

// A number outside 1 to nChoices, or a missing list, gives an empty rectangle.
void GetRect(int which, LPRECT theRect) {
    SetRectEmpty(theRect);
    if (!rectData || which < 1 || which > nChoices) return;
    const BYTE *block = static_cast<const BYTE *>(GlobalLock(rectData));
    if (!block) return;
    const BYTE *at = block + RectOffset(which);
    SetRect(theRect, ReadWord(at), ReadWord(at + 2), ReadWord(at + 4), ReadWord(at + 6));
    GlobalUnlock(rectData);
}

void MenuItemPlate(HDC hdc, LPCRECT boundsRect, int rsrcNum, int item, LPRECT plate) {
    int oldFont = GetFontNum();
    int h = GetFontHeight(hdc, sfont);
    // Items are 2 * h apart and plates h * 7 / 4 high. With h 16, a top of 172 and item 3, the
    // plate runs from 243 to 271, leaving 4 pixels before the next.
    int y = boundsRect->top + 7 + (item - 1) * 2 * h;
    char text[STRING_BUFFER_SIZE];
    GetIndCString(text, rsrcNum, item);
    text[63] = 0;
    SelectFont(hdc, sfont);
    TextFace(hdc, FW_BOLD); // the items are drawn in bold
    int w = StringPixelWidth(hdc, text[0] == '*' ? text + 1 : text);
    SelectFont(hdc, oldFont);
    int left = (boundsRect->left + boundsRect->right - (w + 20)) / 2;
    SetRect(plate, left, y, left + w + 20, y + h * 7 / 4);
}

void CreateRectData(HDC hdc, LPCRECT boundsRect, int rsrcNum) {
    UnloadRectData();
    if (rsrcNum > 0) {
        int nLines = GetNStrings(rsrcNum);
        for (int i = 1; i <= nLines; ++i) {
            // the plate the item is drawn on, 4 pixels in at the top and the bottom
            RECT r;
            MenuItemPlate(hdc, boundsRect, rsrcNum, i, &r);
            InflateRect(&r, 0, -4);
            AddRect(&r);
        }
    } else {
        // Without a list of items the whole area becomes rectangle 1, as for the score box.
        AddRect(boundsRect);
    }
}
