// The students' data file and the name list dialogs.
#pragma once

#include "win16.h"

void DoNameList(HWND hwnd);
