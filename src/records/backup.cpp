#include "records/backup.h"

#include <string.h>

#include "media/strlist.h"
#include "records/classlist.h"
#include "records/exportfile.h"
#include "records/studfile.h"

#define BACK_UP_TITLE 1
#define RESTORE_TITLE 2
#define BACKUP_FILE_NAME 3
#define BACKUP_NUMBERED_NAME 4
#define BACKED_UP_TEXT 5
#define NOT_BACKED_UP_TEXT 6
#define NO_STUDENTS_TEXT 7
#define BACKUP_DOWNLOADED_TEXT 8
#define NOT_A_BACKUP_TEXT 10
#define REPLACE_QUESTION 11
#define RESTORED_TEXT 12
#define NOT_RESTORED_TEXT 13
#define BACKUPS_TYPE 14
#define ALL_FILES_TYPE 15

// The layout: the mark, the format's number (2 bytes) and the number of
// files (2 bytes); for each file its name (32 bytes, NUL-padded), length and
// CRC-32 (4 bytes each, little-endian) and its bytes; then the CRC-32 of all
// before it.
static const char kMark[16] = "Numbrook backup";
#define FORMAT_NUMBER 1
#define HEAD_SIZE 20
#define NAME_SIZE 32
#define ENTRY_HEAD_SIZE (NAME_SIZE + 8)
// The files a backup holds, the students' file first; only it must be there.
static const char *const kMembers[] = {"rexodata/nbk.dat", "rexodata/history.db"};
#define MEMBERS 2
#define HISTORY 1
// Larger files are no class's (341 students, their games' history).
#define MEMBER_ROOM (32L * 1024 * 1024)
#define BACKUP_ROOM (MEMBERS * (MEMBER_ROOM + ENTRY_HEAD_SIZE) + HEAD_SIZE + 4)

typedef struct tagMEMBER {
    HGLOBAL hBytes;
    DWORD offset, length; // within the backup, when read from one
} MEMBER;

static DWORD Crc32(const BYTE *p, DWORD n) {
    DWORD crc = 0xFFFFFFFFUL;
    while (n--) {
        crc ^= *p++;
        for (int bit = 0; bit < 8; ++bit) crc = (crc >> 1) ^ (0xEDB88320UL & (0UL - (crc & 1)));
    }
    return ~crc & 0xFFFFFFFFUL;
}

static void Put32(BYTE *p, DWORD v) {
    for (int i = 0; i < 4; ++i) p[i] = (BYTE)(v >> (8 * i));
}
static DWORD Get32(const BYTE *p) { return p[0] | (p[1] << 8) | (p[2] << 16) | ((DWORD)p[3] << 24); }
static void Put16(BYTE *p, WORD v) {
    p[0] = LOBYTE(v);
    p[1] = HIBYTE(v);
}
static WORD Get16(const BYTE *p) { return (WORD)(p[0] | (p[1] << 8)); }

// The class's file k in the students' folder.
static void MemberPath(int k, LPSTR path) {
    CreateDataFileName(path);
    LPSTR name = strrchr(path, '\\');
    if (path[0] && name && k == HISTORY) lstrcpy(name + 1, strrchr(kMembers[k], '/') + 1);
}

// A whole file in a new block; 0 when it cannot be read or is too large.
static HGLOBAL ReadWhole(LPCSTR path, DWORD limit, DWORD *length) {
    HFILE hf = _lopen(path, READ);
    if (hf == HFILE_ERROR) return 0;
    LONG size = _llseek(hf, 0, 2);
    HGLOBAL h = size >= 0 && (DWORD)size <= limit ? GlobalAlloc(GHND, (DWORD)size + 1) : 0;
    if (h) {
        BYTE *p = (BYTE *)GlobalLock(h);
        BOOL whole = _llseek(hf, 0, 0) == 0 && (size == 0 || _lread(hf, p, (UINT)size) == (UINT)size);
        GlobalUnlock(h);
        if (!whole) h = GlobalFree(h);
    }
    _lclose(hf);
    *length = h ? (DWORD)size : 0;
    return h;
}

// The backup of the class in a new block; 0 with the reason in *result.
static HGLOBAL MakeBackup(DWORD *length, int *result) {
    char path[PATH_BUFFER_SIZE];
    MEMBER members[MEMBERS];
    int n = 0;
    DWORD total = HEAD_SIZE + 4;
    for (int k = 0; k < MEMBERS; ++k) {
        MemberPath(k, path);
        members[k].hBytes = path[0] ? ReadWhole(path, MEMBER_ROOM, &members[k].length) : 0;
        if (members[k].hBytes) {
            total += ENTRY_HEAD_SIZE + members[k].length;
            ++n;
        }
    }
    HGLOBAL hBackup = members[0].hBytes ? GlobalAlloc(GHND, total) : 0;
    *result = members[0].hBytes ? BACKUP_CANNOT_WRITE : BACKUP_NO_STUDENTS;
    if (hBackup) {
        BYTE *start = (BYTE *)GlobalLock(hBackup), *out = start + HEAD_SIZE;
        memcpy(start, kMark, sizeof kMark);
        Put16(start + 16, FORMAT_NUMBER);
        Put16(start + 18, (WORD)n);
        for (int k = 0; k < MEMBERS; ++k) {
            if (!members[k].hBytes) continue;
            const BYTE *bytes = (const BYTE *)GlobalLock(members[k].hBytes);
            lstrcpy((LPSTR)out, kMembers[k]);
            Put32(out + NAME_SIZE, members[k].length);
            Put32(out + NAME_SIZE + 4, Crc32(bytes, members[k].length));
            memcpy(out + ENTRY_HEAD_SIZE, bytes, members[k].length);
            out += ENTRY_HEAD_SIZE + members[k].length;
            GlobalUnlock(members[k].hBytes);
        }
        Put32(out, Crc32(start, (DWORD)(out - start)));
        GlobalUnlock(hBackup);
        *length = total;
    }
    for (int k = 0; k < MEMBERS; ++k)
        if (members[k].hBytes) GlobalFree(members[k].hBytes);
    return hBackup;
}

int WriteBackupFile(LPCSTR path) {
    DWORD length = 0;
    int result;
    HGLOBAL hBackup = MakeBackup(&length, &result);
    if (!hBackup) return result;
    return ReplaceFileWith(path, hBackup, (UINT)length) ? BACKUP_DONE : BACKUP_CANNOT_WRITE;
}

int BackUpStudents(LPSTR whereTo) {
    DWORD length = 0;
    int result;
    if (!PrintFolderName(DOWNLOAD_LIST, BACKUP_FILE_NAME, whereTo)) return BACKUP_CANNOT_WRITE;
    HGLOBAL hBackup = MakeBackup(&length, &result);
    if (!hBackup) return result;
    return PlaceInPrintFolder(whereTo, hBackup, (UINT)length, DOWNLOAD_LIST, BACKUP_NUMBERED_NAME)
               ? BACKUP_DONE
               : BACKUP_CANNOT_WRITE;
}

// The students listed in a students' file of n bytes: those before the
// first blank name.
static int ListedIn(const BYTE *records, DWORD n) {
    int listed = 0;
    while ((DWORD)(listed + 1) * STUDENT_RECORD_SIZE <= n && records[listed * STUDENT_RECORD_SIZE] &&
           listed < MAX_LISTED_NAMES)
        ++listed;
    return listed;
}

// Where each file lies in the backup (length 0 and offset 0: not there); the
// number of students, or -1 when the bytes are not a whole backup.
static int ParseBackup(const BYTE *b, DWORD size, MEMBER *members) {
    memset(members, 0, sizeof(MEMBER) * MEMBERS);
    if (size < HEAD_SIZE + 4 || memcmp(b, kMark, sizeof kMark) != 0 || Get16(b + 16) != FORMAT_NUMBER) return -1;
    if (Get32(b + size - 4) != Crc32(b, size - 4)) return -1;
    const int n = Get16(b + 18);
    DWORD at = HEAD_SIZE;
    for (int i = 0; i < n; ++i) {
        if (size - 4 - at < ENTRY_HEAD_SIZE) return -1;
        int k = 0;
        while (k < MEMBERS && !(memcmp(b + at, kMembers[k], lstrlen(kMembers[k]) + 1) == 0)) ++k;
        const DWORD length = Get32(b + at + NAME_SIZE);
        if (k == MEMBERS || members[k].offset || length > MEMBER_ROOM || length > size - 4 - at - ENTRY_HEAD_SIZE)
            return -1;
        members[k].offset = at + ENTRY_HEAD_SIZE;
        members[k].length = length;
        if (Get32(b + at + NAME_SIZE + 4) != Crc32(b + members[k].offset, length)) return -1;
        at += ENTRY_HEAD_SIZE + length;
    }
    if (at != size - 4 || !members[0].offset || members[0].length % STUDENT_RECORD_SIZE) return -1;
    return ListedIn(b + members[0].offset, members[0].length);
}

// The backup at path in a new block and where its files lie; -1 and no
// block when it is none.
static int ReadBackup(LPCSTR path, HGLOBAL *hBackup, MEMBER *members) {
    DWORD size = 0;
    *hBackup = ReadWhole(path, BACKUP_ROOM, &size);
    if (!*hBackup) return -1;
    const int listed = ParseBackup((const BYTE *)GlobalLock(*hBackup), size, members);
    GlobalUnlock(*hBackup);
    if (listed < 0) *hBackup = GlobalFree(*hBackup);
    return listed;
}

int CheckBackupFile(LPCSTR path) {
    HGLOBAL hBackup;
    MEMBER members[MEMBERS];
    const int listed = ReadBackup(path, &hBackup, members);
    if (hBackup) GlobalFree(hBackup);
    return listed;
}

// The file at path replaced as a whole by n bytes: through the copy that a
// file opened for writing is, put in its place when closed.
static BOOL ReplaceWhole(LPCSTR path, const BYTE *bytes, DWORD n) {
    HFILE hf = _lopen(path, READ_WRITE);
    if (hf == HFILE_ERROR) hf = _lcreat(path, 0); // none yet
    if (hf == HFILE_ERROR) return FALSE;
    BOOL written = _llseek(hf, 0, 0) == 0 && (n == 0 || _lwrite(hf, bytes, (UINT)n) == (UINT)n) &&
                   _lwrite(hf, bytes, 0) == 0; // cut where the bytes end
    return _lclose(hf) == 0 && written;
}

// After a restore the chosen student is the backup's of the same names, or nobody.
static void ChooseAgainByName(void) {
    HGLOBAL hList = GlobalAlloc(GHND, sizeof(CLASSLIST));
    CLASSLIST *list = hList ? (CLASSLIST *)GlobalLock(hList) : NULL;
    int found = -1;
    if (studentNumber >= 0 && list && ReadClassList(list))
        for (int i = 0; i < list->nStudents && found < 0; ++i)
            if (lstrcmp(list->students[i].name, studentName) == 0 && lstrcmp(list->students[i].lastName, lastName) == 0)
                found = i;
    if (hList) {
        GlobalUnlock(hList);
        GlobalFree(hList);
    }
    studentNumber = found;
    if (found < 0) studentName[0] = lastName[0] = '\0';
}

int RestoreBackupFile(LPCSTR path) {
    char target[PATH_BUFFER_SIZE];
    HGLOBAL hBackup;
    MEMBER members[MEMBERS];
    if (ReadBackup(path, &hBackup, members) < 0) return BACKUP_NOT_ONE;
    const BYTE *b = (const BYTE *)GlobalLock(hBackup);
    BOOL replaced = TRUE;
    // the history first: the students' file, replaced last, stays as it was when the history cannot be
    for (int k = MEMBERS - 1; k >= 0 && replaced; --k) {
        if (!members[k].offset) continue;
        MemberPath(k, target);
        replaced = target[0] && ReplaceWhole(target, b + members[k].offset, members[k].length);
    }
    GlobalUnlock(hBackup);
    GlobalFree(hBackup);
    if (replaced) ChooseAgainByName();
    return replaced ? BACKUP_DONE : BACKUP_CANNOT_WRITE;
}

static void Say(HWND hWnd, int title, int item, LPCSTR detail, UINT icon) {
    char format[STRING_BUFFER_SIZE], text[2 * PATH_BUFFER_SIZE], caption[STRING_BUFFER_SIZE];
    GetIndCString(format, DOWNLOAD_LIST, item);
    wsprintf(text, format, detail);
    GetIndCString(caption, DOWNLOAD_LIST, title);
    MessageBox(hWnd, text, caption, icon | MB_OK);
}

void DoBackUpStudents(HWND hWnd) {
    char where[PATH_BUFFER_SIZE];
    const int result = BackUpStudents(where);
    if (result == BACKUP_DONE && OfferUserFile(where))
        Say(hWnd, BACK_UP_TITLE, BACKUP_DOWNLOADED_TEXT, FileNameOf(where), MB_ICONINFORMATION);
    else
        Say(hWnd, BACK_UP_TITLE,
            result == BACKUP_DONE          ? BACKED_UP_TEXT
            : result == BACKUP_NO_STUDENTS ? NO_STUDENTS_TEXT
                                           : NOT_BACKED_UP_TEXT,
            where, result == BACKUP_DONE ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
}

// The students the class's file lists now.
static int ListedNow(void) {
    char path[PATH_BUFFER_SIZE];
    DWORD n = 0;
    MemberPath(0, path);
    HGLOBAL h = path[0] ? ReadWhole(path, MEMBER_ROOM, &n) : 0;
    if (!h) return 0;
    const int listed = ListedIn((const BYTE *)GlobalLock(h), n);
    GlobalUnlock(h);
    GlobalFree(h);
    return listed;
}

void DoRestoreStudents(HWND hWnd) {
    char file[PATH_BUFFER_SIZE] = "", folder[PATH_BUFFER_SIZE], filter[2 * STRING_BUFFER_SIZE],
         title[STRING_BUFFER_SIZE];
    char question[2 * STRING_BUFFER_SIZE], format[STRING_BUFFER_SIZE];
    // the types' list: label, pattern, label, pattern, and an empty string
    LPSTR f = filter;
    GetIndCString(f, DOWNLOAD_LIST, BACKUPS_TYPE);
    f += lstrlen(f) + 1;
    lstrcpy(f, "*.nbkbackup");
    f += lstrlen(f) + 1;
    GetIndCString(f, DOWNLOAD_LIST, ALL_FILES_TYPE);
    f += lstrlen(f) + 1;
    lstrcpy(f, "*.*");
    f[lstrlen(f) + 1] = '\0';
    GetPrintDirectory(folder, sizeof folder);
    GetIndCString(title, DOWNLOAD_LIST, RESTORE_TITLE);
    OPENFILENAME ofn = {};
    ofn.lStructSize = sizeof ofn;
    ofn.hwndOwner = hWnd;
    ofn.lpstrFilter = filter;
    ofn.nFilterIndex = 1;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    ofn.lpstrInitialDir = folder;
    ofn.lpstrTitle = title;
    ofn.Flags = OFN_FILEMUSTEXIST | OFN_PATHMUSTEXIST | OFN_HIDEREADONLY | OFN_NOCHANGEDIR;
    if (!GetOpenFileName(&ofn)) return;
    const int listed = CheckBackupFile(file);
    if (listed < 0) {
        Say(hWnd, RESTORE_TITLE, NOT_A_BACKUP_TEXT, file + ofn.nFileOffset, MB_ICONEXCLAMATION);
        return;
    }
    GetIndCString(format, DOWNLOAD_LIST, REPLACE_QUESTION);
    wsprintf(question, format, ListedNow(), listed);
    if (MessageBox(hWnd, question, title, MB_YESNO | MB_ICONQUESTION | MB_DEFBUTTON2) != IDYES) return;
    const BOOL restored = RestoreBackupFile(file) == BACKUP_DONE;
    wsprintf(question, "%d", listed);
    Say(hWnd, RESTORE_TITLE, restored ? RESTORED_TEXT : NOT_RESTORED_TEXT, question,
        restored ? MB_ICONINFORMATION : MB_ICONEXCLAMATION);
}
