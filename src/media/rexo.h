// The mascot beside the board: its idle movements while the program waits
// for the child, and its mouth while it speaks.
#pragma once

#include "win16.h"

// The sequence now playing (seven header words, then four words a frame),
// or 0 for none. Word 0 bit 0 is set while it plays backwards.
extern short *gAnimInfo;
// Where the figure stands: rectangle 2 of the activity's rectangle list.
extern RECT animRect;

// The sequences: flags, n (negative: played forwards, then backwards),
// delay, figure width and height, part width and height, then destX,
// destY, srcX, srcY of each frame.
extern short redEye[], redMouth[], redHand[];
extern short greenEye[], greenEye2[], greenEye3[], greenMouth[], greenTail[], greenHand[];
extern short yellowClose[], yellowWink[], yellowEyeTake[], yellowMouth[], yellowTail[], yellowRHand[], yellowLHand[];
extern short blueEyeTake[], blueEye[], blueMouth[], blueTail[], blueRHand[], blueLHand[], blueFoot[];

// The frame of gAnimInfo that gAnimationStage draws; -1 the resting figure.
int AnimationFrame(void);
// Draws the frame gAnimationStage of gAnimInfo over the clean backdrop.
LRESULT RexoAnimation(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
// One step of the idle animation: the handler of gAnimationProc.
LRESULT LeftRexoAnimation(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
// One step of the mouth, called while the mascot speaks.
LRESULT RexoMouth(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
// Picks an idle sequence for the mascot gWhichAnimation.
void ChooseNewAnimation(void);
// Sets the mascot's mouth sequence as the one playing, from its first frame.
void SetMouthAnimation(void);
