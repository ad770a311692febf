// The files the teacher's commands write to the print folder, under a name
// of the string table, numbered when it is taken: "NAME", "NAME (2)" and on.
#pragma once

#include "shell/globals.h"

// The print folder and item nameItem of list in whereTo (256); FALSE when
// the folder cannot be made or leaves no room for the numbered names.
BOOL PrintFolderName(int list, int nameItem, LPSTR whereTo);
// Moves temp to whereTo, or to the first free name of item numberedItem
// (taking the number) beside it; a name taken meanwhile is passed over, never
// replaced. whereTo then holds the path; on FALSE temp is deleted.
BOOL PlaceInPrintFolder(LPCSTR temp, int list, int numberedItem, LPSTR whereTo);
// The name of the file at path, without its folder.
LPCSTR FileNameOf(LPCSTR path);
