// A class brought in from a spreadsheet's file, one child a line: a CSV whose
// header starts "First name","Last name" (the scores file too), two columns
// split by a comma, a semicolon or a tab, or one column "First Last"; in
// UTF-8, UTF-16 with its byte-order mark, or Windows-1252. Each name passes
// the name list's rules; the new students go to the file in one write.
#pragma once

#include "win16.h"

// What an import came to.
#define IMPORT_ADDED 0        // children added, some perhaps skipped
#define IMPORT_NOTHING 1      // nothing in the list could be added
#define IMPORT_CANNOT_READ 2  // the class list could not be read
#define IMPORT_CANNOT_WRITE 3 // the students' file could not take them; it is as it was

// Room for the report of an import, with its first reasons for the lines skipped.
#define IMPORT_TEXT_SIZE 2048

// Imports the class list at path; what was added and skipped, in UTF-8, in
// text (IMPORT_TEXT_SIZE bytes).
int ImportClassList(LPCSTR path, LPSTR text);
// Teacher > Import Class List: the file-open dialog, the import and its report.
void DoImportClassList(HWND hWnd);
