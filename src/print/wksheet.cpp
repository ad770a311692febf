#include "print/wksheet.h"

// Printing comes later; until then nothing is printed and the menus go on.
void PrintWorksheet1(int, int) {}
void PrintRexoPic(int) {}
