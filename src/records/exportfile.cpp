/*
 * Writes a finished text to a new file first and gives it its final name only after that. Both
 * writers go through WriteNewFile, which takes over the memory and frees it even on failure; they
 * differ in whether KeepNewFile may replace a file already there.
 */
#include "records/exportfile.h"

#include <string.h>

#include "media/strlist.h"

BOOL PrintFolderName(int list, int nameItem, LPSTR whereTo) {
    char folder[PATH_BUFFER_SIZE] = "", name[STRING_BUFFER_SIZE];
    const UINT length = GetPrintDirectory(folder, sizeof folder);
    if (length == 0 || length > MAX_DIRECTORY) {
        lstrcpy(whereTo, folder);
        return FALSE;
    }
    GetIndCString(name, list, nameItem);
    wsprintf(whereTo, "%s/%s", (LPCSTR)folder, (LPCSTR)name);
    return TRUE;
}

// A new file that is to become path (CreateNewFile) with the bytes of hText,
// which is freed; HFILE_ERROR with nothing left behind.
static HFILE WriteNewFile(LPCSTR path, HGLOBAL hText, UINT length) {
    HFILE hf = CreateNewFile(path);
    if (hf != HFILE_ERROR) {
        // A full disk can give a short count and an error gives -1; neither equals length.
        const BOOL written = _lwrite(hf, GlobalLock(hText), length) == length;
        GlobalUnlock(hText);
        if (!written) {
            _lclose(hf); // a new file never kept is removed
            hf = HFILE_ERROR;
        }
    }
    GlobalFree(hText);
    return hf;
}

BOOL ReplaceFileWith(LPCSTR path, HGLOBAL hText, UINT length) {
    HFILE hf = WriteNewFile(path, hText, length);
    return hf != HFILE_ERROR && KeepNewFile(hf, path, MOVEFILE_REPLACE_EXISTING);
}

BOOL PlaceInPrintFolder(LPSTR whereTo, HGLOBAL hText, UINT length, int list, int numberedItem) {
    char name[STRING_BUFFER_SIZE];
    // Counts the slash too, so that a numbered name overwrites just the file name.
    const int folderLength = (int)(FileNameOf(whereTo) - whereTo);
    HFILE hf = WriteNewFile(whereTo, hText, length);
    if (hf == HFILE_ERROR) return FALSE;
    // The bytes are written once, and the same open file is offered under one name after another,
    // the first retry with n = 2. Only a taken name leads to another try.
    for (long n = 2; !KeepNewFile(hf, whereTo, 0); ++n) {
        if (GetLastError() != ERROR_NAME_TAKEN) return FALSE;
        GetIndCString(name, list, numberedItem);
        wsprintf(whereTo + folderLength, name, n);
    }
    return TRUE;
}

LPCSTR FileNameOf(LPCSTR path) {
    LPCSTR slash = strrchr(path, '/');
    return slash ? slash + 1 : path;
}
