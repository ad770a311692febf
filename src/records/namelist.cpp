// The name list comes with the dialogs; until then the program goes on as the guest.
#include "records/namelist.h"

void DoNameList(HWND) {}
