// The printed class report: a title with the date, then the class table,
// its headings repeated on every page.
#pragma once

#include "win16.h"

// Teacher > Print Class Report: through the print dialog, as every print, on
// landscape pages where the printer gives them.
void PrintClassReport(void);
// The report as a PDF file at path, with no dialog: SCORES_WRITTEN,
// SCORES_NO_STUDENTS or SCORES_CANNOT_WRITE.
int PrintClassReportTo(LPCSTR path);
// Today's date as the reports print it, YYYY-MM-DD, from the platform's clock.
void FormatPrintDate(LPSTR date);
