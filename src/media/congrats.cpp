#include "media/congrats.h"

#include <stdlib.h>

#include "media/strlist.h"
#include "shell/globals.h"

#define NAMED_PRAISE 2200
#define PLAIN_PRAISE 2300

short nCongrats;
const char *const RexoPrefix[4] = {"RED", "GRN", "YEL", "BLU"};

// Every position is exchanged once with a position drawn from the whole array.
void shuffleExisting(int max, int *array) {
    for (int i = 0; i < max; ++i) {
        const int k = rand() % max;
        const int t = array[i];
        array[i] = array[k];
        array[k] = t;
    }
}

void shuffle1(int max, int *array) {
    for (int i = 0; i < max; ++i) array[i] = i;
    shuffleExisting(max, array);
}

void ShuffleCongrats(void) { nCongrats = static_cast<short>(GetNStrings(studentName[0] ? NAMED_PRAISE : PLAIN_PRAISE)); }

// The praise follows the problem number: item 1 for the first problem, and
// round again after the last sentence.
void GetCongratString(LPSTR msg, int problemNumber, int useName) {
    if (nCongrats <= 0) return;
    if (!studentName[0]) useName = 0;
    int k = problemNumber % nCongrats;
    if (k < 0) k += nCongrats;
    if (useName) {
        char format[STRING_BUFFER_SIZE];
        char named[2 * STRING_BUFFER_SIZE];
        GetIndCString(format, NAMED_PRAISE, k + 1);
        wsprintf(named, format, studentName);
        lstrcpyn(msg, named, STRING_BUFFER_SIZE);
    } else {
        GetIndCString(msg, PLAIN_PRAISE, k + 1);
    }
    wsprintf(talk, "%s9%d.WAV", RexoPrefix[gWhichAnimation & 3], k);
}
