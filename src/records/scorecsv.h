// The class's scores as a spreadsheet file: comma-separated values, UTF-8
// with its byte-order mark, CRLF line ends, a header row, then one row per
// student in list order.
#pragma once

#include "records/classlist.h"

// What an export came to.
#define SCORES_WRITTEN 0
#define SCORES_NO_STUDENTS 1  // no students' file
#define SCORES_CANNOT_WRITE 2 // the target could not be written

// The pieces of a row: a field (UTF-8, or Windows-1252 for AddAnsiField) in
// quotes when it holds a comma, a quote or a line break, after a comma
// unless first; a number; the row's end.
void AddField(LPSTR *out, LPCSTR utf8, BOOL first);
void AddAnsiField(LPSTR *out, LPCSTR ansi);
void AddNumber(LPSTR *out, int n);
void EndRow(LPSTR *out);
// The length bytes of hText in a new file beside near, whose name goes to
// temp: SCORES_WRITTEN, or SCORES_CANNOT_WRITE with nothing left behind.
int WriteTextBeside(LPCSTR near, LPSTR temp, HGLOBAL hText, UINT length);
// The file's text for the class; its length in *length. 0 when out of memory.
HGLOBAL FormatScores(const CLASSLIST *list, UINT *length);
// Writes the scores to path through a temporary file beside it, replacing
// what path held.
int WriteScoresFile(LPCSTR path);
// Writes "Numbrook scores.csv" to the print folder, or the first of
// "Numbrook scores (2).csv" and on that is free; the path in whereTo (256).
int ExportScores(LPSTR whereTo);
// Teacher > Export Scores: exports and says where the file went.
void DoExportScores(HWND hWnd);
