// The files the teacher's commands write, whole or not at all: a new file
// beside the target, kept in its place once written. In the print folder
// they take a name of the string table, numbered when it is taken: "NAME",
// "NAME (2)" and on.
#pragma once

#include "shell/globals.h"

// The print folder and item nameItem of list in whereTo (PATH_BUFFER_SIZE);
// FALSE, with the folder alone in whereTo, when it cannot be had or is longer
// than MAX_DIRECTORY.
BOOL PrintFolderName(int list, int nameItem, LPSTR whereTo);
// Each of these writes the length bytes of hText, then frees it.
// In place of what path held; FALSE leaves path as it was.
BOOL ReplaceFileWith(LPCSTR path, HGLOBAL hText, UINT length);
// At whereTo, or at the first free name of item numberedItem of list beside
// it (taking the number); a name taken meanwhile is passed over, never
// replaced. whereTo then holds the path; on FALSE nothing is left behind.
BOOL PlaceInPrintFolder(LPSTR whereTo, HGLOBAL hText, UINT length, int list, int numberedItem);
// The name of the file at path, without its folder.
LPCSTR FileNameOf(LPCSTR path);
