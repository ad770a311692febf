// A screen shown over whatever screen is running (the teacher's screens):
// what the screen underneath keeps in the shared state, saved before and
// put back after, pixels and all.
#pragma once

#include "interact/focus.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "shell/globals.h"

typedef struct tagSCREENSTATE {
    SAVEDATA window, page;
    HANDLERPROC handlers[9];
    LONG nextAnimation;
    short animationStage, choice, picNum, menuRsrc, nChoices, rectCount;
    HGLOBAL rects;
    RECT menuRect, areas[11];
    WORD focus[MAX_FOCUS + 1];
    int nFocus, exitButton;
    COLORREF focusColor;
    PICDATA icons;
    DCDATA text;
    short font, fg, bg;
} SCREENSTATE;

// The screen on hdc and its state kept in s; the focus frame taken down and
// the animation's timer stopped.
void SaveUnderScreen(HDC hdc, SCREENSTATE *s);
// The screen of s back as it was, its backdrop, pixels, handlers and waits.
void RestoreUnderScreen(HDC hdc, SCREENSTATE *s);
