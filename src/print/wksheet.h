// Printing: the print dialog's record for the run and the frame of a print
// job, worksheets with their answer sheets, the printed progress report and
// the colouring pictures.
#pragma once

#include "win16.h"

// The printer and the job (wksheet_job.cpp).

// The print dialog's record, kept for the whole run, so that the printer
// chosen in one dialog is offered by the next.
extern PRINTDLG pdlg;
// The printer device context of the job in progress.
extern HDC ghpdc;
// Logical pixels per inch of the screen and of the job's printer; 0 until
// GetPrinterParams has run.
extern int gScreenXDPI, gScreenYDPI, gPrinterXDPI, gPrinterYDPI;
// tmHeight of the font selected into the printer device context.
extern int fontHeight;

// Indices of the array GetPrinterParams fills.
#define PRINTER_WIDTH 0     // HORZRES, device pixels
#define PRINTER_HEIGHT 1    // VERTRES, device pixels
#define PRINTER_XDPI 2      // LOGPIXELSX
#define PRINTER_YDPI 3      // LOGPIXELSY
#define PRINTER_WIDTH_MM 4  // HORZSIZE
#define PRINTER_HEIGHT_MM 5 // VERTSIZE
#define N_PRINTER_PARAMS 6

// Start-up: the dialog record with the default printer asked for, no dialog.
void GetDefaultPrinterParams(void);
// Measures the screen and the printer gpdc; results holds N_PRINTER_PARAMS.
void GetPrinterParams(HDC gpdc, int *results);
// The page rectangle (0, 0, HORZRES, VERTRES) of printer hdc; measures it
// with GetPrinterParams.
void GetPageRect(HDC hdc, LPRECT page);
// fontHeight refreshed from the font selected into hdc.
int RefreshFontHeight(HDC hdc);
// Screen pixels to printer pixels of the same length; valid after
// GetPrinterParams.
int ScaleXPixels(int n);
int ScaleYPixels(int n);
// The worksheet font, a sixth of an inch high on the job's printer.
void CreatePrinterFont(HFONT *printerFont);
// A printer device context of the printer that pd's names record names, its
// device mode set to orientation (DMORIENT_PORTRAIT or DMORIENT_LANDSCAPE);
// the page is the one the printer gives. 0 when none can be made.
HDC CreatePrinterOf(const PRINTDLG *pd, int orientation);
// The print dialog and the start of the document docName on portrait pages;
// FALSE, with nothing started, when the dialog was cancelled or nothing can
// print.
BOOL StartPrintJob(LPCSTR docName);
// The same with pages of orientation, as CreatePrinterOf makes them.
BOOL StartOrientedPrintJob(LPCSTR docName, int orientation);
// The end of the job: the document, the printer device context, and the
// keyboard focus back to the main window (re-enabled first on request).
void EndPrintJob(BOOL enableWindow);

// Worksheets (wksheet.cpp, wksheet_problems.cpp).

#define MAX_PROBLEMS 36

// The problem set of the current job: problem k reads
// number1[k] op number2[k] = number3[k].
extern int nProblems;
extern int columnWidth; // problems per printed row
extern int number1[MAX_PROBLEMS], number2[MAX_PROBLEMS], number3[MAX_PROBLEMS];

// module: 0 addition .. 3 division, or negative for the progress report;
// level: 0 for 1-5 .. 3 for 1-9.
void PrintWorksheet1(int module, int level);
// 24 problems of operation oper from distinct ordered pairs of range whichRange.
void GenerateProblems(int whichRange, int oper);
// One sheet on the current page: questionSheet 1 the worksheet, 0 the answers.
void PrintSheet(HDC hpdc, int module, int level, int questionSheet);
// The sheet's header; the y coordinate below it.
int PrintWorksheetHeader(HDC hdc, int module, int level, int questionSheet);
// Problem `which` in block r: in columns for operations 0 to 2, as a long
// division for operation 3.
void print_123(HDC hdcPrinter, int oper, int which, RECT r, int questionSheet);
void print_4(HDC hdcPrinter, int which, RECT r, int questionSheet);

// The printed progress report on the current page (wksheet_progress.cpp).
void PrintProgress(HDC hdc);

// Colouring pictures (wksheet_rexo.cpp).
// which: 1 to 4 the mascot pictures, 5 the bead bars.
void PrintRexoPic(int which);
