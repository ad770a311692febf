// Random orders for the problems of a game, and the praise after a right answer.
#pragma once

#include "win16.h"

// The number of praise sentences of the list in use; 0 means no praise.
extern short nCongrats;
// The mascots' sound-name prefixes, by gWhichAnimation.
extern const char *const RexoPrefix[4];

// Fills array[0 .. max-1] with 0 .. max-1 and mixes it.
void shuffle1(int max, int *array);
// Mixes the max values already in array.
void shuffleExisting(int max, int *array);
// Counts the praise that fits the current student: named or plain.
void ShuffleCongrats(void);
// The praise of problem number `problem` into msg (256 characters) and the
// name of its sound into talk; useName asks for the student's name in it.
void GetCongratString(LPSTR msg, int problem, int useName);
// Draws the score box of the finished game into gMenuRect and starts the theme.
void ProvideFeedback(HDC hdc);
