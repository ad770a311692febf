// The history of games beside the students' file (rexodata/history.db):
// what the records keep there, and what they tell the grown-up of it.
#pragma once

#include "history.h"
#include "shell/globals.h"

#define HISTORY_LIST 30100
#define HISTORY_FILE_NAME 1
#define HISTORY_NOT_SAVED_TEXT 21

// The full path of the history; fileName holds 256 characters. Empty when
// the Windows directory leaves no room for it.
void CreateHistoryFileName(LPSTR fileName);
// One game of activity `submodule` (1 to 4) of classroom module `module` (1
// or 2), just stored in the students' file under the names of student:
// appended to the history, with the range of Learn the Facts and the time
// since gGameStart. A failure is left to the notice.
void KeepGame(const STUDENTDATA *student, int module, int submodule, int correct, int tried);
// Every game of the student of these names removed from the history.
void StrikeFromHistory(const STUDENTDATA *student);
// The text of what went wrong with the history since it was last told, each
// kind once a run; FALSE when there is nothing to tell. text holds 512.
BOOL TakeHistoryNoticeText(LPSTR text);
// The same in a message box over hWnd, before a Teacher command.
void TellHistoryNotice(HWND hWnd);
