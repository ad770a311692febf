// Number Match: the activity menu and its four games.
#pragma once

void DoModule1(void);
