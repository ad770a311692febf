// The progress report and the Parent's Page.
#pragma once

void DoProgressReport(void);
void DoParentsPage(void);
