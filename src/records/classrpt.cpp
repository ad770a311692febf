/*
 * Runs the paged class table as a screen of its own on top of the running one, and returns when it
 * is left. DoClassReport reads the class, then SaveScreen moves the shared globals and the pixels
 * into a SCREENSTATE on the stack. RunClassReport overwrites those globals freely while it lays
 * out, draws and waits, and RestoreScreen puts them back. A global the report changes therefore
 * needs a place in all of SCREENSTATE, SaveScreen and RestoreScreen.
 */
#include "records/classrpt.h"

#include "interact/focus.h"
#include "interact/iconbar.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "records/classtbl.h"
#include "records/progress.h"
#include "shell/globals.h"

#define BOARD_BACKDROP 3
#define SHEET_RECTS 1098 // the Parent's Page's: sheet, placard, Back, More, menu icon
#define TEACHER_LIST 29950
#define PLACARD_TEXT 1
#define BACK_RECT 3
#define MORE_RECT 4
#define MENU_RECT 5
#define BACK_ENTRY 1
#define MORE_ENTRY 2
#define ONLY_MENU_ICON 0x0002

// What the screen underneath keeps in the shared state, put back on leaving.
typedef struct tagSCREENSTATE {
    SAVEDATA window, page;
    HANDLERPROC handlers[9];
    LONG nextAnimation;
    short animationStage, choice, picNum, menuRsrc, nChoices, rectCount;
    // The rectangle list of the screen underneath, held here while rectData serves the report.
    HGLOBAL rects;
    RECT menuRect, areas[11];
    WORD focus[MAX_FOCUS + 1];
    int nFocus, exitButton;
    COLORREF focusColor;
    PICDATA icons;
    DCDATA text;
    short font, fg, bg;
} SCREENSTATE;

// Saving and restoring walk these two tables by index. A new entry also needs the array size in
// SCREENSTATE and the loop bounds in SaveScreen and RestoreScreen raised.
static HANDLERPROC *const kSlots[9] = {&gWindowHandler, &gActivateProc, &gSetFocusProc, &gKillFocusProc, &gKeyProc,
                                       &gCharProc,      &gContentProc,  &gUpdateProc,   &gAnimationProc};
static RECT *const kAreas[11] = {&promptArea, &problemPoint, &headerRect, &hlpRect, &lmtRect, &shwRect,
                                 &ansRect,    &nxtRect,      &mnuRect,    &yesRect, &noRect};
static const RECT kPage = {0, 0, PAGE_WIDTH, PAGE_HEIGHT};

static void SaveScreen(HDC hdc, SCREENSTATE *s) {
    FocusHighlight(theWindow, 0);
    ClearSaveRestore(&gFocusSave);
    // The animation underneath must not tick while its handler and stage are set aside;
    // RestoreScreen starts the timer again.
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
    // The saved copy now holds the bitmap handles. Clearing them here keeps the report's loading
    // and freeing of icons away from the bitmaps of the screen underneath.
    IconPicData.hPicBitmap = IconPicData.hMaskBitmap = 0;
    s->text = gDCData;
    s->font = currFont;
    s->fg = fgColor;
    s->bg = bgColor;
}

static void RestoreScreen(HDC hdc, SCREENSTATE *s) {
    // the backdrop and palette of the screen underneath, then its pixels
    if (s->picNum > 0) SwitchScreen(hdc, s->picNum, s->menuRsrc, 0);
    SaveRestoreBackdrop(offScreenDC, &s->page, &kPage, FALSE);
    SaveRestoreBackdrop(hdc, &s->window, &kPage, FALSE);
    ClearSaveRestore(&s->page);
    ClearSaveRestore(&s->window);
    // Must come before the next line: rectData still refers to the report's list here, and the
    // saved handle would otherwise overwrite it.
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
    IconPicData = s->icons;
    gDCData = s->text;
    currFont = s->font;
    fgColor = s->fg;
    bgColor = s->bg;
    gAnimationStage = s->animationStage;
    gNextAnimation = s->nextAnimation;
    // Tests the restored handler and time, so it has to follow both assignments above.
    if (gAnimationProc && gNextAnimation > 0) gTimer = SetTimer(theWindow, 1, 10, NULL);
    gChoice = s->choice;
    FocusHighlight(theWindow, 1);
}

// Draws page `page` of the class on the sheet.
static void ShowClassPage(HDC hdc, const CLASSTABLE *table, const CLASSLIST *list, int page) {
    RECT sheet = promptArea;
    EraseRect(hdc, &sheet);
    SelectFont(hdc, sfont);
    DrawClassTable(hdc, table, list, page);
}

// Waits on the page shown: the page to show next, or -1 to leave.
static int WaitForClassPage(HDC *hdc, int page, int nPages) {
    for (;;) {
        const BOOL last = page == nPages - 1;
        UnshowBackMore(*hdc, page == 0 ? BACK_MORE_FIRST : last ? BACK_MORE_LAST : BACK_MORE_MIDDLE);
        SetupIcons(*hdc, ONLY_MENU_ICON);
        // Zero stands for a button that is not offered. Of three pages, the first passes More, the
        // second both and the third Back. A single page is first and last at once and still passes
        // More, but the test on last below turns that choice down and the loop waits again.
        if (!SetupContinue(theWindow, hdc, 0, 3, page == 0 ? 0 : BACK_RECT, last && page != 0 ? 0 : MORE_RECT,
                           -MENU_RECT))
            return -1;
        if (gChoice == BACK_ENTRY && page > 0) return page - 1;
        if (gChoice == MORE_ENTRY && !last) return page + 1;
    }
}

static void RunClassReport(HDC *hdc, const CLASSLIST *list) {
    CLASSTABLE table;
    SwitchScreen(*hdc, BOARD_BACKDROP, 0, SHEET_RECTS);
    PCXtoPicData(*hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    GetRect(1, &promptArea);
    GetRect(2, &headerRect);
    GetRect(BACK_RECT, &yesRect);
    GetRect(MORE_RECT, &noRect);
    GetRect(MENU_RECT, &mnuRect);
    ShowHeader(*hdc, TEACHER_LIST, PLACARD_TEXT);
    ShowSheet(*hdc);
    ShowBackMore(*hdc, 0);
    SelectFont(*hdc, sfont);
    RECT area = promptArea;
    InflateRect(&area, -6, -4);
    // Column widths are measured with the font hdc holds, so sfont is selected first. One layout
    // serves all the pages, which keeps the columns in place while paging.
    LayoutClassTable(*hdc, &area, GetFontHeight(*hdc, sfont), list, &table);
    const int nPages = ClassTablePages(&table, list->nStudents);
    // Each page is drawn before the wait, whose result is the next page to draw; -1 ends the loop.
    for (int page = 0; page >= 0; page = WaitForClassPage(hdc, page, nPages)) ShowClassPage(*hdc, &table, list, page);
    FreePicData(&IconPicData);
}

void DoClassReport(void) {
    static BOOL showing = FALSE;
    SCREENSTATE saved;
    // A second call while the report is up would save the report itself as the screen underneath.
    if (showing) return;
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    CLASSLIST *list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    if (!list) return;
    // A failed read leaves nStudents at 0, and the report then shows one page with headings and
    // legend but no rows.
    ReadClassList(list);
    showing = TRUE;
    HDC hdc = GetDC(theWindow);
    SaveScreen(hdc, &saved);
    // The DC goes by pointer down to SetupContinue, so a value stored there is the one
    // RestoreScreen and ReleaseDC use.
    RunClassReport(&hdc, list);
    RestoreScreen(hdc, &saved);
    ReleaseDC(theWindow, hdc);
    showing = FALSE;
    GlobalUnlock(hList);
    GlobalFree(hList);
}
