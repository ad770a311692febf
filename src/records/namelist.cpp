#include "records/namelist.h"

#include <string.h>

#include "records/histfile.h"

// Controls of the dialogs.
#define NAME_LIST 101
#define NEW_NAME 102
#define DELETE_NAME 103
#define FIRST_NAME_FIELD 101
#define LAST_NAME_FIELD 102
#define DELETE_QUESTION 101

#define NAME_LENGTH 31 // characters a name field of a record keeps

HGLOBAL hData;
int nNames;
BOOL gToldNoFileHere;

// The file exists but could not be read: nothing may be written over it.
static BOOL gListFrozen;

// Also says why a name typed in another alphabet came out empty: the field
// refused its letters as they were typed, with a beep.
static const char kNeedFirstName[] =
    "Please type your first name. The list keeps only the letters of Western European languages; others are "
    "left out.";
static const char kNeedLastName[] =
    "Please type your last name. The list keeps only the letters of Western European languages; others are "
    "left out.";
static const char kNoFileHere[] =
    "The list of names cannot be kept in this folder: its path is too long. Names cannot be added or deleted.";
static const char kListFull[] = "The list is full. Please delete a name first.";
static const char kNotSaved[] = "%s %s could not be saved.";
static const char kNotDeleted[] = "%s's records could not be deleted.";

static void Say(LPCSTR text) { MessageBox(NULL, text, "", MB_OK); }

static LPSTUDENTDATA LockRecords(void) { return (LPSTUDENTDATA)GlobalLock(hData); }
static void UnlockRecords(void) { GlobalUnlock(hData); }

// A name field as a string: a field with all 32 bytes filled keeps 31 of
// them, and the record itself stays as it was read.
static void FieldText(const char *field, LPSTR text) { lstrcpyn(text, field, NAME_LENGTH + 1); }

static void DisplayText(const STUDENTDATA *record, LPSTR text) {
    char first[NAME_LENGTH + 1], last[NAME_LENGTH + 1];
    FieldText(record->name, first);
    FieldText(record->lastName, last);
    wsprintf(text, "%s %s", first, last);
}

void ListRecord(HWND hDlg, const STUDENTDATA *record, int which) {
    char text[DISPLAY_TEXT_SIZE];
    LRESULT at;
    DisplayText(record, text);
    at = SendDlgItemMessage(hDlg, NAME_LIST, LB_ADDSTRING, 0, (LPARAM)text);
    if (at >= 0) SendDlgItemMessage(hDlg, NAME_LIST, LB_SETITEMDATA, (WPARAM)at, which);
}

int RecordOfLine(HWND hDlg, int line) {
    LRESULT which = SendDlgItemMessage(hDlg, NAME_LIST, LB_GETITEMDATA, (WPARAM)line, 0);
    return which >= 0 && which < nNames ? (int)which : -1;
}

static void ChooseRecord(int which) {
    LPSTUDENTDATA records = LockRecords();
    if (records) {
        FieldText(records[which].name, studentName);
        FieldText(records[which].lastName, lastName);
        studentNumber = which;
    }
    UnlockRecords();
}

static void FreeNameList(void) {
    if (hData) GlobalFree(hData);
    hData = 0;
    nNames = 0;
}

static void ChooseNobody(void) {
    studentNumber = -1;
    studentName[0] = '\0';
    lastName[0] = '\0';
}

// A first start: the folder and an empty file. A file that appears meanwhile is left alone.
void CreateEmptyFile(LPCSTR fileName) {
    char folder[256];
    LPSTR cut;
    OFSTRUCT of;
    HFILE hf;
    lstrcpy(folder, fileName);
    cut = strrchr(folder, '\\');
    if (!cut) return;
    *cut = '\0';
    _mkdir(folder); // an existing folder is no error here
    if (OpenFile(fileName, &of, OF_EXIST) != HFILE_ERROR) return;
    hf = OpenFile(fileName, &of, OF_CREATE | OF_READWRITE);
    if (hf != HFILE_ERROR) _lclose(hf);
}

// Reads the whole file into hData; the number of bytes, or -1.
static LONG ReadWholeFile(HFILE hf) {
    LONG length = _llseek(hf, 0, 2);
    UINT got = 0;
    if (length < 0) return -1;
    if (length > 0) {
        hData = GlobalAlloc(GHND, (DWORD)length);
        if (!hData) return -1;
    }
    if (_llseek(hf, 0, 0) != 0) return -1;
    if (length > 0) {
        got = _lread(hf, GlobalLock(hData), (UINT)length);
        GlobalUnlock(hData);
        if (got == (UINT)-1) return -1;
    }
    return (LONG)got;
}

static void FreezeList(HWND hDlg) {
    FreeNameList();
    gListFrozen = TRUE;
    EnableWindow(GetDlgItem(hDlg, NEW_NAME), FALSE);
    EnableWindow(GetDlgItem(hDlg, DELETE_NAME), FALSE);
}

void CreateNameList(HWND hDlg) {
    char fileName[256];
    OFSTRUCT of;
    HFILE hf;
    LONG length;
    int count;
    LPSTUDENTDATA records;
    FreeNameList();
    gListFrozen = FALSE;
    CreateDataFileName(fileName);
    if (!fileName[0]) {
        // no room for the file's name after the folder: said once, then as a guest only
        FreezeList(hDlg);
        if (!gToldNoFileHere) Say(kNoFileHere);
        gToldNoFileHere = TRUE;
        return;
    }
    hf = OpenFile(fileName, &of, OF_READ);
    if (hf == HFILE_ERROR) {
        if (of.nErrCode == 2) CreateEmptyFile(fileName); // it does not exist
        else FreezeList(hDlg);
        return;
    }
    length = ReadWholeFile(hf);
    _lclose(hf);
    if (length < 0) {
        FreezeList(hDlg);
        return;
    }
    count = (int)(length / STUDENT_RECORD_SIZE);
    SendDlgItemMessage(hDlg, NAME_LIST, WM_SETREDRAW, FALSE, 0);
    records = LockRecords();
    while (nNames < count && records && records[nNames].name[0]) {
        if (nNames < MAX_LISTED_NAMES) ListRecord(hDlg, &records[nNames], nNames);
        nNames++;
    }
    UnlockRecords();
    SendDlgItemMessage(hDlg, NAME_LIST, WM_SETREDRAW, TRUE, 0);
    if (nNames > 0) SendDlgItemMessage(hDlg, NAME_LIST, LB_SETCURSEL, 0, 0);
}

void FindSelectedName(LPCSTR nameToFind) {
    char text[DISPLAY_TEXT_SIZE];
    LPSTUDENTDATA records = LockRecords();
    int i;
    ChooseNobody();
    for (i = 0; records && i < nNames; i++) {
        DisplayText(&records[i], text);
        if (lstrcmpi(text, nameToFind) == 0) {
            UnlockRecords();
            ChooseRecord(i);
            return;
        }
    }
    UnlockRecords();
}

// A student whose line in the list would read as one already there, ignoring
// case, could not be told from it: "Ann Marie" "Lee" and "Ann" "Marie Lee" too.
int FindDisplayText(const STUDENTDATA *records, int n, LPCSTR firstName, LPCSTR last) {
    char text[DISPLAY_TEXT_SIZE], typed[2 * DISPLAY_TEXT_SIZE];
    int i;
    wsprintf(typed, "%s %s", firstName, last);
    for (i = 0; records && i < n; i++) {
        DisplayText(&records[i], text);
        if (lstrcmpi(text, typed) == 0) return i;
    }
    return -1;
}

int DuplicateName(LPCSTR firstName, LPCSTR last) {
    char format[64], message[160];
    char first[NAME_LENGTH + 1], other[NAME_LENGTH + 1];
    LPSTUDENTDATA records = LockRecords();
    int i = FindDisplayText(records, nNames, firstName, last);
    if (i >= 0) {
        // named as the list already has them
        FieldText(records[i].name, first);
        FieldText(records[i].lastName, other);
        LoadString(ghInstance, 1600, format, sizeof format);
        wsprintf(message, format, first, other);
    }
    UnlockRecords();
    if (i < 0) return 0;
    Say(message);
    return 1;
}

void StripBlanksCopy(LPSTR src, LPSTR dest) {
    LPSTR from = src;
    int n, i, j;
    while (*from == ' ' || *from == '\t') from++;
    lstrcpy(dest, from);
    n = lstrlen(dest);
    while (n > 0 && (dest[n - 1] == ' ' || dest[n - 1] == '\t')) dest[--n] = '\0';
    lstrcpy(src, dest);
    for (i = 0, j = 0; src[i]; i++)
        if (src[i] != ' ' || j == 0 || dest[j - 1] != ' ') dest[j++] = src[i];
    dest[j] = '\0';
}

static void SelectLineOf(HWND hDlg, int which) {
    int count = (int)SendDlgItemMessage(hDlg, NAME_LIST, LB_GETCOUNT, 0, 0), line;
    for (line = 0; line < count; line++)
        if (RecordOfLine(hDlg, line) == which) SendDlgItemMessage(hDlg, NAME_LIST, LB_SETCURSEL, (WPARAM)line, 0);
}

void AddNameToList(HWND hDlg) {
    char text[DISPLAY_TEXT_SIZE];
    STUDENTDATA record;
    HGLOBAL grown;
    LPSTUDENTDATA records;
    if (gListFrozen || nNames >= MAX_LISTED_NAMES || !studentName[0]) return;
    memset(&record, 0, sizeof record);
    lstrcpyn(record.name, studentName, sizeof record.name);
    lstrcpyn(record.lastName, lastName, sizeof record.lastName);
    // Room first, so that the file and the copy take the student together or not at all.
    grown = hData ? GlobalReAlloc(hData, (DWORD)(nNames + 1) * STUDENT_RECORD_SIZE, GMEM_MOVEABLE | GMEM_ZEROINIT)
                  : GlobalAlloc(GHND, STUDENT_RECORD_SIZE);
    if (!grown || !WriteStudentRecord(nNames, &record)) {
        if (grown) hData = grown;
        wsprintf(text, kNotSaved, record.name, record.lastName);
        Say(text);
        return;
    }
    hData = grown;
    records = LockRecords();
    records[nNames] = record;
    UnlockRecords();
    nNames++;
    ListRecord(hDlg, &record, nNames - 1);
    // the very line added, even where another begins with the same text
    SelectLineOf(hDlg, nNames - 1);
}

void StrikeNameFromList(HWND hDlg, int which) {
    char text[DISPLAY_TEXT_SIZE], message[160];
    HGLOBAL hNew;
    LPSTUDENTDATA records, after;
    int s = RecordOfLine(hDlg, which), line, count;
    studentName[0] = '\0';
    lastName[0] = '\0';
    if (s < 0 || SendDlgItemMessage(hDlg, NAME_LIST, LB_GETTEXTLEN, which, 0) >= DISPLAY_TEXT_SIZE ||
        SendDlgItemMessage(hDlg, NAME_LIST, LB_GETTEXT, which, (LPARAM)text) == LB_ERR)
        return;
    // The records as they will be: those after s moved down, the last one's names blanked.
    hNew = GlobalAlloc(GHND, (DWORD)nNames * STUDENT_RECORD_SIZE);
    if (!hNew) return;
    records = LockRecords();
    after = (LPSTUDENTDATA)GlobalLock(hNew);
    memcpy(after, records, (size_t)nNames * STUDENT_RECORD_SIZE);
    memmove(&after[s], &after[s + 1], (size_t)(nNames - 1 - s) * STUDENT_RECORD_SIZE);
    after[nNames - 1].name[0] = '\0';
    after[nNames - 1].lastName[0] = '\0';
    // one change of the file: it holds all of the new records or stays as it was
    if (!WriteStudentRecords(0, after, nNames)) {
        UnlockRecords();
        GlobalUnlock(hNew);
        GlobalFree(hNew);
        wsprintf(message, kNotDeleted, text);
        Say(message);
        return;
    }
    StrikeFromHistory(&records[s]); // the child's games go with the record
    UnlockRecords();
    GlobalUnlock(hNew);
    GlobalFree(hData);
    hData = hNew;
    nNames--;
    SendDlgItemMessage(hDlg, NAME_LIST, LB_DELETESTRING, which, 0);
    // the records behind the one deleted moved down by one
    count = (int)SendDlgItemMessage(hDlg, NAME_LIST, LB_GETCOUNT, 0, 0);
    for (line = 0; line < count; line++) {
        LRESULT at = SendDlgItemMessage(hDlg, NAME_LIST, LB_GETITEMDATA, (WPARAM)line, 0);
        if (at > s) SendDlgItemMessage(hDlg, NAME_LIST, LB_SETITEMDATA, (WPARAM)line, at - 1);
    }
    if (nNames >= MAX_LISTED_NAMES) { // the first student not shown comes into view
        records = LockRecords();
        ListRecord(hDlg, &records[MAX_LISTED_NAMES - 1], MAX_LISTED_NAMES - 1);
        UnlockRecords();
    }
    if (nNames == 0) FreeNameList();
    else if ((hNew = GlobalReAlloc(hData, (DWORD)nNames * STUDENT_RECORD_SIZE, GMEM_MOVEABLE)) != 0) hData = hNew;
}

static void NewName(HWND hDlg) {
    FARPROC lpfnAddNameDlgProc;
    int result;
    if (gListFrozen) return;
    if (nNames >= MAX_LISTED_NAMES) {
        Say(kListFull);
        return;
    }
    lpfnAddNameDlgProc = MakeProcInstance((FARPROC)ADDNAMEDLGPROC, ghInstance);
    result = DialogBox(ghInstance, "ADDNAME_DLOG", hDlg, (DLGPROC)lpfnAddNameDlgProc);
    FreeProcInstance(lpfnAddNameDlgProc);
    InvalidateRect(hDlg, NULL, TRUE);
    if (result == 1) AddNameToList(hDlg);
}

static void DeleteName(HWND hDlg) {
    FARPROC lpfnDeleteNameDlgProc;
    int which = (int)SendDlgItemMessage(hDlg, NAME_LIST, LB_GETCURSEL, 0, 0);
    int result;
    if (which == LB_ERR || gListFrozen) return;
    lpfnDeleteNameDlgProc = MakeProcInstance((FARPROC)DELETENAMEDLGPROC, ghInstance);
    result = DialogBox(ghInstance, "DELETENAME_DLOG", hDlg, (DLGPROC)lpfnDeleteNameDlgProc);
    FreeProcInstance(lpfnDeleteNameDlgProc);
    InvalidateRect(hDlg, NULL, TRUE);
    if (result == 1) StrikeNameFromList(hDlg, which);
}

// The student of the selected line: by the record number kept with it, so
// that two lines reading the same still mean their own records.
static void ChooseSelectedName(HWND hDlg) {
    int line = (int)SendDlgItemMessage(hDlg, NAME_LIST, LB_GETCURSEL, 0, 0);
    int which = line == LB_ERR ? -1 : RecordOfLine(hDlg, line);
    ChooseNobody();
    if (which >= 0) ChooseRecord(which);
}

BOOL NAMELISTDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_INITDIALOG:
        memset(&gStudent, 0, sizeof gStudent);
        studentName[0] = '\0';
        lastName[0] = '\0';
        CreateNameList(hDlg);
        return TRUE;
    case WM_COMMAND:
        switch (wParam) {
        case IDOK:
            ChooseSelectedName(hDlg);
            FreeNameList();
            EndDialog(hDlg, 0);
            return TRUE;
        case IDCANCEL:
            ChooseNobody();
            FreeNameList();
            EndDialog(hDlg, 0);
            return TRUE;
        case NAME_LIST:
            if (HIWORD(lParam) == LBN_DBLCLK) SendMessage(hDlg, WM_COMMAND, IDOK, 0);
            return TRUE;
        case NEW_NAME: NewName(hDlg); return TRUE;
        case DELETE_NAME: DeleteName(hDlg); return TRUE;
        default: return FALSE;
        }
    default: return FALSE;
    }
}

// A last name typed in letters the field refused, none of them kept: not
// saved as no last name.
static BOOL gLastNameRefused;

BOOL ADDNAMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM lParam) {
    char typed[NAME_LENGTH + 1];
    switch (message) {
    case WM_INITDIALOG:
        gLastNameRefused = FALSE;
        // a record keeps 31 characters of each name; the fields take no more
        SendDlgItemMessage(hDlg, FIRST_NAME_FIELD, EM_LIMITTEXT, NAME_LENGTH, 0);
        SendDlgItemMessage(hDlg, LAST_NAME_FIELD, EM_LIMITTEXT, NAME_LENGTH, 0);
        return TRUE;
    case WM_COMMAND:
        if (wParam == LAST_NAME_FIELD && HIWORD(lParam) == EN_REFUSED) gLastNameRefused = TRUE;
        if (wParam == IDOK) {
            GetDlgItemText(hDlg, FIRST_NAME_FIELD, typed, sizeof typed);
            StripBlanksCopy(typed, studentName);
            GetDlgItemText(hDlg, LAST_NAME_FIELD, typed, sizeof typed);
            StripBlanksCopy(typed, lastName);
            // an empty first name would end the list in the file
            if (!studentName[0]) {
                Say(kNeedFirstName);
                SetFocus(GetDlgItem(hDlg, FIRST_NAME_FIELD));
                return TRUE;
            }
            if (!lastName[0] && gLastNameRefused) {
                gLastNameRefused = FALSE;
                Say(kNeedLastName);
                SetFocus(GetDlgItem(hDlg, LAST_NAME_FIELD));
                return TRUE;
            }
            if (DuplicateName(studentName, lastName)) return TRUE;
            EndDialog(hDlg, 1);
            return TRUE;
        }
        if (wParam == IDCANCEL) {
            EndDialog(hDlg, 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

BOOL DELETENAMEDLGPROC(HWND hDlg, UINT message, WPARAM wParam, LPARAM) {
    char name[DISPLAY_TEXT_SIZE], format[64], question[160];
    HWND list;
    int which;
    switch (message) {
    case WM_INITDIALOG:
        list = GetDlgItem(GetParent(hDlg), NAME_LIST);
        which = (int)SendMessage(list, LB_GETCURSEL, 0, 0);
        name[0] = '\0';
        if (which != LB_ERR && SendMessage(list, LB_GETTEXTLEN, which, 0) < DISPLAY_TEXT_SIZE)
            SendMessage(list, LB_GETTEXT, which, (LPARAM)name);
        LoadString(ghInstance, 1601, format, sizeof format);
        wsprintf(question, format, name);
        SetDlgItemText(hDlg, DELETE_QUESTION, question);
        return TRUE;
    case WM_COMMAND:
        if (wParam == IDOK || wParam == IDCANCEL) {
            EndDialog(hDlg, wParam == IDOK ? 1 : 0);
            return TRUE;
        }
        return FALSE;
    default: return FALSE;
    }
}

void DoNameList(HWND hWnd) {
    FARPROC lpfnNameListDlgProc = MakeProcInstance((FARPROC)NAMELISTDLGPROC, ghInstance);
    DialogBox(ghInstance, "NAME_DLOG", hWnd, (DLGPROC)lpfnNameListDlgProc);
    FreeProcInstance(lpfnNameListDlgProc);
    FreeNameList(); // also when the dialog ended some other way
    InvalidateRect(hWnd, NULL, FALSE);
}
