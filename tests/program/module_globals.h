// The program's modules' globals as the windows' making leaves them: kept
// once, put back before every test.
#pragma once

void KeepModuleGlobals();
void RestoreModuleGlobals();
