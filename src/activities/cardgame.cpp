/*
 * Runs the shared course of a flash-card game: it reads the board's rectangles, draws cards and
 * prompts, waits for choices, counts answers and shows the score. PlayProblems drives the round,
 * and the game's present function calls the waits here in turn: ChooseCard, then praise or
 * OfferHelp, then MoveOn. They report through the global gChoice, and the round ends once it
 * equals gExitButton. Each wait releases the device context, so it must be taken again before more
 * drawing. ReadBoardRects has to come before the layout and prompt functions, which work from the
 * global rectangles it fills.
 */
#include "activities/cardgame.h"

#include <stdlib.h>

#include "activities/module1u.h"
#include "interact/focus.h"
#include "interact/iconbar.h"
#include "interact/miscutil.h"
#include "media/congrats.h"
#include "media/rexo.h"
#include "media/sound.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "picture/rectutil.h"
#include "records/studfile.h"
#include "shell/globals.h"

#define FOLDER_LIST 2000
#define CARD_PICTURE 26
#define MENU_BOARD 2
// These two numbers are places in the board's list and must agree with the order in
// ReadBoardRects, where the eighth entry is nxtRect and the ninth mnuRect.
#define NEXT_RECT 8
#define MENU_RECT 9
#define BLUE 1

RECT squareArea;

// Whether the lines of box hold all of text in the current font, broken as
// PrintToBox breaks them.
static BOOL LinesHold(HDC hdc, LPCSTR text, LPCRECT box) {
    const int h = GetFontHeight(hdc, GetFontNum());
    int bottom = box->top, at = 0;
    while (text[at]) {
        int fitted = 0;
        FitWords(hdc, text + at, box->right - box->left, &fitted);
        bottom += h;
        // Nothing fitted is accepted only at a newline, which makes an empty line. Otherwise not
        // even one word fits the width, and returning here also keeps the loop from standing
        // still.
        if (bottom > box->bottom || (fitted == 0 && text[at] != '\n')) return FALSE;
        at += fitted;
        while (text[at] == ' ' || text[at] == '\n') ++at;
    }
    return TRUE;
}

// The box of text's one line, widened from box as alignment places it.
static RECT OneLineBox(HDC hdc, LPCSTR text, LPCRECT box, int alignment) {
    // a line's width must stay below the box's for all of it to be fitted
    const int w = StringPixelWidth(hdc, text) + 2;
    RECT r = *box;
    // A centred line grows equally both ways: for a box from 100 to 200 and w 140, left is (300 -
    // 140) / 2 = 80 and right 220. Without either flag the left edge stays and only the right one
    // moves.
    if (alignment & ALIGN_CENTER) r.left = (box->left + box->right - w) / 2;
    else if (alignment & ALIGN_RIGHT) r.left = box->right - w;
    r.right = r.left + w;
    return r;
}

int PrintToFit(HDC hdc, LPCSTR text, LPCRECT box, int alignment, LPCRECT room) {
    const int font = GetFontNum();
    const int height = GetFontHeight(hdc, font);
    const short bySize[] = {wfont, lfont, mfont, sfont};
    RECT r = *box;
    BOOL held = LinesHold(hdc, text, &r);
    if (!held && room) {
        const RECT line = OneLineBox(hdc, text, box, alignment);
        // The widened line must lie inside room on both sides; its height is still the box's, as
        // room's top and bottom are not looked at.
        if (line.left >= room->left && line.right <= room->right && LinesHold(hdc, text, &line)) {
            r = line;
            held = TRUE;
        }
    }
    // The first smaller font that holds the text wins, so bySize has to run from the largest to
    // the smallest. Fonts as high as the current one or higher are skipped, and r is still the
    // caller's box here.
    for (int k = 0; k < 4 && !held; ++k) {
        if (GetFontHeight(hdc, bySize[k]) >= height) continue;
        SelectFont(hdc, bySize[k]);
        held = LinesHold(hdc, text, &r);
    }
    // the smallest font: a line more below, up to eight, until all is held
    const int h = GetFontHeight(hdc, GetFontNum());
    for (int more = 0; !held && more < 8; ++more) {
        r.bottom += h;
        held = LinesHold(hdc, text, &r);
    }
    // Printed even if eight more lines were not enough.
    PrintToBox(hdc, text, &r, alignment);
    SelectFont(hdc, font);
    return r.bottom;
}

void GetPromptRoom(LPRECT room) {
    SetRect(room, animRect.right + CARD_MARGIN, promptArea.top, squareArea.left - CARD_MARGIN, promptArea.bottom);
}

void PrintPrompt(HDC hdc, LPCSTR text, LPCRECT box) {
    RECT line = *box, room;
    // Cutting the box to one line makes LinesHold refuse a prompt that would wrap, so PrintToFit
    // tries the wider room and then smaller fonts.
    line.bottom = line.top + GetFontHeight(hdc, GetFontNum());
    GetPromptRoom(&room);
    PrintToFit(hdc, text, &line, ALIGN_CENTER, &room);
}

void LoadBoardPictures(HDC hdc, LPCSTR mascot) {
    char name[STRING_BUFFER_SIZE];
    GetIndCString(name, FOLDER_LIST, CARD_PICTURE);
    PCXtoPicData(hdc, name, NULL, &backingPicData, TRUE);
    PCXtoPicData(hdc, "ICONS.PCX", NULL, &IconPicData, TRUE);
    PCXtoPicData(hdc, mascot, NULL, &animPicData, TRUE);
}

void DrawCard(HDC hdc, LPCRECT at, int design) {
    // The designs stand side by side in the picture, each CARD_WIDTH wide: design 2 is taken from
    // x 192 to 288.
    RECT src = {CARD_WIDTH * design, 0, CARD_WIDTH * (design + 1), CARD_HEIGHT};
    RECT dest = {at->left, at->top, at->left + CARD_WIDTH, at->top + CARD_HEIGHT};
    DrawAnimMask(hdc, &dest, &backingPicData, &src);
}

void SetCardRow(RECT *cards, int nCards, int left) {
    // Each card is reckoned as 100 pixels though it is 96 wide. With a problem area 400 wide and
    // three cards the gap is (400 - 300) / 4 = 25, the cards start at 25, 146 and 267, and the
    // division's remainder and the spare pixels fall to the right.
    const int hSpacing = (problemPoint.right - problemPoint.left - 100 * nCards) / (nCards + 1);
    for (int i = 0; i < nCards; ++i) {
        cards[i].left = left + hSpacing + i * (hSpacing + CARD_WIDTH);
        cards[i].top = problemPoint.bottom - 133;
        cards[i].right = cards[i].left + CARD_WIDTH;
        cards[i].bottom = problemPoint.bottom - 5;
    }
}

void TurnOverCards(HDC hdc, const RECT *cards, int nCards, int goodCard, int design, int pause, BOOL framed) {
    for (int i = 0; i < nCards; ++i) {
        if (i == goodCard) {
            if (framed) HighLightCard(hdc, cards[i], BLUE);
            continue;
        }
        if (framed) {
            RECT around = cards[i];
            // The backdrop is restored 5 pixels beyond the card on each side, and before DrawCard,
            // since it wipes the card's own area too.
            InflateRect(&around, 5, 5);
            EraseBackdrop(hdc, &around);
        }
        DrawCard(hdc, &cards[i], design);
        if (pause) TimedDelay(330 * speedFactor);
    }
}

void SpeakNumbered(LPCSTR format, int a, int b) {
    // The name is built in the shared buffer talk, replacing what stood there.
    wsprintf(talk, format, a, b);
    RexoTalk(talk);
}

void StartIdleAnimation(void) {
    gAnimationStage = -1;
    gAnimationProc = LeftRexoAnimation;
    LeftRexoAnimation(theWindow, 0, 0, 0);
    // Gives 180, 240 or 300.
    gNextAnimation = rand() % 3 * 60 + 180;
}

// Keeps the page for repaints and waits with the device context released.
// A click or key made while a prompt, a count or a card turn ran was made
// before these choices were offered: it is no answer.
static void WaitWithPage(HWND hWnd, HDC *hdc) {
    DisplayToOffScreen(*hdc);
    StashDCData(hWnd, hdc);
    DropQueuedInput();
    WaitForContinue();
}

int ChooseCard(HWND hWnd, HDC *hdc, const RECT *cards, int nCards, int listNum) {
    UnloadRectData();
    for (int i = 0; i < nCards; ++i) {
        RECT r = cards[i];
        InflateRect(&r, 1, 1);
        AddRect(&r);
        // Focus entries count from 1, so card i has number i + 1 and Menu follows the last card:
        // with three cards Menu is 4.
        focusList[i + 1] = static_cast<WORD>((i + 1) | HiliteWidth(4) | HiliteInflate(3));
    }
    AddRect(&mnuRect);
    focusList[nCards + 1] = static_cast<WORD>((nCards + 1) | HiliteWidth(2) | HiliteInflate(2));
    nFocus = nCards + 1;
    const int savedExit = gExitButton;
    gExitButton = nFocus;
    WaitWithPage(hWnd, hdc);
    // On Menu gExitButton keeps its temporary number, so that gChoice still equals it and
    // PlayProblems stops. Restoring it here would let the round go on.
    if (gChoice == gExitButton) return 0;
    // Kept before the board's list is loaded again; from then on the saved exit number is valid
    // once more.
    const int card = gChoice;
    GrabDCData(hWnd, hdc);
    LoadRectData(listNum);
    gExitButton = savedExit;
    return card;
}

void PraiseInBox(HDC hdc, LPCRECT box, int align, int wrapRight) {
    char msg[256];
    // Only the right answer is counted here; MoveOn counts the try, so a caller that praises must
    // go on to it.
    ++nCorrect;
    SetFGColor(hdc, 15);
    GetCongratString(msg, problemNumber, rand() % 2 == 1);
    RECT r = *box;
    if (wrapRight && StringPixelWidth(hdc, msg) > r.right - r.left) r.right = wrapRight;
    PrintToFit(hdc, msg, &r, align, NULL);
    RexoTalk(talk);
    RightWrongFX(1);
}

void PraiseAnswer(HDC hdc) {
    RECT box;
    SelectFont(hdc, lfont);
    SetLineRect(hdc, &box, -5, 0, 4);
    PraiseInBox(hdc, &box, ALIGN_CENTER, 0);
}

int OfferHelp(HWND hWnd, HDC *hdc) {
    RightWrongFX(0);
    IconsWithFocus(*hdc, 0x2212, 3, 7, 10, -MENU_RECT);
    WaitWithPage(hWnd, hdc);
    // Leaves *hdc released and nTried unchanged: a problem left at this point does not count.
    if (gChoice == gExitButton) return 0;
    const int help = gChoice;
    GrabDCData(hWnd, hdc);
    SetupIcons(*hdc, 0x1111);
    return help;
}

void MoveOn(HWND hWnd, HDC *hdc, BOOL lastProblem, LPCRECT clearArea) {
    // Counted before the wait, so Menu chosen here still leaves the problem in the score.
    ++nTried;
    if (lastProblem) IconsWithFocus(*hdc, 0x1112, 1, -MENU_RECT);
    else IconsWithFocus(*hdc, 0x1122, 2, NEXT_RECT, -MENU_RECT);
    WaitWithPage(hWnd, hdc);
    if (gChoice == gExitButton) return;
    GrabDCData(hWnd, hdc);
    EraseBackdrop(*hdc, &problemPoint);
    EraseBackdrop(*hdc, clearArea);
    // Released again because PlayProblems takes the device context itself after present returns.
    StashDCData(hWnd, hdc);
}

void PlayProblems(HDC *hdc, int nProblems, void (*header)(HDC), void (*present)(HWND)) {
    gExitButton = MENU_RECT;
    gGameStart = GetTickCount();
    problemNumber = 0;
    // A choice left from before the game could equal gExitButton and end the round before its
    // first problem.
    gChoice = 0;
    while (gChoice != gExitButton) {
        SetBkMode(*hdc, TRANSPARENT);
        header(*hdc);
        StashDCData(theWindow, hdc);
        present(theWindow);
        // The last problem ends the loop in the same way as Menu. The count is tested after a
        // problem has been posed, so nProblems must be at least 1.
        if (++problemNumber == nProblems) gChoice = static_cast<short>(gExitButton);
        // Taken also after the last problem, so the caller gets back a held context to hand to
        // ShowScore.
        GrabDCData(theWindow, hdc);
    }
}

void ReadBoardRects(void) {
    RECT *const board[] = {&promptArea, &animRect, &problemPoint, &squareArea, &hlpRect,
                           &lmtRect,    &shwRect,  &nxtRect,      &mnuRect,    &ansRect};
    for (int k = 0; k < 10; ++k) GetRect(k + 1, board[k]);
}

void ShowScore(HDC hdc, int module, LPPICDATA const *pictures, int nPictures) {
    ReleaseDC(theWindow, hdc);
    // Both callbacks are cleared before the pictures are freed, so neither is left set when the
    // pictures are gone.
    gAnimationProc = NULL;
    gUpdateProc = NULL;
    for (int k = 0; k < nPictures; ++k) FreePicData(pictures[k]);
    UpdateStudentScore(studentNumber, module, gActivity, nCorrect, nTried);
    hdc = GetDC(theWindow);
    SwitchScreen(hdc, MENU_BOARD, -1, 0);
    ReleaseDC(theWindow, hdc);
    // a click or key made before the box was drawn was not made at the box
    DropQueuedInput();
    WaitForClick();
}
