// The progress report and the Parent's Page are still to come; their menu
// items lead straight back to the main menu.
#include "records/progress.h"

void DoProgressReport(void) {}
void DoParentsPage(void) {}
