// Colouring pictures: one picture enlarged over the middle three quarters of
// a page.
#include "media/strlist.h"
#include "picture/pictutil.h"
#include "print/wksheet.h"
#include "shell/globals.h"

#define PICTURE_FILES 2100
#define FIRST_COLORING_PICTURE 5 // + which

void PrintRexoPic(int which) {
    char docName[16];
    char fileName[STRING_BUFFER_SIZE];
    RECT page;
    int w = 0, h = 0;
    wsprintf(docName, "Rexo %d", which);
    if (!StartPrintJob(docName)) return;
    StartPage(ghpdc);
    GetPageRect(ghpdc, &page);

    // The image in the screen's format, without a mask.
    HDC hdc = GetDC(theWindow);
    GetIndCString(fileName, PICTURE_FILES, FIRST_COLORING_PICTURE + which);
    PCXtoPicData(hdc, fileName, NULL, &cardPicData, FALSE);
    GetDDBSize(cardPicData.hPicBitmap, &w, &h);
    ReleaseDC(theWindow, hdc);

    const int pageWidth = page.right - page.left;
    const int pageHeight = page.bottom - page.top;
    const int xBase = pageWidth / 8;
    const int yBase = pageHeight / 8;

    // A picture that could not be loaded leaves the page blank.
    if (cardPicData.hPicBitmap) {
        HDC memDC = CreateCompatibleDC(0);
        HGDIOBJ oldBitmap = SelectObject(memDC, cardPicData.hPicBitmap);
        SetStretchBltMode(ghpdc, BLACKONWHITE);
        SetStretchBltMode(memDC, BLACKONWHITE);
        StretchBlt(ghpdc, xBase, yBase, pageWidth - 2 * xBase, pageHeight - 2 * yBase, memDC, 0, 0, w, h, SRCCOPY);
        SelectObject(memDC, oldBitmap);
        DeleteDC(memDC);
    }

    EndPage(ghpdc);
    FreePicData(&cardPicData);
    EndPrintJob(TRUE);
}
