// The name list dialogs: choosing, adding and deleting students at start-up.
#pragma once

#include "records/studfile.h"

// Students shown at most: what one read of 65,535 bytes held.
#define MAX_LISTED_NAMES 341
// A display text: first name, one blank, last name.
#define DISPLAY_TEXT_SIZE 64

// The in-memory copy of the file's listed records, in file order, while the
// name list is open; 0 and none otherwise.
extern HGLOBAL hData;
extern int nNames;
// The windows folder leaves no room for the file's name, and that was said.
extern BOOL gToldNoFileHere;

void DoNameList(HWND hWnd);
BOOL NAMELISTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL ADDNAMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
BOOL DELETENAMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);

// Adds a record's line to list box 101 of hDlg, which keeps the record's
// number with it; RecordOfLine gives it back for a line of the name list,
// or -1.
void ListRecord(HWND hDlg, const STUDENTDATA *record, int which);
int RecordOfLine(HWND hDlg, int line);

void CreateNameList(HWND hDlg);
void AddNameToList(HWND hDlg);
void StrikeNameFromList(HWND hDlg, int which);
void FindSelectedName(LPCSTR nameToFind);
int DuplicateName(LPCSTR firstName, LPCSTR lastName);
// The first of n records whose line in the list reads as these names would,
// ignoring case; -1 when none does.
int FindDisplayText(const STUDENTDATA *records, int n, LPCSTR firstName, LPCSTR lastName);
// The folder of the students' file and the file, empty, where it is missing.
void CreateEmptyFile(LPCSTR fileName);
void StripBlanksCopy(LPSTR src, LPSTR dest);
