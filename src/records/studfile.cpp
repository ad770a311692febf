#include "records/studfile.h"

#include <string.h>

#include "records/histfile.h"

static_assert(sizeof(STUDENTDATA) == STUDENT_RECORD_SIZE, "a record is 192 bytes");

STUDENTDATA gStudent;

// Room for the Windows directory, leaving enough of the caller's 256 for the file's name.
#define DIRECTORY_ROOM 192
// The last record whose offset a LONG can hold.
#define LAST_RECORD (0x7FFFFFFFL / STUDENT_RECORD_SIZE - 1)

void CreateDataFileName(LPSTR fileName) {
    char name[64];
    UINT length = GetWindowsDirectory(fileName, DIRECTORY_ROOM);
    if (length == 0 || length >= DIRECTORY_ROOM) {
        fileName[0] = '\0'; // no file rather than one in a folder cut short
        return;
    }
    // a root directory ends with its separator
    if (fileName[length - 1] == '\\' || fileName[length - 1] == '/') fileName[length - 1] = '\0';
    LoadString(ghInstance, 2004, name, sizeof name);
    lstrcat(fileName, name);
}

static LONG OffsetOf(int which) { return (LONG)which * STUDENT_RECORD_SIZE; }

// Reads record `which` from an open file; FALSE unless all 192 bytes came.
static BOOL ReadRecord(HFILE hf, int which, LPSTUDENTDATA record) {
    if (which < 0 || which > LAST_RECORD) return FALSE;
    if (_llseek(hf, OffsetOf(which), 0) != OffsetOf(which)) return FALSE;
    return _lread(hf, record, STUDENT_RECORD_SIZE) == STUDENT_RECORD_SIZE;
}

void ReadStudentRecord(int which, LPSTUDENTDATA aStudent) {
    char fileName[256];
    STUDENTDATA record;
    HFILE hf;
    if (which < 0) {
        *aStudent = gStudent;
        return;
    }
    memset(aStudent, 0, sizeof *aStudent);
    CreateDataFileName(fileName);
    hf = _lopen(fileName, READ);
    if (hf == HFILE_ERROR) return;
    if (ReadRecord(hf, which, &record)) {
        *aStudent = record;
        // readers take the names as strings
        aStudent->name[sizeof aStudent->name - 1] = '\0';
        aStudent->lastName[sizeof aStudent->lastName - 1] = '\0';
    }
    _lclose(hf);
}

BOOL WriteStudentRecords(int first, const STUDENTDATA *records, int n) {
    char fileName[256];
    HFILE hf;
    BOOL written;
    UINT size = (UINT)n * STUDENT_RECORD_SIZE;
    if (first < 0 || n < 1 || first > LAST_RECORD - (n - 1)) return FALSE;
    CreateDataFileName(fileName);
    hf = _lopen(fileName, READ_WRITE);
    if (hf == HFILE_ERROR) return FALSE;
    written = _llseek(hf, OffsetOf(first), 0) == OffsetOf(first) && _lwrite(hf, records, size) == size;
    // the close puts the change in place, or leaves the file as it was
    return _lclose(hf) == 0 && written;
}

BOOL WriteStudentRecord(int which, const STUDENTDATA *aStudent) { return WriteStudentRecords(which, aStudent, 1); }

void UpdateStudentScore(int which, int module, int submodule, int correct, int tried) {
    char fileName[256];
    STUDENTDATA record;
    HFILE hf;
    BOOL fromFile = FALSE;
    int at = (module - 1) * 8 + (submodule - 1) * 2;
    // room for 16 modules of 4 activities
    if (module < 1 || module > 16 || submodule < 1 || submodule > 4) return;
    if (which >= 0) {
        CreateDataFileName(fileName);
        hf = _lopen(fileName, READ);
        if (hf == HFILE_ERROR) return; // not recorded anywhere
        // A record that cannot be read whole is never written back: the score goes to the guest.
        fromFile = ReadRecord(hf, which, &record);
        _lclose(hf);
    }
    if (!fromFile) record = gStudent;
    record.results[at] = LOBYTE(correct);
    record.results[at + 1] = LOBYTE(tried);
    // the history follows the students' file, never the other way round
    if (fromFile) {
        if (WriteStudentRecords(which, &record, 1)) KeepGame(&record, module, submodule, correct, tried);
    } else gStudent = record;
}
