// The resource tables of each resource file, gathered by resources.cpp.
#pragma once

#include "win16.h"

// The arrays are declared without a size, so sizeof does not work on them here and each comes with
// a count. Defining files include this header because a const object would otherwise be local to
// its file.
extern const STRINGDEF kStringTable[];
extern const int kStringTableCount;

extern const RESOURCEDEF kRectResources[];
extern const int kRectResourceCount;

extern const RESOURCEDEF kMenuResources[];
extern const int kMenuResourceCount;

extern const RESOURCEDEF kBitmapResources[];
extern const int kBitmapResourceCount;

extern const RESOURCEDEF kDialogResources[];
extern const int kDialogResourceCount;

// May be 0; loop by this count, not by the array.
extern const RESOURCEDEF kIconResources[];
extern const int kIconResourceCount;
