// The dialog templates, in dialog units.
#include "resources/tables.h"

namespace {

// Shared by the labels and the icon, so it cannot single out one control; a text that has to
// change at run time needs an id of its own.
constexpr WORD kNoId = 0xFFFF;
constexpr DWORD kShown = WS_CHILD | WS_VISIBLE;

constexpr DLGITEMDEF Text(LPCSTR text, short x, short y, short cx, short cy, DWORD align = SS_LEFT, WORD id = kNoId) {
    return DLGITEMDEF{"STATIC", id, x, y, cx, cy, static_cast<DWORD>(kShown | WS_GROUP | align), text};
}
// The kind is a button type, not a set of flags, so pass exactly one; BS_DEFPUSHBUTTON marks the
// button that Enter presses.
constexpr DLGITEMDEF Button(WORD id, LPCSTR text, short x, short y, short cx, short cy, DWORD kind = BS_PUSHBUTTON) {
    return DLGITEMDEF{"BUTTON", id, x, y, cx, cy, static_cast<DWORD>(kShown | WS_TABSTOP | kind), text};
}
// ES_AUTOHSCROLL lets a name longer than the box scroll instead of stopping at its edge.
constexpr DLGITEMDEF Field(WORD id, short x, short y, short cx, short cy) {
    return DLGITEMDEF{"EDIT", id, x, y, cx, cy, kShown | WS_BORDER | WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL, ""};
}

// An SS_ICON control reads its text as the name of an icon resource and takes its size from the
// icon, hence the zero width and height.
const DLGITEMDEF kAbout[] = {
    DLGITEMDEF{"STATIC", kNoId, 8, 6, 0, 0, kShown | SS_ICON, "APP_ICON"},
    Text("Quillo Numbrook", 34, 12, 98, 10, SS_RIGHT),
    Text("Programmed by", 4, 32, 132, 10, SS_CENTER),
    Text("Ada Quill", 4, 42, 132, 10, SS_CENTER),
    Text("Instructional Design", 4, 58, 132, 10, SS_CENTER),
    Text("Noor Bruck", 4, 68, 132, 10, SS_CENTER),
    Text("Graphics Support", 4, 84, 132, 10, SS_CENTER),
    Text("Theo Lund", 4, 94, 132, 10, SS_CENTER),
    Button(IDOK, "OK", 52, 106, 36, 14, BS_DEFPUSHBUTTON),
};

// LBS_SORT orders the names itself, so a row's position need not match the order of adding;
// LBS_NOTIFY reports clicks and double-clicks to the dialog.
const DLGITEMDEF kNameList[] = {
    Text("Please choose your name from the list below.", 4, 5, 179, 10, SS_CENTER),
    DLGITEMDEF{"LISTBOX", 101, 13, 19, 115, 66, kShown | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
               ""},
    Button(IDOK, "OK", 148, 21, 24, 14, BS_DEFPUSHBUTTON),
    Button(102, "New Name", 137, 41, 45, 12),
    Button(103, "Delete Name", 137, 59, 45, 12),
};

// The order of the items is the tab order: first name, last name, OK, Cancel. Ids are local to one
// dialog, so 101 is a field here and a list elsewhere.
const DLGITEMDEF kAddName[] = {
    Text("Please enter your first name:", 5, 4, 100, 10),  Field(101, 5, 18, 94, 14),
    Text("...and your last name:", 5, 35, 100, 10),        Field(102, 5, 48, 94, 14),
    Button(IDOK, "OK", 112, 26, 24, 14, BS_DEFPUSHBUTTON), Button(IDCANCEL, "Cancel", 110, 47, 29, 13),
};

// The text of 101 is made when the dialog opens; names may hold '&'.
const DLGITEMDEF kDeleteName[] = {
    Text("Are you sure you want to delete %s's records?", 3, 5, 138, 25, SS_LEFT | SS_NOPREFIX, 101),
    Button(IDCANCEL, "Cancel", 91, 37, 28, 14, BS_DEFPUSHBUTTON),
    Button(IDOK, "OK", 33, 37, 24, 14),
};

const DLGITEMDEF kChildList[] = {
    Text("Please choose whose progress to show.", 4, 5, 179, 10, SS_CENTER),
    DLGITEMDEF{"LISTBOX", 101, 13, 19, 115, 66, kShown | LBS_SORT | LBS_NOTIFY | WS_VSCROLL | WS_BORDER | WS_TABSTOP,
               ""},
    Button(IDOK, "OK", 148, 21, 24, 14, BS_DEFPUSHBUTTON),
    Button(IDCANCEL, "Cancel", 144, 41, 32, 14),
};

// Fills two members, the address and the count, which is 6 for kAddName. Pass only an array's own
// name, since sizeof on a pointer would give a wrong count.
#define ITEMS(list) list, static_cast<int>(sizeof list / sizeof list[0])
constexpr DWORD kModal = DS_MODALFRAME | WS_POPUP | WS_VISIBLE;
// Without WS_SYSMENU the caption has no close box.
const DLGTEMPLATEDEF kAboutDialog = {kModal | WS_CAPTION, 18, 18, 140, 125, "About This Program", ITEMS(kAbout)};
const DLGTEMPLATEDEF kNameListDialog = {
    kModal | WS_CAPTION | WS_SYSMENU, 55, 63, 187, 93, "Name List", ITEMS(kNameList)};
const DLGTEMPLATEDEF kAddNameDialog = {kModal, 45, 21, 142, 69, "", ITEMS(kAddName)};
const DLGTEMPLATEDEF kDeleteNameDialog = {kModal, 35, 30, 153, 55, "", ITEMS(kDeleteName)};
const DLGTEMPLATEDEF kChildListDialog = {
    kModal | WS_CAPTION | WS_SYSMENU, 55, 63, 187, 93, "Progress Over Time", ITEMS(kChildList)};
#undef ITEMS

} // namespace

// The names must match those used to open the dialogs, as ABOUT_DLOG in nbkwnd.cpp. Each size
// covers the template alone; its items are reached by pointer.
const RESOURCEDEF kDialogResources[] = {
    {RT_DIALOG, "ABOUT_DLOG", &kAboutDialog, sizeof kAboutDialog},
    {RT_DIALOG, "NAME_DLOG", &kNameListDialog, sizeof kNameListDialog},
    {RT_DIALOG, "ADDNAME_DLOG", &kAddNameDialog, sizeof kAddNameDialog},
    {RT_DIALOG, "DELETENAME_DLOG", &kDeleteNameDialog, sizeof kDeleteNameDialog},
    {RT_DIALOG, "CHILD_DLOG", &kChildListDialog, sizeof kChildListDialog},
};
const int kDialogResourceCount = sizeof kDialogResources / sizeof kDialogResources[0];
