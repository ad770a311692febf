// Fractions.
#pragma once

void DoModule1d(void);
