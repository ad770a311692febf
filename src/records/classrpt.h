// The Class Report screen: the class table on the Parent's Page sheet, paged
// with Back and More, shown over whatever screen is running and leaving it
// as it was.
#pragma once

#include "win16.h"

// Teacher > Class Report: runs the screen until the grown-up leaves it.
void DoClassReport(void);
