// The class's scores as a spreadsheet file: comma-separated values, UTF-8
// with its byte-order mark, CRLF line ends, a header row, then one row per
// student in list order.
#pragma once

#include "records/classlist.h"

// What an export came to.
#define SCORES_WRITTEN 0
#define SCORES_NO_STUDENTS 1  // no students' file
#define SCORES_CANNOT_WRITE 2 // the target could not be written

// Appends one cell at *out (and a comma before it unless first): in quotes
// when it holds a comma, a quote or a line break; after an apostrophe when a
// spreadsheet would take it for a formula (it begins with = + - @, a tab or a
// carriage return). *out moves past it; room for 2 * length + 3 bytes.
void AddCsvField(LPSTR *out, LPCSTR utf8, BOOL first);
// The other pieces of a row: a Windows-1252 field after a comma, a number,
// the row's end.
void AddAnsiField(LPSTR *out, LPCSTR ansi);
void AddNumber(LPSTR *out, int n);
void EndRow(LPSTR *out);
// The file's text for the class; its length in *length. 0 when out of memory.
HGLOBAL FormatScores(const CLASSLIST *list, UINT *length);
// Writes the scores to path through a temporary file beside it, replacing
// what path held.
int WriteScoresFile(LPCSTR path);
// Writes "Numbrook scores.csv" to the print folder, or the first of
// "Numbrook scores (2).csv" and on that is free; the path in whereTo
// (PATH_BUFFER_SIZE), or the print folder when it cannot be made.
int ExportScores(LPSTR whereTo);
// Teacher > Export Scores: exports and says where the file went.
void DoExportScores(HWND hWnd);
