// The whole class from the students' file, for the teacher's report and the
// scores file.
#pragma once

#include "records/namelist.h"

typedef struct tagCLASSLIST {
    int nStudents;
    STUDENTDATA students[MAX_LISTED_NAMES];
} CLASSLIST;

// The students of the file in list order, from one read of the whole file,
// so that a change made meanwhile is seen whole or not at all. FALSE when
// there is no file to read.
BOOL ReadClassList(CLASSLIST *list);
// Whether the last ReadClassList left out students that the list had no room for.
extern BOOL gClassListCut;

// Score pair of activity j (0 to 3) of module k (0 or 1).
int CorrectOf(const STUDENTDATA *student, int k, int j);
int TriedOf(const STUDENTDATA *student, int k, int j);
