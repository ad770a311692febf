// Fonts, the 16-colour table, the current text state and text boxes.
#pragma once

#include "shell/globals.h"
#include "win16.h"

#define NFONTS 24
#define NCOLORS 16

// Alignment bits of PrintToBox.
#define ALIGN_CENTER 1
#define ALIGN_RIGHT 2
#define ALIGN_VCENTER 4
#define ALIGN_BOTTOM 8

extern HFONT gFont[NFONTS];
extern const COLORREF cgaMap[NCOLORS];

// The program's font numbers.
extern short sfont, mfont, lfont, wfont, bfont;

// The current text state, and its copy while no device context is held.
extern short currFont;
extern short fgColor;
extern short bgColor;
extern DCDATA gDCData;

void InitFonts(void);
void SelectFont(HDC hdc, int font);
int GetFontNum(void);
int GetFontHeight(HDC hdc, int font);
void TextFace(HDC hdc, int which);

void SetFGColor(HDC hdc, int color);
void SetBGColor(HDC hdc, int color);
int GetFGColor(void);
int GetBGColor(void);
int SwapFGColor(HDC hdc, int color);
int SwapBGColor(HDC hdc, int color);

void StashDCData(HWND hWnd, HDC *pHDC);
void GrabDCData(HWND hWnd, HDC *pHDC);

int CharWidth(HDC hdc, char c);
int StringPixelWidth(HDC hdc, LPCSTR s);
void FitWords(HDC hdc, LPCSTR theText, int width, int *nFit);
POINT PrintToBox(HDC hdc, LPCSTR p, LPCRECT r, int alignment);
POINT PrintToBoxOffset(HDC hdc, LPCSTR p, LPCRECT r, int alignment, int hOffset, int vOffset);
void SetLineRect(HDC hdc, LPRECT r, int halfLine, int indent, int nHalfLines);
