// The common print dialog. No printer is offered yet: every request is
// answered as a cancelled dialog, so nothing prints.
#include "win16.h"

extern "C" BOOL PrintDlg(LPPRINTDLG lppd) {
    if (lppd) lppd->hDC = 0;
    return FALSE;
}
