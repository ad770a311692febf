// The history of games as a spreadsheet file: comma-separated values, UTF-8
// after a byte order mark, CRLF line ends, a header row, then one row per
// game, oldest first.
#pragma once

#include "records/scorecsv.h"

// The file's text for the whole history; its length in *length. 0 when the
// history cannot be read or memory runs out.
HGLOBAL FormatHistory(UINT *length);
// Writes the history to path through a temporary file beside it, replacing
// what path held: SCORES_WRITTEN, HISTORY_NOT_READABLE or SCORES_CANNOT_WRITE.
#define HISTORY_NOT_READABLE 3
int WriteHistoryFile(LPCSTR path);
// Writes "Numbrook history.csv" into the folder of the file at beside (the
// scores just exported); its path in whereTo (256).
int ExportHistoryBeside(LPCSTR beside, LPSTR whereTo);
