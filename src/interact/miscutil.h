// The one-message pump and the waits built on it.
#pragma once

#include "win16.h"

void MainEvent(void);
void TimedDelay(int nMilliseconds);
void Delay60ths(int nTicks);
void WaitForClick(void);
// Drops the clicks, pointer moves and keys queued with a time before time
// (what the child did before the choices could be seen is no answer to
// them); later ones stay queued. Menu bar keys stay.
void DropInputBefore(DWORD time);
// Drops every click, pointer move and key still queued: what the child did
// before a wait began is not an answer to it. Menu bar keys stay.
void DropQueuedInput(void);
LRESULT delayHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT WaitClickContent(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT WaitClickKey(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
