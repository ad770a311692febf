#include "records/scorecsv.h"

#include <string.h>

#include "media/strlist.h"

#define ACTIVITY_LISTS 1100 // the first module's; the second's is 100 further
#define TEACHER_LIST 29950
#define CORRECT_COLUMN 5
#define TRIED_COLUMN 6
#define FIRST_NAME_COLUMN 7
#define LAST_NAME_COLUMN 8
#define SAVED_TEXT 9
#define NOT_SAVED_TEXT 10
#define NO_STUDENTS_TEXT 11
#define EXPORT_TITLE 12
#define SCORES_FILE_NAME 13
#define SCORES_NUMBERED_NAME 14

// Room for one row: two names of 31 characters, each up to 3 bytes in UTF-8
// and doubled by quoting, with an apostrophe, and sixteen numbers.
#define ROW_ROOM 512

// A cell a spreadsheet would take for a formula begins with one of these; it
// is written after an apostrophe, which shows it as the text it is.
static const char kFormulaStarts[] = "=+-@\t\r";

void AddCsvField(LPSTR *out, LPCSTR utf8, BOOL first) {
    LPSTR p = *out;
    const BOOL quoted = strpbrk(utf8, ",\"\r\n") != NULL;
    if (!first) *p++ = ',';
    if (quoted) *p++ = '"';
    if (utf8[0] && strchr(kFormulaStarts, utf8[0])) *p++ = '\'';
    for (LPCSTR s = utf8; *s; ++s) {
        if (*s == '"') *p++ = '"';
        *p++ = *s;
    }
    if (quoted) *p++ = '"';
    *out = p;
}

static void AddAnsiField(LPSTR *out, LPCSTR ansi) {
    char utf8[3 * sizeof(((STUDENTDATA *)0)->name)];
    AnsiToUtf8(ansi, utf8, sizeof utf8);
    AddCsvField(out, utf8, FALSE);
}

static void AddNumber(LPSTR *out, int n) {
    char text[16];
    wsprintf(text, "%d", n);
    AddCsvField(out, text, FALSE);
}

static void EndRow(LPSTR *out) {
    *(*out)++ = '\r';
    *(*out)++ = '\n';
}

static void AddHeader(LPSTR *out) {
    char text[STRING_BUFFER_SIZE], activity[STRING_BUFFER_SIZE], column[STRING_BUFFER_SIZE];
    GetIndCString(text, TEACHER_LIST, FIRST_NAME_COLUMN);
    AddCsvField(out, text, TRUE);
    GetIndCString(text, TEACHER_LIST, LAST_NAME_COLUMN);
    AddCsvField(out, text, FALSE);
    for (int k = 0; k < 2; ++k)
        for (int j = 0; j < 4; ++j) {
            GetIndCString(activity, ACTIVITY_LISTS + 100 * k, j + 1);
            for (int which = CORRECT_COLUMN; which <= TRIED_COLUMN; ++which) {
                GetIndCString(column, TEACHER_LIST, which);
                wsprintf(text, "%s %s", activity, column);
                AddAnsiField(out, text);
            }
        }
    EndRow(out);
}

HGLOBAL FormatScores(const CLASSLIST *list, UINT *length) {
    HGLOBAL hText = GlobalAlloc(GHND, (DWORD)ROW_ROOM * (list->nStudents + 1));
    if (!hText) return 0;
    LPSTR start = (LPSTR)GlobalLock(hText), out = start;
    AddHeader(&out);
    for (int i = 0; i < list->nStudents; ++i) {
        const STUDENTDATA *s = &list->students[i];
        char utf8[3 * sizeof s->name];
        AnsiToUtf8(s->name, utf8, sizeof utf8);
        AddCsvField(&out, utf8, TRUE);
        AddAnsiField(&out, s->lastName);
        for (int k = 0; k < 2; ++k)
            for (int j = 0; j < 4; ++j) {
                AddNumber(&out, CorrectOf(s, k, j));
                AddNumber(&out, TriedOf(s, k, j));
            }
        EndRow(&out);
    }
    *length = (UINT)(out - start);
    GlobalUnlock(hText);
    return hText;
}

// The scores of the students' file in a new file that is to become path, or
// HFILE_ERROR with the reason in *result.
static HFILE WriteNewScores(LPCSTR path, int *result) {
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    CLASSLIST *list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    HGLOBAL hText = 0;
    UINT length = 0;
    *result = SCORES_CANNOT_WRITE;
    if (!list) return HFILE_ERROR;
    if (!ReadClassList(list)) *result = SCORES_NO_STUDENTS;
    else hText = FormatScores(list, &length);
    GlobalUnlock(hList);
    GlobalFree(hList);
    if (!hText) return HFILE_ERROR;
    HFILE hf = CreateNewFile(path);
    if (hf != HFILE_ERROR && _lwrite(hf, GlobalLock(hText), length) != length) {
        _lclose(hf);
        hf = HFILE_ERROR;
    }
    GlobalUnlock(hText);
    GlobalFree(hText);
    if (hf != HFILE_ERROR) *result = SCORES_WRITTEN;
    return hf;
}

int WriteScoresFile(LPCSTR path) {
    int result;
    HFILE hf = WriteNewScores(path, &result);
    if (hf == HFILE_ERROR) return result;
    return KeepNewFile(hf, path, MOVEFILE_REPLACE_EXISTING) ? SCORES_WRITTEN : SCORES_CANNOT_WRITE;
}

int ExportScores(LPSTR whereTo) {
    char folder[PATH_BUFFER_SIZE], name[STRING_BUFFER_SIZE];
    int result;
    const UINT length = GetPrintDirectory(folder, sizeof folder);
    if (length == 0 || length > MAX_DIRECTORY) {
        lstrcpy(whereTo, folder);
        return SCORES_CANNOT_WRITE;
    }
    GetIndCString(name, TEACHER_LIST, SCORES_FILE_NAME);
    wsprintf(whereTo, "%s/%s", folder, name);
    HFILE hf = WriteNewScores(whereTo, &result);
    if (hf == HFILE_ERROR) return result;
    // the first free name; a name taken meanwhile is passed over, never replaced
    for (long n = 2; !KeepNewFile(hf, whereTo, 0); ++n) {
        if (GetLastError() != ERROR_NAME_TAKEN) return SCORES_CANNOT_WRITE;
        GetIndCString(name, TEACHER_LIST, SCORES_NUMBERED_NAME);
        wsprintf(whereTo, "%s/", folder);
        wsprintf(whereTo + lstrlen(whereTo), name, n);
    }
    return SCORES_WRITTEN;
}

void DoExportScores(HWND hWnd) {
    char where[PATH_BUFFER_SIZE], format[STRING_BUFFER_SIZE], text[PATH_BUFFER_SIZE], title[STRING_BUFFER_SIZE];
    char reason[STRING_BUFFER_SIZE];
    const int result = ExportScores(where);
    GetIndCString(format, TEACHER_LIST,
                  result == SCORES_WRITTEN       ? SAVED_TEXT
                  : result == SCORES_NO_STUDENTS ? NO_STUDENTS_TEXT
                                                 : NOT_SAVED_TEXT);
    if (!FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, NULL, GetLastError(), 0, reason, sizeof reason, NULL))
        reason[0] = '\0';
    wsprintf(text, format, where, reason);
    GetIndCString(title, TEACHER_LIST, EXPORT_TITLE);
    MessageBox(hWnd, text, title, (result == SCORES_WRITTEN ? MB_ICONINFORMATION : MB_ICONEXCLAMATION) | MB_OK);
}
