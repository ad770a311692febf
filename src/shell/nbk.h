// The program's entry and its tree of menu screens.
#pragma once

#include "win16.h"

int WINMAIN(HINSTANCE hInstance, HINSTANCE hPrevInstance, LPSTR lpszCmdLine, int nCmdShow);
void SplashPage(void);
// Shows the menu of string list listId on the menu backdrop and waits until
// an item is clicked; gChoice is then its number.
void ShowMenu(int listId);
// Empties the slots an activity may leave behind, before and after each one.
void ClearActivityHandlers(void);
void DoClassroom(void);
void DoColoringBook(void);
void DoWorkSheet(void);
// The worksheet level of the range item chosen for an operation (0 addition
// .. 3 division), or -1 when the item leads back to the main menu.
int WorkSheetRange(int signOfOperator, int choice);
