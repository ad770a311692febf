// Start-up and shut-down.
#pragma once

int Initialize(void);
int InitTheRest(void);
void ShutDown(void);
