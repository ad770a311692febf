// Start-up and shut-down.
#pragma once

// Declares the steps WINMAIN runs: Initialize first, InitTheRest second, ShutDown last.
void InitCardPictureData(void);
void FreeCardPictureData(void);
int Initialize(void);
int InitTheRest(void);
void ShutDown(void);
