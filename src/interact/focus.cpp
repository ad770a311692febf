#include "interact/focus.h"

#include <stdlib.h>

#include "interact/miscutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "shell/globals.h"

WORD focusList[MAX_FOCUS + 1];
int nFocus;

WORD HiliteWidth(int x) { return static_cast<WORD>((x & 7) << 8); }

WORD HiliteInflate(int x) {
    if (x >= 0) return static_cast<WORD>((x & 15) << 11);
    return static_cast<WORD>((((-x) & 15) << 11) | 0x8000);
}

static void GetEntryRect(int k, LPRECT r) {
    if (k < 1 || k > MAX_FOCUS) {
        SetRectEmpty(r);
        return;
    }
    GetRect(focusList[k] & 0xFF, r);
}

int FindFocusRect(POINT where) {
    for (int k = 1; k <= nFocus && k <= MAX_FOCUS; ++k) {
        RECT r;
        GetEntryRect(k, &r);
        if (PtInRect(&r, where)) return k;
    }
    return 0;
}

DWORD FocusShownTime(void) {
    DWORD since = 0;
    for (int k = 1; k <= nFocus && k <= MAX_FOCUS; ++k) {
        RECT r;
        GetEntryRect(k, &r);
        const DWORD shown = IsRectEmpty(&r) ? 0 : GetRectShownTime(theWindow, &r);
        if ((LONG)(shown - since) > 0) since = shown;
    }
    return since;
}

// Thickness and signed inflation of an entry; a thin frame is never inflated.
static void EntryStyle(WORD entry, int *thickness, int *inflation) {
    const int v = entry >> 8;
    *thickness = v & 7;
    *inflation = (v >> 3) & 15;
    if (v & 0x80) *inflation = -*inflation;
    if (*thickness == 0) *inflation = 0;
}

static void DrawFrame(HDC hdc, LPCRECT r, LPCRECT saved, int thickness) {
    HPEN pen = thickness == 0 ? CreatePen(PS_DOT, 1, RGB(0, 0, 0)) : CreatePen(PS_INSIDEFRAME, thickness, gFocusColor);
    HGDIOBJ oldPen = SelectObject(hdc, pen);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(NULL_BRUSH));
    SaveRestoreBackdrop(hdc, &gFocusSave, saved, TRUE);
    Rectangle(hdc, r->left, r->top, r->right, r->bottom);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(pen);
}

void FocusHighlight(HWND hWnd, int turnOn) {
    if (gChoice == 0) return;
    const int k = abs(gChoice);
    RECT r;
    GetEntryRect(k, &r);
    // An entry outside the rectangle list has no place on screen to frame.
    if (IsRectEmpty(&r)) return;
    int thickness, inflation;
    EntryStyle(focusList[k], &thickness, &inflation);

    HDC hdc = GetDC(hWnd);
    InflateRect(&r, inflation, inflation);
    // The pixels are saved from the part of the frame that is on the page; a
    // rectangle there never has a negative corner, which would read as cells.
    RECT page, onPage;
    SetRect(&page, 0, 0, PAGE_WIDTH, PAGE_HEIGHT);
    IntersectRect(&onPage, &r, &page);

    int oldRop = 0;
    if (turnOn) {
        // A fresh window context: opaque white background for the dots' gaps.
        if (thickness == 0) oldRop = SetROP2(hdc, R2_XORPEN);
        DrawFrame(hdc, &r, &onPage, thickness);
    } else if (gFocusSave.hSaveBitmap) {
        // The pixels go back exactly where they were taken.
        onPage = gFocusSave.saveRect;
        SaveRestoreBackdrop(hdc, &gFocusSave, &onPage, FALSE);
    }
    if (oldRop) SetROP2(hdc, oldRop);
    // Repaints during the wait show the frame, or its absence, as on screen.
    DisplayToOffR(hdc, &onPage);
    ReleaseDC(hWnd, hdc);
}

void CheckFocus(HWND hWnd, LPPOINT where) {
    const int k = FindFocusRect(*where);
    if (k == abs(gChoice)) return;
    FocusHighlight(hWnd, 0);
    if (k) {
        gChoice = static_cast<short>(-k);
        FocusHighlight(hWnd, 1);
    } else {
        gChoice = 0;
    }
}

static POINT PointOf(LPARAM lParam) {
    POINT p;
    p.x = static_cast<short>(LOWORD(lParam));
    p.y = static_cast<short>(HIWORD(lParam));
    return p;
}

LRESULT WaitFocusClick(HWND hWnd, UINT, WPARAM, LPARAM lParam) {
    FocusHighlight(hWnd, 0);
    const int k = FindFocusRect(PointOf(lParam));
    if (k) gChoice = static_cast<short>(k);
    // The frame goes back on the chosen entry, or where it was for a miss.
    FocusHighlight(hWnd, 1);
    return 0;
}

// One step of the mascot's animation; the step leaves in gNextAnimation the
// milliseconds to the next one, or 0 to stop for the rest of the wait.
static void AnimationTick(HWND hWnd, WPARAM wParam, LPARAM lParam) {
    if (!gAnimationProc) return;
    KillTimer(hWnd, gTimer);
    if (gNextAnimation > 0) {
        gAnimationProc(hWnd, WM_TIMER, wParam, lParam);
        gTimer = SetTimer(hWnd, 1, LOWORD(gNextAnimation), NULL);
    } else {
        gTimer = 0;
    }
}

// In the background the mascot stands still; it moves again soon after.
static void PauseOrResumeAnimation(HWND hWnd, WPARAM active) {
    if (!gAnimationProc) return;
    if (active) {
        gTimer = SetTimer(hWnd, 1, 10, NULL);
        gNextAnimation = 1;
    } else {
        KillTimer(hWnd, gTimer);
        gNextAnimation = 0;
    }
}

LRESULT WaitFocusHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    switch (iMessage) {
    case WM_ACTIVATE:
        if (GetFocus() != hWnd) SetFocus(hWnd);
        PauseOrResumeAnimation(hWnd, wParam);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        BeginPaint(hWnd, &ps);
        OffScreenToDisplay(ps.hdc);
        EndPaint(hWnd, &ps);
        return 0;
    }
    case WM_TIMER: AnimationTick(hWnd, wParam, lParam); return 0;
    case WM_MOUSEMOVE: {
        POINT p = PointOf(lParam);
        CheckFocus(hWnd, &p);
        return 0;
    }
    case WM_LBUTTONDOWN: return WaitFocusClick(hWnd, iMessage, wParam, lParam);
    default:
        // Keys included: a menu cannot be answered from the keyboard.
        return DefWindowProc(hWnd, iMessage, wParam, lParam);
    }
}

LRESULT WaitContinueHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam) {
    if (iMessage != WM_KEYDOWN) return WaitFocusHandler(hWnd, iMessage, wParam, lParam);
    int k = 0;
    if (wParam == VK_RETURN) k = 1;
    else if (wParam == VK_ESCAPE) k = nFocus;
    if (k > 0) {
        // Chosen as a click chooses, so that the wait's end takes off this frame.
        FocusHighlight(hWnd, 0);
        gChoice = static_cast<short>(k);
        FocusHighlight(hWnd, 1);
    }
    return 0;
}

// The entry under a resting pointer is framed before the pointer moves.
static void HighlightUnderPointer(void) {
    POINT where;
    GetCursorPos(&where);
    ScreenToClient(theWindow, &where);
    CheckFocus(theWindow, &where);
}

static void EndFocusWait(void) {
    FocusHighlight(theWindow, 0);
    ClearSaveRestore(&gFocusSave);
    gWindowHandler = NULL;
    gNextAnimation = 0;
    gAnimationProc = NULL;
}

void WaitForMenu(void) {
    nFocus = gNChoices < MAX_FOCUS ? gNChoices : MAX_FOCUS;
    for (int k = 1; k <= nFocus; ++k) focusList[k] = static_cast<WORD>(k);
    gWindowHandler = WaitFocusHandler;
    // Menus never animate.
    gAnimationProc = NULL;
    gNextAnimation = 0;
    gAnimationStage = 0;
    gChoice = 0;
    HighlightUnderPointer();
    while (gChoice <= 0) MainEvent();
    EndFocusWait();
}

void WaitForContinue(void) {
    gWindowHandler = WaitContinueHandler;
    gNextAnimation = gAnimationProc ? 1 : 0;
    gAnimationStage = 0;
    gChoice = 0;
    HighlightUnderPointer();
    // The first animation step comes after a second; without one the ticks are ignored.
    gTimer = SetTimer(theWindow, 1, 1000, NULL);
    while (gChoice <= 0) MainEvent();
    KillTimer(theWindow, gTimer);
    EndFocusWait();
}
