// The focus list: the rectangles a child can choose on screen, the frame that
// marks the one under the pointer, and the two waits that answer a choice.
#pragma once

#include "win16.h"

// Entry k (1 to nFocus) of focusList: rectangle number in bits 0-7, frame
// thickness in bits 8-10 (0: thin dotted frame), inflation in bits 11-14,
// bit 15 set when the inflation shrinks the rectangle.
#define MAX_FOCUS 31
extern WORD focusList[MAX_FOCUS + 1];
extern int nFocus;

WORD HiliteWidth(int x);
WORD HiliteInflate(int x);

int FindFocusRect(POINT where);
// Since when every entry of the focus list has stood on the screen as it is.
DWORD FocusShownTime(void);
void FocusHighlight(HWND hWnd, int turnOn);
void CheckFocus(HWND hWnd, LPPOINT where);

LRESULT WaitFocusClick(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT WaitFocusHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT WaitContinueHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);

// Waits for a click on one of the gNChoices items of the menu just drawn.
void WaitForMenu(void);
// Waits for a choice among the nFocus entries the caller put in focusList.
void WaitForContinue(void);
