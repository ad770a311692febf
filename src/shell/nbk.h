// The program's entry and its tree of menu screens.
#pragma once

#include "win16.h"

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
void SplashPage(void);
void DoClassroom(void);
void DoColoringBook(void);
void DoWorkSheet(void);
