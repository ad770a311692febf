/*
 * Turns the class list into CSV text and writes it to a file, then tells the user how that went.
 * FormatScores builds the text in one global block, the header first and then a row per student;
 * the Add functions and EndRow each write at *out and move it on. ScoresText reads the class and
 * calls FormatScores for both WriteScoresFile, which replaces a given path, and ExportScores,
 * which uses the print folder. DoExportScores runs the export, chooses the message and sends the
 * history of games after the scores.
 */
#include "records/scorecsv.h"

#include <string.h>

#include "media/strlist.h"
#include "records/backup.h"
#include "records/exportfile.h"
#include "records/histcsv.h"
#include "records/histfile.h"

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

// Writes no terminator and checks no bounds, so the caller must provide the room. A quote inside
// the field is doubled, and the apostrophe goes inside the opening quote: =A,"B" becomes
// "'=A,""B""".
void AddCsvField(LPSTR *out, LPCSTR utf8, BOOL first) {
    LPSTR p = *out;
    const BOOL quoted = strpbrk(utf8, ",\"\r\n") != NULL;
    if (!first) *p++ = ',';
    if (quoted) *p++ = '"';
    // The test for an empty field is needed because strchr also finds the terminating zero, which
    // would give an empty cell an apostrophe.
    if (utf8[0] && strchr(kFormulaStarts, utf8[0])) *p++ = '\'';
    for (LPCSTR s = utf8; *s; ++s) {
        if (*s == '"') *p++ = '"';
        *p++ = *s;
    }
    if (quoted) *p++ = '"';
    *out = p;
}

void AddAnsiField(LPSTR *out, LPCSTR ansi) {
    // Three bytes for each character of a name, as the euro sign needs in UTF-8. sizeof does not
    // evaluate its operand, so the null pointer is never followed.
    char utf8[3 * sizeof(((STUDENTDATA *)0)->name)];
    AnsiToUtf8(ansi, utf8, sizeof utf8);
    AddCsvField(out, utf8, FALSE);
}

void AddNumber(LPSTR *out, int n) {
    char text[16];
    wsprintf(text, "%d", n);
    AddCsvField(out, text, FALSE);
}

void EndRow(LPSTR *out) {
    *(*out)++ = '\r';
    *(*out)++ = '\n';
}

static void AddHeader(LPSTR *out) {
    char text[STRING_BUFFER_SIZE], activity[STRING_BUFFER_SIZE], column[STRING_BUFFER_SIZE];
    GetIndCString(text, TEACHER_LIST, FIRST_NAME_COLUMN);
    AddCsvField(out, text, TRUE);
    GetIndCString(text, TEACHER_LIST, LAST_NAME_COLUMN);
    AddCsvField(out, text, FALSE);
    // This order, both columns of an activity together and the four activities of a module in
    // turn, must match the order of the numbers in FormatScores.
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
    // One slot for each student and one for the header. A name takes at most 186 bytes with an
    // apostrophe, two quotes and a comma, 190 in all, so two names leave 132 of the 512 for the
    // numbers and the line end. The cast makes the product 32 bits wide: 100 students need 51712
    // bytes, too many for a 16-bit int.
    HGLOBAL hText = GlobalAlloc(GHND, (DWORD)ROW_ROOM * (list->nStudents + 1));
    if (!hText) return 0;
    LPSTR start = (LPSTR)GlobalLock(hText), out = start;
    // the byte-order mark: spreadsheets read a file without it in a code page of their own
    lstrcpy(out, "\xEF\xBB\xBF");
    // Steps over the mark but not over the zero lstrcpy put after it, which the header overwrites.
    out += 3;
    AddHeader(&out);
    for (int i = 0; i < list->nStudents; ++i) {
        const STUDENTDATA *s = &list->students[i];
        // The first name is converted here because AddAnsiField puts a comma before its field.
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

// The scores of the students' file as the file's text, or 0 with the reason
// in *result.
static HGLOBAL ScoresText(UINT *length, int *result) {
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    CLASSLIST *list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    HGLOBAL hText = 0;
    *result = SCORES_CANNOT_WRITE;
    if (!list) return 0;
    // *result keeps SCORES_CANNOT_WRITE even when the text is made, so callers may read it only
    // after a return of 0.
    if (!ReadClassList(list)) *result = SCORES_NO_STUDENTS;
    else hText = FormatScores(list, length);
    GlobalUnlock(hList);
    GlobalFree(hList);
    return hText;
}

int WriteScoresFile(LPCSTR path) {
    UINT length = 0;
    int result;
    HGLOBAL hText = ScoresText(&length, &result);
    if (!hText) return result;
    return ReplaceFileWith(path, hText, length) ? SCORES_WRITTEN : SCORES_CANNOT_WRITE;
}

int ExportScores(LPSTR whereTo) {
    UINT length = 0;
    int result;
    // The path is settled before the scores are read, so whereTo can name the target in the
    // message when a later step fails.
    if (!PrintFolderName(TEACHER_LIST, SCORES_FILE_NAME, whereTo)) return SCORES_CANNOT_WRITE;
    HGLOBAL hText = ScoresText(&length, &result);
    if (!hText) return result;
    return PlaceInPrintFolder(whereTo, hText, length, TEACHER_LIST, SCORES_NUMBERED_NAME) ? SCORES_WRITTEN
                                                                                          : SCORES_CANNOT_WRITE;
}

void DoExportScores(HWND hWnd) {
    char where[PATH_BUFFER_SIZE], format[STRING_BUFFER_SIZE], text[2 * PATH_BUFFER_SIZE], title[STRING_BUFFER_SIZE];
    char history[PATH_BUFFER_SIZE], reason[STRING_BUFFER_SIZE];
    const int result = ExportScores(where);
    // The error code is fetched right after the export, before other calls can change it.
    if (!FormatMessage(FORMAT_MESSAGE_FROM_SYSTEM, NULL, GetLastError(), 0, reason, sizeof reason, NULL))
        reason[0] = '\0';
    const BOOL downloaded = result == SCORES_WRITTEN && OfferUserFile(where);
    if (downloaded) GetIndCString(format, DOWNLOAD_LIST, SCORES_DOWNLOADED_TEXT);
    else
        GetIndCString(format, TEACHER_LIST,
                      result == SCORES_WRITTEN       ? SAVED_TEXT
                      : result == SCORES_NO_STUDENTS ? NO_STUDENTS_TEXT
                                                     : NOT_SAVED_TEXT);
    // Both arguments are passed for each of the formats; wsprintf ignores those a format does not
    // use.
    wsprintf(text, format, downloaded ? FileNameOf(where) : (LPCSTR)where, (LPCSTR)reason);
    // the history of games goes beside the scores, and the same way
    if (result == SCORES_WRITTEN) {
        // A failed history adds a second line to the message but leaves the icon as it is, since
        // that depends on the scores alone.
        if (ExportHistoryBeside(where, history) != SCORES_WRITTEN) {
            GetIndCString(format, HISTORY_LIST, HISTORY_NOT_SAVED_TEXT);
            lstrcat(text, "\n");
            wsprintf(text + lstrlen(text), format, (LPCSTR)history);
        } else if (downloaded) {
            OfferUserFile(history);
        }
    }
    GetIndCString(title, TEACHER_LIST, EXPORT_TITLE);
    MessageBox(hWnd, text, title, (result == SCORES_WRITTEN ? MB_ICONINFORMATION : MB_ICONEXCLAMATION) | MB_OK);
}
