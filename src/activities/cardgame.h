// What the flash-card games of Number Match share: the blank card face and
// the card backs, the mascot at the head of each problem, the waits of a
// problem (the card choice, the offer of help, moving on) and the round of
// problems with the score at its end.
#pragma once

#include "shell/globals.h"
#include "win16.h"

#define CARD_WIDTH 96
#define CARD_HEIGHT 128
// The least room between a text and a card beside it.
#define CARD_MARGIN 4

// Prints text in box as PrintToBox does: in the current font when the box's
// lines hold all of it, or when room (if given) has the width of its one
// line; else in the largest smaller program font that holds it; in the
// smallest a text longer still takes the lines it needs below. The current
// font stays selected. Returns the bottom of the box used.
int PrintToFit(HDC hdc, LPCSTR text, LPCRECT box, int alignment, LPCRECT room);
// The prompt centred in the first line of box, which the praise below leaves
// it: a line wider than the box takes the room beside it, or a smaller font.
void PrintPrompt(HDC hdc, LPCSTR text, LPCRECT box);
// The room of a prompt line: the prompt area's height, between the mascot
// and the target card, clear of both.
void GetPromptRoom(LPRECT room);
// The card picture, the icon bar and the mascot, all with their masks.
void LoadBoardPictures(HDC hdc, LPCSTR mascot);
// The blank face (design 0) or a card back (1 to 4) of the card picture,
// drawn through its mask with its top-left corner at at's.
void DrawCard(HDC hdc, LPCRECT at, int design);
// The board's target card, or Learn the Facts' two number cards.
extern RECT squareArea;

// nCards cards in a row along the bottom of the problem area, spaced evenly
// over its width, the row's first gap starting at x left.
void SetCardRow(RECT *cards, int nCards, int left);
// Every card but goodCard turned face down with design, left to right, each
// followed by a pause of 330 ms a speed step when pause is set. With framed
// the frames go too: the backdrop around each card is restored before its
// back is drawn, and goodCard is framed blue in its turn.
void TurnOverCards(HDC hdc, const RECT *cards, int nCards, int goodCard, int design, int pause, BOOL framed);
// The sound named by format with a and b (as many as it takes), spoken.
void SpeakNumbered(LPCSTR format, int a, int b);
// The mascot's resting figure, and its idle moves during the next wait.
void StartIdleAnimation(void);
// Waits for one of the nCards cards or Menu; the board's list listNum is
// loaded again after a card. 0 for Menu, else the card's number from 1;
// *hdc is taken again only for a card.
int ChooseCard(HWND hWnd, HDC *hdc, const RECT *cards, int nCards, int listNum);
// A right answer counted and praised in white in box with align, spoken,
// with its effect. A praise wider than the box's line breaks at x wrapRight
// when that is set.
void PraiseInBox(HDC hdc, LPCRECT box, int align, int wrapRight);
// The same, centred in the large font below the prompt line.
void PraiseAnswer(HDC hdc);
// After a wrong answer: its effect, then Show, Answer and Menu offered.
// 0 for Menu, 1 Show or 2 Answer, with *hdc taken again and the icons
// dimmed while the answer is shown.
int OfferHelp(HWND hWnd, HDC *hdc);
// Counts the problem as tried, then offers Next and Menu, or Menu only
// after the last problem. On Next the problem area and then clearArea (the
// prompt, or all above the answer cards) are cleared. *hdc is released.
void MoveOn(HWND hWnd, HDC *hdc, BOOL lastProblem, LPCRECT clearArea);
// The round: problemNumber from 0, each problem headed by header and posed
// by present (with *hdc released), until nProblems are done or Menu is
// chosen.
void PlayProblems(HDC *hdc, int nProblems, void (*header)(HDC), void (*present)(HWND));
// Rectangles 1 to 10 of the board's list: the prompt, the mascot, the
// problem, the target card and the icon bar.
void ReadBoardRects(void);
// The end of a game: releases hdc, stops the mascot, frees the game's
// nPictures pictures, stores the score as module, activity gActivity, and
// shows it on the menu backdrop until a click.
void ShowScore(HDC hdc, int module, LPPICDATA const *pictures, int nPictures);
