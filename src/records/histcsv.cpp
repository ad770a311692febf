/*
 * Builds the history of games as CSV text in one growing memory block and writes it to a file.
 * FormatHistory puts the header in the block, then has EnumGameRecords pass the records to
 * AddGame, which appends a row at the offset in used. The block is locked only while a row is
 * written, since MakeRoom may move it. WriteHistoryFile hands the text to ReplaceFileWith, which
 * frees it.
 */
#include "records/histcsv.h"

#include <string.h>

#include "media/strlist.h"
#include "records/exportfile.h"
#include "records/histfile.h"

#define TEACHER_LIST 29950
#define FIRST_NAME_COLUMN 7
#define LAST_NAME_COLUMN 8
#define FIRST_RANGE_TEXT 5
#define FIRST_COLUMN 9 // Activity, then Choice, Correct, Tried, Finished, Seconds
#define LAST_COLUMN 14
#define HISTORY_CSV_NAME 15
#define ACTIVITY_LISTS 1100 // the first module's; the second's is 100 further
#define BYTE_ORDER_MARK "\xEF\xBB\xBF"

// Room for one row: two names of 31 characters, each up to 3 bytes in UTF-8
// and doubled by quoting, an activity's name, a range, a time and numbers.
#define ROW_ROOM 512

// The text as it grows, a row at a time.
typedef struct tagHISTORYTEXT {
    HGLOBAL hText;
    DWORD size, used;
} HISTORYTEXT;

// Room for one more row; FALSE when memory runs out.
static BOOL MakeRoom(HISTORYTEXT *t) {
    // A row is written with no check of its own, so ROW_ROOM bytes must be free beforehand. The
    // size doubles when they are not: 32768, then 65536 and so on.
    if (t->used + ROW_ROOM <= t->size) return TRUE;
    HGLOBAL bigger = GlobalReAlloc(t->hText, 2 * t->size, GMEM_MOVEABLE);
    // The old block is still valid after a failure, and FormatHistory frees it.
    if (!bigger) return FALSE;
    t->hText = bigger;
    t->size *= 2;
    return TRUE;
}

static BOOL AddGame(const GAMERECORD *game, LPARAM lParam) {
    char text[STRING_BUFFER_SIZE];
    HISTORYTEXT *t = (HISTORYTEXT *)lParam;
    if (!MakeRoom(t)) return FALSE;
    LPSTR start = (LPSTR)GlobalLock(t->hText) + t->used, out = start;
    AnsiToUtf8(game->firstName, text, sizeof text);
    AddCsvField(&out, text, TRUE);
    AddAnsiField(&out, game->lastName);
    text[0] = '\0';
    // Activities 1 to 8 run through both modules: 6 gives list 1100 + 100 * 1 and item 5 % 4 + 1 =
    // 2. Another number leaves the field empty, so that the columns after it stay in place.
    if (game->activity >= 1 && game->activity <= 8)
        GetIndCString(text, ACTIVITY_LISTS + 100 * ((game->activity - 1) / 4), (game->activity - 1) % 4 + 1);
    AddAnsiField(&out, text);
    text[0] = '\0';
    // Choice 3 takes item 5 + 3 - 1 = 7; the 0 that KeepGame stores for the first module gives an
    // empty field.
    if (game->choice >= 1 && game->choice <= 4) GetIndCString(text, HISTORY_LIST, FIRST_RANGE_TEXT + game->choice - 1);
    AddAnsiField(&out, text);
    AddNumber(&out, game->correct);
    AddNumber(&out, game->tried);
    AddCsvField(&out, game->finishedText, FALSE);
    AddNumber(&out, (int)game->seconds);
    EndRow(&out);
    t->used += (DWORD)(out - start);
    GlobalUnlock(t->hText);
    return TRUE;
}

static void AddHeader(HISTORYTEXT *t) {
    char text[STRING_BUFFER_SIZE];
    // The header needs no MakeRoom, as the fresh block has room for 64 rows.
    LPSTR start = (LPSTR)GlobalLock(t->hText), out = start;
    lstrcpy(out, BYTE_ORDER_MARK);
    out += lstrlen(BYTE_ORDER_MARK);
    GetIndCString(text, TEACHER_LIST, FIRST_NAME_COLUMN);
    AddCsvField(&out, text, TRUE);
    GetIndCString(text, TEACHER_LIST, LAST_NAME_COLUMN);
    AddAnsiField(&out, text);
    for (int column = FIRST_COLUMN; column <= LAST_COLUMN; ++column) {
        GetIndCString(text, HISTORY_LIST, column);
        AddAnsiField(&out, text);
    }
    EndRow(&out);
    t->used = (DWORD)(out - start);
    GlobalUnlock(t->hText);
}

HGLOBAL FormatHistory(UINT *length) {
    char fileName[PATH_BUFFER_SIZE];
    HISTORYTEXT t = {GlobalAlloc(GHND, 64 * ROW_ROOM), 64 * ROW_ROOM, 0};
    if (!t.hText) return 0;
    AddHeader(&t);
    CreateHistoryFileName(fileName);
    if (!fileName[0] || !EnumGameRecords(fileName, AddGame, (LPARAM)&t) || !MakeRoom(&t)) {
        GlobalFree(t.hText);
        return 0;
    }
    *length = (UINT)t.used;
    return t.hText;
}

int WriteHistoryFile(LPCSTR path) {
    UINT length = 0;
    HGLOBAL hText = FormatHistory(&length);
    // Running out of memory is reported this way too.
    if (!hText) return HISTORY_NOT_READABLE;
    return ReplaceFileWith(path, hText, length) ? SCORES_WRITTEN : SCORES_CANNOT_WRITE;
}

int ExportHistoryBeside(LPCSTR beside, LPSTR whereTo) {
    char name[STRING_BUFFER_SIZE];
    LPCSTR slash = strrchr(beside, '/');
    GetIndCString(name, HISTORY_LIST, HISTORY_CSV_NAME);
    const int folder = slash ? (int)(slash - beside) : 0;
    // The 1 is for the slash, and >= keeps a byte for the closing zero.
    if (!slash || folder + 1 + lstrlen(name) >= PATH_BUFFER_SIZE) return SCORES_CANNOT_WRITE;
    // The count includes the closing zero, so this copies the folder without its slash.
    lstrcpyn(whereTo, beside, folder + 1);
    wsprintf(whereTo + folder, "/%s", (LPCSTR)name);
    return WriteHistoryFile(whereTo);
}
