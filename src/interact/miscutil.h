// The one-message pump and the waits built on it.
#pragma once

#include "win16.h"

void MainEvent(void);
void TimedDelay(int nMilliseconds);
void Delay60ths(int nTicks);
void WaitForClick(void);
LRESULT delayHandler(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT WaitClickContent(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
LRESULT WaitClickKey(HWND hWnd, UINT iMessage, WPARAM wParam, LPARAM lParam);
