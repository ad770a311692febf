/*
 * Ties the classroom to the history of games: it names the history file, turns a finished game
 * into a record, strikes a student's records and words the notices about the file. KeepGame and
 * StrikeFromHistory build the file name afresh on each call and do nothing when it comes back
 * empty. They return no result; showing a notice is a separate step, through TellHistoryNotice.
 */
#include "records/histfile.h"

#include <string.h>

#include "media/strlist.h"
#include "records/studfile.h"

#define NOT_KEPT_TEXT 2
#define MOVED_ASIDE_TEXT 3
#define NOTICE_TITLE 4
#define NOT_READ_TEXT 22
#define LEARN_THE_FACTS 2

void CreateHistoryFileName(LPSTR fileName) {
    char name[STRING_BUFFER_SIZE];
    CreateDataFileName(fileName);
    // the history beside the students' file, in the same folder
    LPSTR folderEnd = strrchr(fileName, '\\');
    if (!folderEnd) {
        // An empty name tells the callers that there is no history file to use.
        fileName[0] = '\0';
        return;
    }
    *folderEnd = '\0';
    GetIndCString(name, HISTORY_LIST, HISTORY_FILE_NAME);
    lstrcat(fileName, name);
}

void KeepGame(const STUDENTDATA *student, int module, int submodule, int correct, int tried) {
    char fileName[256];
    GAMERECORD game;
    if (module < 1 || module > 2) return; // the classroom's two modules only
    memset(&game, 0, sizeof game);
    lstrcpyn(game.firstName, student->name, sizeof game.firstName);
    lstrcpyn(game.lastName, student->lastName, sizeof game.lastName);
    // Numbers the activities on through both modules: module 2, submodule 3 gives 4 * 1 + 3 = 7,
    // which AddGame takes apart again.
    game.activity = 4 * (module - 1) + submodule;
    game.choice = module == LEARN_THE_FACTS ? gPresentation : 0;
    game.correct = correct;
    game.tried = tried;
    // Milliseconds since the start, cut to whole seconds: 61900 becomes 61.
    game.seconds = (GetTickCount() - gGameStart) / 1000;
    CreateHistoryFileName(fileName);
    if (fileName[0]) AppendGameRecord(fileName, &game);
}

void StrikeFromHistory(const STUDENTDATA *student) {
    char fileName[256], first[HISTORY_NAME_SIZE], last[HISTORY_NAME_SIZE];
    // The names are cut to the history's size before the search, as KeepGame cuts them to fit its
    // record.
    lstrcpyn(first, student->name, sizeof first);
    lstrcpyn(last, student->lastName, sizeof last);
    CreateHistoryFileName(fileName);
    if (fileName[0]) DeleteGameRecords(fileName, first, last);
}

BOOL TakeHistoryNoticeText(LPSTR text) {
    char detail[256], format[STRING_BUFFER_SIZE];
    const int kind = TakeHistoryNotice(detail, sizeof detail);
    if (kind == HISTORY_FINE) return FALSE;
    // A kind other than the two tested here falls back to NOT_KEPT_TEXT.
    GetIndCString(format, HISTORY_LIST,
                  kind == HISTORY_MOVED_ASIDE ? MOVED_ASIDE_TEXT
                  : kind == HISTORY_NOT_READ  ? NOT_READ_TEXT
                                              : NOT_KEPT_TEXT);
    wsprintf(text, format, (LPCSTR)detail);
    return TRUE;
}

void TellHistoryNotice(HWND hWnd) {
    char text[512], title[STRING_BUFFER_SIZE];
    if (!TakeHistoryNoticeText(text)) return;
    GetIndCString(title, HISTORY_LIST, NOTICE_TITLE);
    MessageBox(hWnd, text, title, MB_ICONEXCLAMATION | MB_OK);
}
