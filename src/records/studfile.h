// The students' data file: a headerless array of 192-byte STUDENTDATA
// records in the Windows directory, and the guest record kept in memory.
#pragma once

#include "shell/globals.h"

#define STUDENT_RECORD_SIZE 192

// The guest record: the scores of a run without a chosen student.
extern STUDENTDATA gStudent;

// The full path of the data file; fileName holds PATH_BUFFER_SIZE. Empty when
// the Windows directory is too long to leave room for the file's name.
void CreateDataFileName(LPSTR fileName);
// Student `which`, or the guest record for a negative number. A record that
// cannot be read comes back as zeros.
void ReadStudentRecord(int which, LPSTUDENTDATA aStudent);
// Writes n records from record `first` on as one change of the file: after a
// kill or a failed write the file is either as it was or holds them all.
// FALSE when the file could not take them; it is then as it was.
BOOL WriteStudentRecords(int first, const STUDENTDATA *records, int n);
// Writes record `which`; FALSE when the file could not take it.
BOOL WriteStudentRecord(int which, const STUDENTDATA *aStudent);
// Stores one game's score pair of activity `submodule` (1 to 4) of
// classroom module `module` (1 or 2) for student `which` (-1: the guest).
void UpdateStudentScore(int which, int module, int submodule, int correct, int tried);
