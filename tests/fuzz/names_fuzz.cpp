// libFuzzer target: any file as the students' file, read by the name list;
// then every line chosen, one student deleted and one added. The list must
// hold only what the file holds, and the file change all or nothing.
#include <stdint.h>
#include <stdlib.h>
#include <string.h>
#include <sys/stat.h>

#include "fuzz_support.h"
#include "records/namelist.h"
#include "shell/globals.h"

namespace {

HWND gDialog;

long FileSize() {
    struct stat st;
    return stat("rexodata/nbk.dat", &st) == 0 ? static_cast<long>(st.st_size) : -1;
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int *, char ***) {
    StartFuzzPlatform();
    using namespace w16::user;
    gDialog = MakeFuzzParent(300, 200);
    CreateWindow(kListBoxClass, "", WS_CHILD | LBS_SORT, 0, 0, 200, 150, gDialog, (HMENU)101, NULL, NULL);
    CreateWindow(kButtonClass, "New", WS_CHILD, 210, 10, 80, 20, gDialog, (HMENU)102, NULL, NULL);
    CreateWindow(kButtonClass, "Delete", WS_CHILD, 210, 40, 80, 20, gDialog, (HMENU)103, NULL, NULL);
    if (!gDialog || !GetDlgItem(gDialog, 101)) abort();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    WriteFuzzInput("rexodata/nbk.dat", data, size);
    const size_t blocks = FuzzLiveBlocks();
    HWND list = GetDlgItem(gDialog, 101);
    SendMessage(list, LB_RESETCONTENT, 0, 0);
    CreateNameList(gDialog);
    int lines = static_cast<int>(SendMessage(list, LB_GETCOUNT, 0, 0));
    if (lines > nNames || lines > MAX_LISTED_NAMES || nNames > static_cast<int>(size / STUDENT_RECORD_SIZE)) abort();
    char text[DISPLAY_TEXT_SIZE];
    for (int i = 0; i < lines; ++i) {
        if (SendMessage(list, LB_GETTEXTLEN, i, 0) >= DISPLAY_TEXT_SIZE) abort();
        SendMessage(list, LB_GETTEXT, i, (LPARAM)text);
        FindSelectedName(text);
        if (studentNumber < 0 || studentNumber >= nNames) abort();
        if (strlen(studentName) > 31 || strlen(lastName) > 31) abort();
    }
    long before = FileSize();
    if (lines > 0) {
        StrikeNameFromList(gDialog, static_cast<int>(data[0]) % lines);
        if (FileSize() != before) abort(); // a delete keeps the file's length
    }
    strcpy(studentName, "Fuzz");
    strcpy(lastName, "Case");
    AddNameToList(gDialog);
    if (hData) GlobalFree(hData);
    hData = 0;
    nNames = 0;
    if (FuzzLiveBlocks() != blocks) abort();
    return 0;
}
