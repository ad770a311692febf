// The students' backup: one file that holds the students' file and, when
// there is one, the games' history, each with its length and CRC-32, the
// whole closed by a CRC-32 of all before it. It is checked whole before
// anything of the class is replaced.
#pragma once

#include "shell/globals.h"

// The string list of the backup and of the files given as downloads.
#define DOWNLOAD_LIST 30400
#define SCORES_DOWNLOADED_TEXT 9

// What a backup or a restore came to.
#define BACKUP_DONE 0
#define BACKUP_NO_STUDENTS 1  // no students' file
#define BACKUP_CANNOT_WRITE 2 // a file could not be written
#define BACKUP_NOT_ONE 3      // not a backup this program made

// Writes the class's backup to path through a temporary file beside it.
int WriteBackupFile(LPCSTR path);
// Writes "Numbrook students.nbkbackup" (or a numbered name) to the print
// folder; the path in whereTo (256).
int BackUpStudents(LPSTR whereTo);
// The number of students in the backup at path, or -1 when it is not a whole
// backup of this program's.
int CheckBackupFile(LPCSTR path);
// Puts the files of the backup at path in place of the class's, each as a
// whole; the chosen student stays chosen if the backup has that name.
int RestoreBackupFile(LPCSTR path);

// Teacher > Back Up Students and Teacher > Restore Students.
void DoBackUpStudents(HWND hWnd);
void DoRestoreStudents(HWND hWnd);
