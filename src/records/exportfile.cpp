#include "records/exportfile.h"

#include <string.h>

#include "media/strlist.h"

// Room left in the 256 of whereTo for the numbered names.
#define FOLDER_ROOM 160

BOOL PrintFolderName(int list, int nameItem, LPSTR whereTo) {
    char folder[STRING_BUFFER_SIZE], name[STRING_BUFFER_SIZE];
    whereTo[0] = '\0';
    const UINT length = GetPrintDirectory(folder, sizeof folder);
    if (length == 0 || length >= FOLDER_ROOM) return FALSE;
    GetIndCString(name, list, nameItem);
    wsprintf(whereTo, "%s/%s", folder, name);
    return TRUE;
}

BOOL PlaceInPrintFolder(LPCSTR temp, int list, int numberedItem, LPSTR whereTo) {
    char name[STRING_BUFFER_SIZE];
    OFSTRUCT of;
    const int folderLength = (int)(FileNameOf(whereTo) - whereTo);
    for (long n = 2; !MoveFileEx(temp, whereTo, 0); ++n) {
        if (OpenFile(whereTo, &of, OF_EXIST) == HFILE_ERROR) {
            OpenFile(temp, NULL, OF_DELETE);
            return FALSE;
        }
        GetIndCString(name, list, numberedItem);
        wsprintf(whereTo + folderLength, name, n);
    }
    return TRUE;
}

LPCSTR FileNameOf(LPCSTR path) {
    LPCSTR slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}
