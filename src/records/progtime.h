// Teacher > Progress Over Time: a child chosen from the class, then the
// charts of the child's games on the progress report's backdrop, printable,
// shown over whatever screen is running and leaving it as it was.
#pragma once

#include "win16.h"

void DoProgressOverTime(HWND hWnd);
// The dialog of the class's names, without the guest.
BOOL CHILDLISTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
