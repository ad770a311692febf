// The progress report on screen and the Parent's Page.
#pragma once

#include "win16.h"

// The report of the chosen student (or the guest) until the child leaves it.
void DoProgressReport(void);
// The parents' text, page by page, until the child leaves it.
void DoParentsPage(void);

// Item whichIndex of list whichString on the placard, over a transparent
// text background.
void ShowHeader(HDC hdc, int whichString, int whichIndex);
// The Print plate at problemPoint, labelled in the context's own font.
void ShowPrintButton(HDC hdc);
// The score table of modules startModule and startModule + 1 in promptArea.
void ShowProgress(HDC hdc, int startModule);

// The places of the Back and More plates.
extern RECT yesRect, noRect;
// The white sheet over promptArea, in a black frame.
void ShowSheet(HDC hdc);
// The Back and More plates with their first labels.
void ShowBackMore(HDC hdc, int frameNumber);
// The plates again with the labels for the page shown: BACK_MORE_FIRST,
// BACK_MORE_MIDDLE or BACK_MORE_LAST.
void UnshowBackMore(HDC hdc, int pageState);
#define BACK_MORE_FIRST 0
#define BACK_MORE_MIDDLE 5
#define BACK_MORE_LAST 99
