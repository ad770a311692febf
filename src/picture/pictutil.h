// PCX pictures as image and mask bitmaps, masked drawing, and the
// composition of every screen: backdrop, menu, off-screen page, saved areas.
#pragma once

#include "shell/globals.h"
#include "win16.h"

#define PAGE_WIDTH 512
#define PAGE_HEIGHT 384

// Pictures (pictutil.cpp).
extern HPALETTE ghPalette; // the screen palette, from the current backdrop
extern PICDATA beadPicData;
extern PICDATA digitPicData;
extern PICDATA IconPicData;
extern PICDATA animPicData;
extern PICDATA cardPicData;
extern PICDATA backingPicData;

// Screen composition (pictutil_screen.cpp).
extern HDC offScreenDC;
extern PICDATA offScreen; // the page; hMaskBitmap keeps the bitmap offScreenDC first held
extern HDC backdropDC;
extern PICDATA backdrop;
extern short lastPicNum;
extern short gMenuRsrc; // list shown as menu; 0 none; negative: the score box
extern short gNChoices; // items of the menu on screen (not nChoices: the rectangles of the current list)
extern RECT gMenuRect;
extern SAVEDATA gFocusSave;

// Loads "NbkPak\" + fileName. With phPalette, a new palette made from the
// picture's colours replaces the one in *phPalette. On failure both handles
// are 0 (and *phPalette too).
void PCXtoPicData(HDC hdc, LPCSTR fileName, HPALETTE *phPalette, LPPICDATA lpPicData, BOOL createMask);
void FreePicData(LPPICDATA lpPicData);
// The index that transparent pixels take: 0 when entry 0 is black, else the
// highest black entry, else the last entry.
int FindBlackPixel(const PALETTEENTRY *colors, int nColors);
void GetDDBSize(HBITMAP hBitmap, int *width, int *height);
void GetDDBRect(HBITMAP hBitmap, LPRECT r);

// A cell rectangle (-column, -row, width, height) on the 25-pixel grid to
// pixels; any other rectangle is copied.
void AnimToRect(LPCRECT animSpec, LPRECT r);
// Draws the piece of the sheet at srcRect's corner, destRect's size, through
// the sheet's mask.
void DrawAnimMask(HDC hDestDC, LPCRECT destRect, LPPICDATA lpPicData, LPCRECT srcRect);

void SwitchScreen(HDC hdc, int picNum, int menuNum, int rectNum);
void DrawBackdrop(HDC hdc, LPCRECT area);
void EraseBackdrop(HDC hdc, LPCRECT r);
void DisplayToOffScreen(HDC hScreenDC);
void OffScreenToDisplay(HDC hScreenDC);
void DisplayToOffR(HDC hScreenDC, LPCRECT lpr);
void OffToDisplayR(HDC hScreenDC, LPCRECT lpr);
void SaveRestoreBackdrop(HDC hdc, LPSAVEDATA sData, LPCRECT r, BOOL saving);
void InitSaveRestore(LPSAVEDATA sData);
void ClearSaveRestore(LPSAVEDATA sData);
void DrawBeveledRectangle(HDC hdc, LPCRECT r);
void DropShadow(HDC hdc, LPCRECT r);
void Unshadow(HDC hdc, LPCRECT r);
void EraseRect(HDC hdc, LPCRECT r);
void DrawRect(HDC hdc, LPCRECT r);
void DrawPICTPart(HDC hdc, LPPICDATA picData, LPCRECT srcRect, int destX, int destY);
