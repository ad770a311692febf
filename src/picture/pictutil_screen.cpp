// Screen composition: the backdrop with its menu, the off-screen page,
// saved pieces of the screen and the small drawing helpers.
#include "media/congrats.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"

// offScreenDC holds the page bitmap permanently once DisplayToOffR has made it, whereas backdropDC
// holds the backdrop bitmap just for the length of one copy.
HDC offScreenDC;
PICDATA offScreen;
HDC backdropDC;
PICDATA backdrop;
// Number of the picture that backdrop was loaded for. SwitchScreen compares against it, so going
// to another menu on the same picture reloads nothing.
short lastPicNum;
short gMenuRsrc;
short gNChoices;
RECT gMenuRect;
SAVEDATA gFocusSave;

namespace {

const int kMenuPrompt = 991;
const int kPictureList = 2100;

// Selects and realizes the screen palette before colours are copied. The palette that was selected
// before is not put back, so the context keeps ghPalette.
void UsePalette(HDC hdc) {
    if (!ghPalette) return;
    SelectPalette(hdc, ghPalette, FALSE);
    RealizePalette(hdc);
}

void BackdropSize(int *width, int *height) {
    GetDDBSize(backdrop.hPicBitmap, width, height);
    // A zero size would give an empty page and a menu at negative coordinates, so the standard
    // page size stands in when there is no usable bitmap size.
    if (*width == 0 || *height == 0) {
        *width = PAGE_WIDTH;
        *height = PAGE_HEIGHT;
    }
}

// Copies a rectangle between two contexts with the given text and
// background colours, which a monochrome side turns its bits into.
void CopyWithColors(HDC hdcDest, HDC hdcSrc, const RECT &r, int destX, int destY, COLORREF text, COLORREF bk,
                    HDC hdcColors) {
    // Between a monochrome and a colour side, 0 bits stand for the text colour and 1 bits for the
    // background colour. The old colours are put back afterwards because the same context is used
    // for drawing text.
    COLORREF oldText = SetTextColor(hdcColors, text);
    COLORREF oldBk = SetBkColor(hdcColors, bk);
    BitBlt(hdcDest, destX, destY, r.right - r.left, r.bottom - r.top, hdcSrc, r.left, r.top, SRCCOPY);
    SetTextColor(hdcColors, oldText);
    SetBkColor(hdcColors, oldBk);
}

// Draws the prompt across the bottom edge of the menu, then each item on its plate. The plates
// come from MenuItemPlate, which CreateRectData also uses, so what is drawn and what is hit stay
// in step.
void DrawMenuItems(HDC hdc) {
    const int h = GetFontHeight(hdc, sfont);
    char text[STRING_BUFFER_SIZE];

    GetIndCString(text, kMenuPrompt, 0);
    SetBkMode(hdc, TRANSPARENT);
    int w = StringPixelWidth(hdc, text);
    TextOut(hdc, (gMenuRect.left + gMenuRect.right - w) / 2, gMenuRect.bottom - h / 2, text, lstrlen(text));

    TextFace(hdc, FW_BOLD);
    for (int i = 1; i <= gNChoices; ++i) {
        RECT plate, box;
        MenuItemPlate(hdc, &gMenuRect, gMenuRsrc, i, &plate);
        // The label is centred in a box as wide as the whole menu but with the plate's top and
        // bottom. The plate is centred in the same menu width, so both share one middle.
        SetRect(&box, gMenuRect.left, plate.top, gMenuRect.right, plate.bottom);
        GetIndCString(text, gMenuRsrc, i);
        // The same cut is made in MenuItemPlate. The two must agree, or the plate would be
        // measured for a different text than the one drawn here.
        text[63] = 0;
        const char *label = text;
        // A leading '*' is a marker, not text: it selects colour 14 instead of 0 and is skipped,
        // as it is when the plate is measured.
        if (label[0] == '*') {
            SetFGColor(hdc, 14);
            ++label;
        } else {
            SetFGColor(hdc, 0);
        }
        DrawBeveledRectangle(hdc, &plate);
        PrintToBox(hdc, label, &box, ALIGN_CENTER | ALIGN_VCENTER);
    }
    TextFace(hdc, FW_NORMAL);
}

} // namespace

// The order matters: the picture comes first because its size places the menu and its palette is
// needed for drawing, the menu state comes before DrawBackdrop, which reads it, and the copy to
// the page comes last so that it holds the finished screen.
void SwitchScreen(HDC hdc, int picNum, int menuNum, int rectNum) {
    if (backdrop.hPicBitmap && picNum != lastPicNum) FreePicData(&backdrop);

    if (picNum != lastPicNum) {
        char fileName[STRING_BUFFER_SIZE];
        GetIndCString(fileName, kPictureList, picNum);
        PCXtoPicData(hdc, fileName, &ghPalette, &backdrop, FALSE);
    }
    UsePalette(hdc);

    gMenuRsrc = static_cast<short>(menuNum);
    gNChoices = 0;
    if (menuNum > 0) {
        char count[32];
        // Probes for the list before counting it. A menu number without a string falls back to no
        // menu at all, so neither items nor rectangles are made for it.
        if (LoadString(ghInstance, static_cast<UINT>(menuNum), count, sizeof count) > 0)
            gNChoices = static_cast<short>(GetNStrings(menuNum));
        else gMenuRsrc = 0;
    }

    int W, H;
    BackdropSize(&W, &H);
    // The top rises 16 pixels for each item. On a 512 by 384 picture with 5 items the menu runs
    // from (272, 172) to (502, 374).
    if (gNChoices > 0) SetRect(&gMenuRect, W - 240, 252 - 16 * gNChoices, W - 10, H - 10);
    else if (gMenuRsrc < 0) SetRect(&gMenuRect, W - 240, H - 8 * GetFontHeight(hdc, mfont) - 20, W - 10, H - 10);
    else SetRectEmpty(&gMenuRect);

    RECT page;
    SetRect(&page, 0, 0, W, H);
    DrawBackdrop(hdc, &page);

    if (rectNum != 0) LoadRectData(rectNum);
    // CreateRectData discards the current list first, so a menu or score box replaces whatever
    // LoadRectData has just loaded. With rectNum 0 and no menu the previous list stays in force.
    if (gMenuRsrc != 0) CreateRectData(hdc, &gMenuRect, menuNum);
    lastPicNum = static_cast<short>(picNum);
    DisplayToOffScreen(hdc);
}

// Repaints backdrop and menu. An area, in pixels or as a cell rectangle, does not change what is
// drawn, it only clips it; NULL repaints everything.
void DrawBackdrop(HDC hdc, LPCRECT area) {
    if (area) {
        RECT clip;
        AnimToRect(area, &clip);
        IntersectClipRect(hdc, clip.left, clip.top, clip.right, clip.bottom);
    }

    UsePalette(hdc);
    int W, H;
    BackdropSize(&W, &H);
    RECT whole;
    SetRect(&whole, 0, 0, W, H);
    if (backdrop.hPicBitmap && backdropDC) {
        // The bitmap is selected just for the copy. GDI cannot delete a bitmap that is still
        // selected into a context, and SwitchScreen frees this one when the picture changes.
        HGDIOBJ hOld = SelectObject(backdropDC, backdrop.hPicBitmap);
        // For a monochrome picture this makes 0 bits white and 1 bits black, the reverse of the
        // copies to and from the off-screen page.
        CopyWithColors(hdc, backdropDC, whole, 0, 0, RGB(255, 255, 255), RGB(0, 0, 0), hdc);
        SelectObject(backdropDC, hOld);
    } else {
        // a screen without its picture: a plain page, its menu on a dark field that shows the white prompt
        EraseRect(hdc, &whole);
        if (gNChoices > 0) {
            RECT field = gMenuRect;
            field.bottom = H;
            FillRect(hdc, &field, static_cast<HBRUSH>(GetStockObject(DKGRAY_BRUSH)));
        }
    }

    if (gNChoices > 0 || gMenuRsrc < 0) {
        // The menu and the score box need white on black, so the caller's colours are remembered
        // here and set again below.
        int oldFG = GetFGColor(), oldBG = GetBGColor();
        SetFGColor(hdc, 15);
        SetBGColor(hdc, 0);
        SelectFont(hdc, sfont);
        if (gNChoices > 0) DrawMenuItems(hdc);
        else ProvideFeedback(hdc);
        SetFGColor(hdc, oldFG);
        SetBGColor(hdc, oldBG);
    }
    // This removes clipping altogether, so a clip region that the caller had set on the context is
    // gone after a call with an area.
    if (area) SelectClipRgn(hdc, NULL);
}

void EraseBackdrop(HDC hdc, LPCRECT r) { DrawBackdrop(hdc, r); }

// Copies a piece of the screen to the same coordinates on the page. The page bitmap is made on
// first use, when a screen context is at hand to be compatible with.
void DisplayToOffR(HDC hScreenDC, LPCRECT lpr) {
    if (!offScreenDC) return;
    if (!offScreen.hPicBitmap) {
        offScreen.hPicBitmap = CreateCompatibleBitmap(hScreenDC, PAGE_WIDTH, PAGE_HEIGHT);
        if (!offScreen.hPicBitmap) return;
        // The page stays selected from here on. The bitmap it displaced has to be selected back
        // before the page bitmap can be deleted.
        offScreen.hMaskBitmap = static_cast<HBITMAP>(SelectObject(offScreenDC, offScreen.hPicBitmap));
    }
    UsePalette(hScreenDC);
    CopyWithColors(offScreenDC, hScreenDC, *lpr, lpr->left, lpr->top, RGB(0, 0, 0), RGB(255, 255, 255), hScreenDC);
}

// Does nothing until a first DisplayToOffR has created the page, since there would be nothing to
// show.
void OffToDisplayR(HDC hScreenDC, LPCRECT lpr) {
    if (!offScreenDC || !offScreen.hPicBitmap) return;
    UsePalette(hScreenDC);
    CopyWithColors(hScreenDC, offScreenDC, *lpr, lpr->left, lpr->top, RGB(0, 0, 0), RGB(255, 255, 255), hScreenDC);
}

void DisplayToOffScreen(HDC hScreenDC) {
    RECT page;
    SetRect(&page, 0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    DisplayToOffR(hScreenDC, &page);
}

void OffScreenToDisplay(HDC hScreenDC) {
    RECT page;
    SetRect(&page, 0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    OffToDisplayR(hScreenDC, &page);
}

// Saves a piece of the screen or puts it back. Restoring leaves the bitmap in the record, so it
// can be repeated; the next save or ClearSaveRestore frees it.
void SaveRestoreBackdrop(HDC hdc, LPSAVEDATA sData, LPCRECT r, BOOL saving) {
    RECT area;
    AnimToRect(r, &area);
    const int w = area.right - area.left, h = area.bottom - area.top;
    if (saving) {
        sData->saveRect = area;
        // The handle must be 0 or a live bitmap at this point, so a new record needs
        // InitSaveRestore before its first save.
        if (sData->hSaveBitmap) DeleteObject(sData->hSaveBitmap);
        sData->hSaveBitmap = CreateCompatibleBitmap(hdc, w, h);
        if (!sData->hSaveBitmap) return;
        HDC hMemDC = CreateCompatibleDC(hdc);
        HGDIOBJ hOld = SelectObject(hMemDC, sData->hSaveBitmap);
        BitBlt(hMemDC, 0, 0, w, h, hdc, area.left, area.top, SRCCOPY);
        SelectObject(hMemDC, hOld);
        DeleteDC(hMemDC);
    } else if (sData->hSaveBitmap) {
        HDC hMemDC = CreateCompatibleDC(hdc);
        HGDIOBJ hOld = SelectObject(hMemDC, sData->hSaveBitmap);
        // The area may be just part of what was saved. With a save made at (100, 50), restoring an
        // area at (110, 60) reads the bitmap from (10, 10).
        BitBlt(hdc, area.left, area.top, w, h, hMemDC, area.left - sData->saveRect.left, area.top - sData->saveRect.top,
               SRCCOPY);
        SelectObject(hMemDC, hOld);
        DeleteDC(hMemDC);
    }
}

// Forgets the handle without deleting it, so a record that still holds a bitmap needs
// ClearSaveRestore instead.
void InitSaveRestore(LPSAVEDATA sData) {
    sData->hSaveBitmap = 0;
    SetRectEmpty(&sData->saveRect);
}

void ClearSaveRestore(LPSAVEDATA sData) {
    if (sData->hSaveBitmap) DeleteObject(sData->hSaveBitmap);
    InitSaveRestore(sData);
}

void DrawBeveledRectangle(HDC hdc, LPCRECT r) {
    HGDIOBJ hOldPen = SelectObject(hdc, GetStockObject(NULL_PEN));
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(LTGRAY_BRUSH));
    Rectangle(hdc, r->left, r->top, r->right, r->bottom);

    SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, r->left + 1, r->top + 1, r->right - 1, r->top + 3);
    Rectangle(hdc, r->left + 1, r->top + 1, r->left + 3, r->bottom - 1);

    SelectObject(hdc, GetStockObject(DKGRAY_BRUSH));
    Rectangle(hdc, r->left + 3, r->bottom - 3, r->right - 1, r->bottom - 1);
    Rectangle(hdc, r->right - 3, r->top + 3, r->right - 1, r->bottom - 1);

    // The outline comes last and with a hollow brush, so it frames the light and dark strips
    // without filling over them.
    SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SelectObject(hdc, GetStockObject(BLACK_PEN));
    Rectangle(hdc, r->left, r->top, r->right, r->bottom);

    SelectObject(hdc, hOldPen);
    SelectObject(hdc, hOldBrush);
}

void DropShadow(HDC hdc, LPCRECT r) {
    HGDIOBJ hOldBrush = SelectObject(hdc, GetStockObject(WHITE_BRUSH));
    Rectangle(hdc, r->left, r->top, r->right, r->bottom);
    // The shadow runs along the bottom and right edges, partly outside r, which is why Unshadow
    // repaints a larger area.
    HPEN hShadow = CreatePen(PS_SOLID, 2, RGB(0, 0, 0));
    HGDIOBJ hOldPen = SelectObject(hdc, hShadow);
    MoveTo(hdc, r->left + 1, r->bottom);
    LineTo(hdc, r->right, r->bottom);
    MoveTo(hdc, r->right, r->top + 1);
    LineTo(hdc, r->right, r->bottom);
    SelectObject(hdc, hOldPen);
    SelectObject(hdc, hOldBrush);
    DeleteObject(hShadow);
}

// Expects pixels, as the edges are grown by 2 to take in the shadow: a box from (10, 10) to (110,
// 60) is repainted up to (112, 62).
void Unshadow(HDC hdc, LPCRECT r) {
    RECT shadowed = *r;
    shadowed.right += 2;
    shadowed.bottom += 2;
    DrawBackdrop(hdc, &shadowed);
}

void EraseRect(HDC hdc, LPCRECT r) { FillRect(hdc, r, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH))); }

// Uses the pen and brush currently selected, so the inside is filled too unless the brush is
// hollow.
void DrawRect(HDC hdc, LPCRECT r) { Rectangle(hdc, r->left, r->top, r->right, r->bottom); }

// Copies without a mask, so black areas are drawn as well. srcRect may be a cell rectangle, and
// its size in pixels is also the size drawn.
void DrawPICTPart(HDC hdc, LPPICDATA picData, LPCRECT srcRect, int destX, int destY) {
    if (!picData->hPicBitmap) return;
    RECT src;
    AnimToRect(srcRect, &src);
    HDC hMemDC = CreateCompatibleDC(hdc);
    if (!hMemDC) return;
    HPALETTE hOldPal = ghPalette ? SelectPalette(hMemDC, ghPalette, FALSE) : 0;
    HGDIOBJ hOld = SelectObject(hMemDC, picData->hPicBitmap);
    BitBlt(hdc, destX, destY, src.right - src.left, src.bottom - src.top, hMemDC, src.left, src.top, SRCCOPY);
    SelectObject(hMemDC, hOld);
    if (hOldPal) SelectPalette(hMemDC, hOldPal, FALSE);
    DeleteDC(hMemDC);
}
