/*
 * Lets one screen run on top of another by copying the shared globals of the running screen, with
 * the pixels of the window and of offScreenDC, into a SCREENSTATE and later writing them back. Two
 * pointer tables let short loops copy the handlers and areas. The handles of the rect list and
 * icon bitmaps move into the state rather than being duplicated, so each save needs one matching
 * restore.
 */
#include "records/overlay.h"

#include "interact/iconbar.h"
#include "picture/rectutil.h"
#include "records/progress.h"

// Slot order is the layout of SCREENSTATE.handlers; a new entry needs the array size and both
// loops changed too.
static HANDLERPROC *const kSlots[9] = {&gWindowHandler, &gActivateProc, &gSetFocusProc, &gKillFocusProc, &gKeyProc,
                                       &gCharProc,      &gContentProc,  &gUpdateProc,   &gAnimationProc};
static RECT *const kAreas[11] = {&promptArea, &problemPoint, &headerRect, &hlpRect, &lmtRect, &shwRect,
                                 &ansRect,    &nxtRect,      &mnuRect,    &yesRect, &noRect};
static const RECT kPage = {0, 0, PAGE_WIDTH, PAGE_HEIGHT};

void SaveUnderScreen(HDC hdc, SCREENSTATE *s) {
    // Comes before the window is copied, or the focus frame would be saved among the pixels.
    FocusHighlight(theWindow, 0);
    ClearSaveRestore(&gFocusSave);
    if (gAnimationProc) KillTimer(theWindow, gTimer);
    InitSaveRestore(&s->window);
    InitSaveRestore(&s->page);
    SaveRestoreBackdrop(hdc, &s->window, &kPage, TRUE);
    SaveRestoreBackdrop(offScreenDC, &s->page, &kPage, TRUE);
    for (int i = 0; i < 9; ++i) s->handlers[i] = *kSlots[i];
    for (int i = 0; i < 11; ++i) s->areas[i] = *kAreas[i];
    s->nextAnimation = gNextAnimation;
    s->animationStage = gAnimationStage;
    s->choice = gChoice;
    s->picNum = lastPicNum;
    s->menuRsrc = gMenuRsrc;
    s->nChoices = gNChoices;
    s->menuRect = gMenuRect;
    s->rects = rectData;
    s->rectCount = nChoices;
    rectData = 0; // the screen loads its own list
    nChoices = 0;
    for (int i = 0; i <= MAX_FOCUS; ++i) s->focus[i] = focusList[i];
    s->nFocus = nFocus;
    s->exitButton = gExitButton;
    s->focusColor = gFocusColor;
    s->icons = IconPicData;
    // The saved copy now holds these bitmaps; zeroing keeps the live struct from referring to them
    // as well.
    IconPicData.hPicBitmap = IconPicData.hMaskBitmap = 0;
    s->text = gDCData;
    s->font = currFont;
    s->fg = fgColor;
    s->bg = bgColor;
}

void RestoreUnderScreen(HDC hdc, SCREENSTATE *s) {
    // the backdrop and palette of the screen underneath, then its pixels
    if (s->picNum > 0) SwitchScreen(hdc, s->picNum, s->menuRsrc, 0);
    SaveRestoreBackdrop(offScreenDC, &s->page, &kPage, FALSE);
    SaveRestoreBackdrop(hdc, &s->window, &kPage, FALSE);
    ClearSaveRestore(&s->page);
    ClearSaveRestore(&s->window);
    // Must run before rectData is reassigned, or it would unload the saved list instead of the
    // overlay's.
    UnloadRectData();
    rectData = s->rects;
    nChoices = s->rectCount;
    gMenuRsrc = s->menuRsrc;
    gNChoices = s->nChoices;
    gMenuRect = s->menuRect;
    for (int i = 0; i < 9; ++i) *kSlots[i] = s->handlers[i];
    for (int i = 0; i < 11; ++i) *kAreas[i] = s->areas[i];
    for (int i = 0; i <= MAX_FOCUS; ++i) focusList[i] = s->focus[i];
    nFocus = s->nFocus;
    gExitButton = s->exitButton;
    gFocusColor = s->focusColor;
    // Overwrites the handles without freeing them, so the overlay's own icons must be released
    // before this call.
    IconPicData = s->icons;
    gDCData = s->text;
    currFont = s->font;
    fgColor = s->fg;
    bgColor = s->bg;
    gAnimationStage = s->animationStage;
    gNextAnimation = s->nextAnimation;
    // Tests the values just put back: a handler with gNextAnimation at 0 gets no timer.
    if (gAnimationProc && gNextAnimation > 0) gTimer = SetTimer(theWindow, 1, 10, NULL);
    gChoice = s->choice;
    FocusHighlight(theWindow, 1);
}
