// The length of a sound of the sound folder, told by the media control
// interface as the program sees it.
#pragma once

#include <string>

#include "win16.h"

// Milliseconds; 0 when the file cannot be opened.
inline DWORD SoundFileLength(const char *name) {
    MCI_OPEN_PARMS open = {};
    const std::string path = std::string("NBKWAV\\") + name;
    open.lpstrElementName = path.c_str();
    if (mciSendCommand(0, MCI_OPEN, MCI_OPEN_ELEMENT | MCI_WAIT, &open)) return 0;
    MCI_STATUS_PARMS status = {};
    status.dwItem = MCI_STATUS_LENGTH;
    if (mciSendCommand(open.wDeviceID, MCI_STATUS, MCI_STATUS_ITEM, &status)) status.dwReturn = 0;
    mciSendCommand(open.wDeviceID, MCI_CLOSE, MCI_WAIT, NULL);
    return status.dwReturn;
}
