/*
 * Mixes the order of a game's problems, picks the praise for a right answer and draws the closing
 * score box. ShuffleCongrats has to run before GetCongratString, and again when the student
 * changes, because nCongrats bounds the choice of sentence. The texts come from numbered string
 * lists, and the name of the praise sound is left in the shared talk buffer.
 */
#include "media/congrats.h"

#include <stdlib.h>

#include "media/sound.h"
#include "media/strlist.h"
#include "picture/fontutil.h"
#include "picture/pictutil.h"
#include "shell/globals.h"

#define NAMED_PRAISE 2200
#define PLAIN_PRAISE 2300
#define SCORE_TEXTS 2400

short nCongrats;
const char *const RexoPrefix[4] = {"RED", "GRN", "YEL", "BLU"};

// Every position is exchanged once with a position drawn from the whole array.
void shuffleExisting(int max, int *array) {
    for (int i = 0; i < max; ++i) {
        // k may equal i, which leaves the value in place. With max 0 the loop body never runs, so
        // there is no division by zero.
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

void ShuffleCongrats(void) {
    nCongrats = static_cast<short>(GetNStrings(studentName[0] ? NAMED_PRAISE : PLAIN_PRAISE));
}

// The praise follows the problem number: item 1 for the first problem, and
// round again after the last sentence.
void GetCongratString(LPSTR msg, int problem, int useName) {
    if (nCongrats <= 0) return;
    if (!studentName[0]) useName = 0;
    int k = problem % nCongrats;
    // The remainder takes the sign of problem: with 20 sentences, -1 stays -1 and is moved up to
    // 19.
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
    // k counts from 0 here, though the list items count from 1: k 3 with mascot 1 names GRN93.WAV.
    wsprintf(talk, "%s9%d.WAV", RexoPrefix[gWhichAnimation & 3], k);
}

// One line of the score box, centred both ways in r; r then moves down two lines.
static void PrintScoreLine(HDC hdc, LPCSTR text, RECT *r, int h) {
    PrintToBox(hdc, text, r, ALIGN_CENTER | ALIGN_VCENTER);
    OffsetRect(r, 0, 2 * h);
}

void ProvideFeedback(HDC hdc) {
    char format[STRING_BUFFER_SIZE], text[STRING_BUFFER_SIZE];
    // Whole percent, rounded down: 7 of 9 gives 77.
    const int score = nTried ? nCorrect * 100 / nTried : 0;
    const int h = GetFontHeight(hdc, sfont);
    const int oldFG = GetFGColor(), oldBG = GetBGColor();
    RECT r = gMenuRect;

    HPEN border = CreatePen(PS_INSIDEFRAME, 2, RGB(0, 255, 0));
    HGDIOBJ oldPen = SelectObject(hdc, border);
    HGDIOBJ oldBrush = SelectObject(hdc, GetStockObject(BLACK_BRUSH));
    Rectangle(hdc, r.left, r.top, r.right, r.bottom);
    SelectObject(hdc, oldBrush);
    SelectObject(hdc, oldPen);
    DeleteObject(border);

    SelectFont(hdc, sfont);
    TextFace(hdc, 700);
    SetFGColor(hdc, 15);
    SetBGColor(hdc, 0);
    // From 50 percent up, three lines are centred h, 3h and 5h below the top. Under 50, the taller
    // first box puts two lines at 2h and 4h, around the same middle.
    if (score >= 50) {
        r.bottom = r.top + 2 * h;
        GetIndCString(format, SCORE_TEXTS, 1);
        wsprintf(text, format, nCorrect, nTried);
    } else {
        r.bottom = r.top + 4 * h;
        GetIndCString(text, SCORE_TEXTS, 2);
    }
    PrintScoreLine(hdc, text, &r, h);
    if (score >= 50) {
        GetIndCString(text, SCORE_TEXTS, score >= 80 ? 3 : 4);
        PrintScoreLine(hdc, text, &r, h);
    }
    GetIndCString(text, SCORE_TEXTS, 5);
    PrintScoreLine(hdc, text, &r, h);
    TextFace(hdc, 400);
    SetFGColor(hdc, oldFG);
    SetBGColor(hdc, oldBG);
    PlayTheme();
}
