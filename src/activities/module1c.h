// Odd 'n Even.
#pragma once

void DoModule1c(void);
