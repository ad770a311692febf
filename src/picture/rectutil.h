// The current rectangle list: loaded from a "RECT%d" resource, built for a
// menu, or appended to. Rectangles are numbered from 1.
#pragma once

#include "win16.h"

// The block: a 16-bit count, then the rectangles as 16-bit left, top,
// right, bottom. 0 when there is no list.
extern HGLOBAL rectData;
extern short nChoices; // rectangles in the current list (not gNChoices: the items of the menu on screen)

// The prompt and problem areas of the current screen, read by SetLineRect.
extern RECT promptArea;
extern RECT problemPoint;

void LoadRectData(int which);
void UnloadRectData(void);
void AddRect(LPCRECT aRect);
void GetRect(int which, LPRECT theRect);
void CreateRectData(HDC hdc, LPCRECT boundsRect, int rsrcNum);
// The plate of item `item` (from 1) of the menu of counted list rsrcNum laid
// out in boundsRect: the one layout that the drawing and the hit test share.
void MenuItemPlate(HDC hdc, LPCRECT boundsRect, int rsrcNum, int item, LPRECT plate);
void FreeRectData(void);
