// The problem set of a worksheet: 24 distinct ordered pairs of the range,
// turned into problems of the chosen operation.
#include "media/congrats.h"
#include "print/wksheet.h"

int nProblems;
int columnWidth;
int number1[MAX_PROBLEMS], number2[MAX_PROBLEMS], number3[MAX_PROBLEMS];

// Lowest and highest number of each range: 1-5, 3-7, 5-9, 1-9.
static const int range[8] = {1, 5, 3, 7, 5, 9, 1, 9};

void GenerateProblems(int whichRange, int oper) {
    int codes[100];
    int n = 0;
    nProblems = 24;
    columnWidth = 6;
    const int lo = range[2 * whichRange];
    const int hi = range[2 * whichRange + 1];
    for (int i = lo; i <= hi; ++i)
        for (int j = lo; j <= hi; ++j) codes[n++] = i * 10 + j;
    shuffleExisting(n, codes);

    for (int k = 0; k < nProblems; ++k) {
        const int i = codes[k] / 10;
        const int j = codes[k] % 10;
        switch (oper) {
        case 0:
            number1[k] = i;
            number2[k] = j;
            number3[k] = i + j;
            break;
        case 1: // the subtrahend and the difference lie in the range
            number2[k] = i;
            number3[k] = j;
            number1[k] = i + j;
            break;
        case 2:
            number1[k] = i;
            number2[k] = j;
            number3[k] = i * j;
            break;
        default: // the divisor and the quotient lie in the range
            number2[k] = i;
            number3[k] = j;
            number1[k] = i * j;
            break;
        }
    }
}
