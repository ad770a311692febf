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
// The length bytes of hText in a new file that is to become path
// (CreateNewFile), or HFILE_ERROR with nothing left behind.
HFILE WriteNewFile(LPCSTR path, HGLOBAL hText, UINT length);
// The length bytes of hText in place of what path held; FALSE leaves path as
// it was.
BOOL ReplaceFileWith(LPCSTR path, HGLOBAL hText, UINT length);
// Keeps the new file hf at whereTo, or at the first free name of item
// numberedItem of list beside it (taking the number); a name taken meanwhile
// is passed over, never replaced. whereTo then holds the path; on FALSE the
// new file is gone.
BOOL KeepInPrintFolder(HFILE hf, int list, int numberedItem, LPSTR whereTo);
// The name of the file at path, without its folder.
LPCSTR FileNameOf(LPCSTR path);
