#include "records/classlist.h"

#include <string.h>

#define CLASS_BYTES ((UINT)MAX_LISTED_NAMES * STUDENT_RECORD_SIZE)

BOOL gClassListCut;

BOOL ReadClassList(CLASSLIST *list) {
    char fileName[PATH_BUFFER_SIZE];
    HFILE hf;
    UINT got;
    STUDENTDATA next;
    list->nStudents = 0;
    gClassListCut = FALSE;
    CreateDataFileName(fileName);
    hf = fileName[0] ? _lopen(fileName, READ) : HFILE_ERROR;
    if (hf == HFILE_ERROR) return FALSE;
    got = _lread(hf, list->students, CLASS_BYTES);
    // a named record after those the list has room for
    const BOOL more = got == CLASS_BYTES && _lread(hf, &next, sizeof next) == sizeof next && next.name[0];
    _lclose(hf);
    if (got == (UINT)-1) return FALSE;
    // the list ends at the first blank name or the end of the file
    while (list->nStudents < (int)(got / STUDENT_RECORD_SIZE) && list->students[list->nStudents].name[0]) {
        STUDENTDATA *s = &list->students[list->nStudents++];
        s->name[sizeof s->name - 1] = '\0';
        s->lastName[sizeof s->lastName - 1] = '\0';
    }
    gClassListCut = more && list->nStudents == MAX_LISTED_NAMES;
    return TRUE;
}

// A module takes eight entries, a correct/tried pair per activity: module 1, activity 2 has its
// correct count at 8 + 4 = 12 and its tried count at 13.
int CorrectOf(const STUDENTDATA *student, int k, int j) { return student->results[8 * k + 2 * j]; }

int TriedOf(const STUDENTDATA *student, int k, int j) { return student->results[8 * k + 2 * j + 1]; }
