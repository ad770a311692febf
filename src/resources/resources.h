// The program's resources, handed to the platform by the entry.
#pragma once

#include "win16.h"

// Every resource of the program: menu, rectangle lists, bitmaps, dialogs, icon.
const RESOURCEDEF *ProgramResources(int *count);
// The string table.
const STRINGDEF *ProgramStrings(int *count);
