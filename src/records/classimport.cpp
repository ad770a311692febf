#include "records/classimport.h"

#include <string.h>

#include "records/classlist.h"

#define MAX_CLASS_FILE 0x100000L // bytes of a class list read at most
#define NAME_LENGTH 31           // characters a name field of a record keeps
#define FIELD_ROOM 256           // bytes of one field kept; longer ones are too long anyway
#define REASONS_SHOWN 8
#define REASON_SIZE 160
#define FIRST_NAME_HEADING 29957 // the scores file's own column headings
#define LAST_NAME_HEADING 29958

static const char kTitle[] = "Import Class List";
static const char kFilter[] = "Class lists (*.csv;*.txt)\0*.csv;*.txt\0All files (*.*)\0*.*\0";
static const char kAddedOne[] = "Added 1 child.";
static const char kAdded[] = "Added %d children.";
static const char kSkipped[] = " Skipped %d: ";
static const char kMore[] = "; and %d more";
static const char kCannotRead[] = "The class list %s could not be read.";
static const char kTooBig[] = "The class list %s is too big to be a class list.";
static const char kNoNames[] = "There are no names in the class list %s.";
static const char kCannotWrite[] = "The names could not be saved in the list; it is as it was.";
static const char kNoLetters[] = "has letters the list cannot keep";
static const char kTooLong[] = "is longer than the 31 letters the list keeps";
static const char kNoFirstName[] = "has no first name";
static const char kAlreadyIn[] = "is already in the list";
static const char kListFull[] = "does not fit: the list is full";

// One line of the class list as it is read.
typedef struct tagCLASSLINE {
    int line; // where it starts in the file, from 1
    int nFields;
    char fields[2][FIELD_ROOM]; // the first two, in UTF-8
    BOOL tooLong[2];
} CLASSLINE;

// The import in progress.
typedef struct tagIMPORT {
    CLASSLIST *list;        // the students' file's class, the new ones after them
    int nExisting;          // students in the file before
    int nSkipped, nReasons; // lines skipped, reasons kept
    char reasons[REASONS_SHOWN][REASON_SIZE];
} IMPORT;

// The whole file in a block with a NUL behind it; 0 when it cannot be read.
static HGLOBAL ReadClassFile(LPCSTR path, UINT *length, BOOL *tooBig) {
    HFILE hf = _lopen(path, READ);
    HGLOBAL block = 0;
    LONG size;
    *tooBig = FALSE;
    if (hf == HFILE_ERROR) return 0;
    size = _llseek(hf, 0, 2);
    if (size > MAX_CLASS_FILE) *tooBig = TRUE;
    else if (size >= 0 && _llseek(hf, 0, 0) == 0) block = GlobalAlloc(GHND, (DWORD)size + 1);
    if (block) {
        *length = _lread(hf, GlobalLock(block), (UINT)size);
        GlobalUnlock(block);
        if (*length != (UINT)size) block = GlobalFree(block);
    }
    _lclose(hf);
    return block;
}

static LPSTR PutUtf8(LPSTR out, DWORD c) {
    if (c < 0x80) {
        *out++ = (char)c;
    } else if (c < 0x800) {
        *out++ = (char)(0xC0 | (c >> 6));
        *out++ = (char)(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        *out++ = (char)(0xE0 | (c >> 12));
        *out++ = (char)(0x80 | ((c >> 6) & 0x3F));
        *out++ = (char)(0x80 | (c & 0x3F));
    } else {
        *out++ = (char)(0xF0 | (c >> 18));
        *out++ = (char)(0x80 | ((c >> 12) & 0x3F));
        *out++ = (char)(0x80 | ((c >> 6) & 0x3F));
        *out++ = (char)(0x80 | (c & 0x3F));
    }
    return out;
}

static BOOL IsUtf8(const BYTE *s, UINT n) {
    UINT i = 0;
    while (i < n) {
        int extra = s[i] < 0x80 ? 0 : (s[i] >> 5) == 6 ? 1 : (s[i] >> 4) == 14 ? 2 : (s[i] >> 3) == 30 ? 3 : -1;
        if (extra < 0 || i + (UINT)extra >= n) return FALSE;
        for (int k = 1; k <= extra; k++)
            if ((s[i + k] >> 6) != 2) return FALSE;
        i += (UINT)extra + 1;
    }
    return TRUE;
}

// The file's text as UTF-8, NUL characters left out: from UTF-8 with or
// without its byte-order mark, UTF-16 with its mark, else Windows-1252.
static HGLOBAL AsUtf8(const BYTE *raw, UINT n) {
    HGLOBAL block = GlobalAlloc(GHND, (DWORD)n * 3 + 1);
    LPSTR out;
    UINT i;
    if (!block) return 0;
    out = (LPSTR)GlobalLock(block);
    if (n >= 2 && ((raw[0] == 0xFF && raw[1] == 0xFE) || (raw[0] == 0xFE && raw[1] == 0xFF))) {
        const BOOL little = raw[0] == 0xFF;
        for (i = 2; i + 1 < n; i += 2) {
            DWORD c = little ? (DWORD)(raw[i] | raw[i + 1] << 8) : (DWORD)(raw[i] << 8 | raw[i + 1]);
            if (c >= 0xD800 && c < 0xDC00 && i + 3 < n) { // a pair of surrogates
                DWORD low = little ? (DWORD)(raw[i + 2] | raw[i + 3] << 8) : (DWORD)(raw[i + 2] << 8 | raw[i + 3]);
                if (low >= 0xDC00 && low < 0xE000) {
                    c = 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00);
                    i += 2;
                }
            }
            if (c) out = PutUtf8(out, c);
        }
    } else if (n >= 3 && raw[0] == 0xEF && raw[1] == 0xBB && raw[2] == 0xBF) {
        for (i = 3; i < n; i++)
            if (raw[i]) *out++ = (char)raw[i];
    } else if (IsUtf8(raw, n)) {
        for (i = 0; i < n; i++)
            if (raw[i]) *out++ = (char)raw[i];
    } else {
        for (i = 0; i < n; i++) {
            char one[2] = {(char)raw[i], '\0'};
            if (raw[i]) out += AnsiToUtf8(one, out, 4);
        }
    }
    *out = '\0';
    GlobalUnlock(block);
    return block;
}

static BOOL IsLineEnd(char c) { return c == '\r' || c == '\n'; }

// Steps over one line end (CRLF, LF or CR), counting it.
static LPCSTR PastLineEnd(LPCSTR p, int *line) {
    if (*p == '\r' && p[1] == '\n') p++;
    if (IsLineEnd(*p)) {
        p++;
        (*line)++;
    }
    return p;
}

// The separator of the file's columns: a tab wherever one stands outside
// quotes, else the more frequent of semicolon and comma; 0 for one column.
static char SeparatorOf(LPCSTR text) {
    long tabs = 0, semicolons = 0, commas = 0;
    BOOL quoted = FALSE;
    for (LPCSTR p = text; *p; p++) {
        if (*p == '"') quoted = !quoted;
        else if (quoted) continue;
        else if (*p == '\t') tabs++;
        else if (*p == ';') semicolons++;
        else if (*p == ',') commas++;
    }
    if (tabs) return '\t';
    if (semicolons > commas) return ';';
    return commas ? ',' : 0;
}

static void KeepChar(CLASSLINE *cl, int field, int *length, char c) {
    if (field > 1) return;
    if (*length < FIELD_ROOM - 1) cl->fields[field][(*length)++] = c;
    else cl->tooLong[field] = TRUE;
}

// Reads one line's fields, quoted ones as RFC 4180 has them (a line break
// inside quotes is data); the text after it.
static LPCSTR ReadLine(LPCSTR p, char separator, CLASSLINE *cl, int *line) {
    int field = 0, length = 0;
    memset(cl, 0, sizeof *cl);
    cl->line = *line;
    for (;;) {
        if (*p == '"') {
            for (p++; *p && !(*p == '"' && p[1] != '"'); p++) {
                if (*p == '"') p++; // a doubled quote stands for one
                else if (IsLineEnd(*p) && !(*p == '\r' && p[1] == '\n')) (*line)++;
                KeepChar(cl, field, &length, *p);
            }
            if (*p) p++;
        }
        while (*p && !IsLineEnd(*p) && *p != separator) KeepChar(cl, field, &length, *p++);
        if (*p && *p == separator) {
            field++;
            length = 0;
            p++;
            continue;
        }
        break;
    }
    cl->nFields = field + 1;
    return PastLineEnd(p, line);
}

// A cell the scores file guarded with an apostrophe against being taken for a formula.
static void DropFormulaGuard(LPSTR field) {
    if (field[0] == '\'' && field[1] && strchr("=+-@\t\r", field[1])) memmove(field, field + 1, strlen(field));
}

static BOOL IsBlank(LPCSTR s) { return s[strspn(s, " \t")] == '\0'; }

static void Tidy(LPSTR field) {
    char tidied[FIELD_ROOM];
    StripBlanksCopy(field, tidied);
    lstrcpy(field, tidied);
}

static BOOL IsHeader(const CLASSLINE *cl) {
    char first[64], last[64];
    LoadString(ghInstance, FIRST_NAME_HEADING, first, sizeof first);
    LoadString(ghInstance, LAST_NAME_HEADING, last, sizeof last);
    return cl->nFields >= 2 && lstrcmpi(cl->fields[0], first) == 0 && lstrcmpi(cl->fields[1], last) == 0;
}

static void Skip(IMPORT *im, const CLASSLINE *cl, LPCSTR why) {
    if (im->nReasons < REASONS_SHOWN) {
        char shown[2 * FIELD_ROOM + 2];
        lstrcpy(shown, cl->fields[0]);
        if (cl->fields[1][0]) wsprintf(shown + lstrlen(shown), shown[0] ? " %s" : "%s", cl->fields[1]);
        if (lstrlen(shown) > 60) { // a name far too long is cut in the report, between two characters
            int cut = 57;
            while (cut > 0 && ((BYTE)shown[cut] & 0xC0) == 0x80) cut--;
            lstrcpy(shown + cut, "...");
        }
        wsprintf(im->reasons[im->nReasons++], "line %d \"%s\" %s", cl->line, shown, why);
    }
    im->nSkipped++;
}

// A name field in Windows-1252 as the list keeps it; the reason it cannot be, or NULL.
static LPCSTR AsListName(LPCSTR utf8, BOOL tooLong, LPSTR ansi) {
    char kept[FIELD_ROOM];
    if (Utf8ToAnsi(utf8, kept, sizeof kept) > 0) return kNoLetters;
    for (LPCSTR c = kept; *c; c++)
        if ((BYTE)*c < 0x20 || *c == 0x7F) return kNoLetters; // as the name field refuses them
    if (tooLong || lstrlen(kept) > NAME_LENGTH) return kTooLong;
    lstrcpy(ansi, kept);
    return NULL;
}

static void TakeLine(IMPORT *im, CLASSLINE *cl) {
    char first[FIELD_ROOM] = "", last[FIELD_ROOM] = "";
    LPCSTR why;
    LPSTR split;
    STUDENTDATA *record;
    DropFormulaGuard(cl->fields[0]);
    DropFormulaGuard(cl->fields[1]);
    Tidy(cl->fields[0]);
    Tidy(cl->fields[1]);
    if (cl->nFields == 1 && (split = strrchr(cl->fields[0], ' ')) != NULL) { // "First Last"
        *split = '\0';
        lstrcpy(cl->fields[1], split + 1);
    }
    why = AsListName(cl->fields[0], cl->tooLong[0], first);
    if (!why) why = AsListName(cl->fields[1], cl->tooLong[1], last);
    if (!why && !first[0]) why = kNoFirstName;
    if (!why && FindDisplayText(im->list->students, im->list->nStudents, first, last) >= 0) why = kAlreadyIn;
    if (!why && im->list->nStudents >= MAX_LISTED_NAMES) why = kListFull;
    if (why) {
        Skip(im, cl, why);
        return;
    }
    record = &im->list->students[im->list->nStudents++];
    memset(record, 0, sizeof *record);
    lstrcpyn(record->name, first, sizeof record->name);
    lstrcpyn(record->lastName, last, sizeof record->lastName);
}

static void ReadNames(IMPORT *im, LPCSTR text) {
    CLASSLINE cl;
    const char separator = SeparatorOf(text);
    BOOL first = TRUE;
    int line = 1;
    for (LPCSTR p = text; *p;) {
        p = ReadLine(p, separator, &cl, &line);
        if (IsBlank(cl.fields[0]) && IsBlank(cl.fields[1]) && !cl.tooLong[0] && !cl.tooLong[1]) continue;
        if (!(first && IsHeader(&cl))) TakeLine(im, &cl);
        first = FALSE;
    }
}

static void Report(const IMPORT *im, LPSTR text) {
    const int added = im->list->nStudents - im->nExisting;
    if (added == 1) lstrcpy(text, kAddedOne);
    else wsprintf(text, kAdded, added);
    if (im->nSkipped == 0) return;
    wsprintf(text + lstrlen(text), kSkipped, im->nSkipped);
    for (int i = 0; i < im->nReasons; i++) {
        if (i > 0) lstrcat(text, "; ");
        lstrcat(text, im->reasons[i]);
    }
    if (im->nSkipped > im->nReasons) wsprintf(text + lstrlen(text), kMore, im->nSkipped - im->nReasons);
    lstrcat(text, ".");
}

// The students' file's class, the file made first where it is missing.
static BOOL ReadStudents(CLASSLIST *list) {
    char fileName[256];
    OFSTRUCT of;
    CreateDataFileName(fileName);
    if (!fileName[0]) return FALSE;
    HFILE hf = OpenFile(fileName, &of, OF_READ);
    if (hf != HFILE_ERROR) _lclose(hf);
    else if (of.nErrCode == 2) CreateEmptyFile(fileName); // it does not exist
    return ReadClassList(list);
}

static int ImportText(LPCSTR utf8, LPCSTR path, LPSTR text) {
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    IMPORT im;
    int result = IMPORT_CANNOT_WRITE, added;
    memset(&im, 0, sizeof im);
    im.list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    lstrcpy(text, kCannotWrite);
    if (im.list && ReadStudents(im.list)) {
        im.nExisting = im.list->nStudents;
        ReadNames(&im, utf8);
        added = im.list->nStudents - im.nExisting;
        Report(&im, text);
        if (added == 0 && im.nSkipped == 0) wsprintf(text, kNoNames, path);
        if (added == 0) result = IMPORT_NOTHING;
        else if (WriteStudentRecords(im.nExisting, &im.list->students[im.nExisting], added)) result = IMPORT_ADDED;
        else lstrcpy(text, kCannotWrite);
    }
    if (hList) {
        GlobalUnlock(hList);
        GlobalFree(hList);
    }
    return result;
}

int ImportClassList(LPCSTR path, LPSTR text) {
    UINT length = 0;
    BOOL tooBig;
    HGLOBAL raw = ReadClassFile(path, &length, &tooBig), utf8;
    int result = IMPORT_CANNOT_READ;
    wsprintf(text, tooBig ? kTooBig : kCannotRead, path);
    if (!raw) return result;
    utf8 = AsUtf8((const BYTE *)GlobalLock(raw), length);
    GlobalUnlock(raw);
    GlobalFree(raw);
    if (!utf8) return result;
    result = ImportText((LPCSTR)GlobalLock(utf8), path, text);
    GlobalUnlock(utf8);
    GlobalFree(utf8);
    return result;
}

void DoImportClassList(HWND hWnd) {
    char folder[256], file[256] = "", text[IMPORT_TEXT_SIZE], shown[IMPORT_TEXT_SIZE];
    OPENFILENAME ofn;
    int result;
    memset(&ofn, 0, sizeof ofn);
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hWnd;
    ofn.lpstrFilter = kFilter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    // where the scores file goes, so that an export edited comes back from there
    if (GetPrintDirectory(folder, sizeof folder) > 0) ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = kTitle;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY;
    if (!GetOpenFileName(&ofn)) return;
    result = ImportClassList(file, text);
    Utf8ToAnsi(text, shown, sizeof shown);
    MessageBox(hWnd, shown, kTitle, (result == IMPORT_ADDED ? MB_ICONINFORMATION : MB_ICONEXCLAMATION) | MB_OK);
}
