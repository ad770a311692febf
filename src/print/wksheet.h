// Printed worksheets with their answer sheets, the printed progress report
// and the colouring pictures.
#pragma once

// module: 0 addition .. 3 division, or negative for the progress report;
// level: 0 for 1-5 .. 3 for 1-9.
void PrintWorksheet1(int module, int level);
// which: 1 to 4 the mascot pictures, 5 the bead bars.
void PrintRexoPic(int which);
