// Learn the Facts: the basic facts of the four operations.
#pragma once

void DoModule2a(void);
