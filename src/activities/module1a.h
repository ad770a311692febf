// Numbers to Objects and Objects to Numbers.
#pragma once

void DoModule1a(void);
