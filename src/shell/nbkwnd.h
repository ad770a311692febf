// The procedures of the frame and the main window, and the About dialog's.
#pragma once

#include "win16.h"

LRESULT FULLWINDOWPROC(HWND hwnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT MAINWNDPROC(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
BOOL ABOUTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam);
