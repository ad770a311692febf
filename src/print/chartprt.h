// The printed charts of one child's games over time: one landscape page,
// titled with the child's name and the date.
#pragma once

#include "records/progchart.h"
#include "shell/globals.h"

// Runs the print dialog and the job; a cancelled dialog prints nothing.
void PrintProgressChart(const STUDENTDATA *child, const CHARTDATA *data);
