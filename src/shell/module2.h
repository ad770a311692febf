// Learn the Facts: the operation menu, the number range menu and the games.
#pragma once

void DoModule2(void);
