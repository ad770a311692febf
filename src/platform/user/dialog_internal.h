// The dialog manager and its controls, as the USER files share them.
#pragma once

#include <string>

#include "win16.h"

namespace w16::user {

// Window classes of the dialog box and of the controls a template names.
constexpr char kDialogClass[] = "#dialog";
constexpr char kButtonClass[] = "#button";
constexpr char kStaticClass[] = "#static";
constexpr char kListBoxClass[] = "#listbox";
constexpr char kEditClass[] = "#edit";

void registerButtonClass();
void registerStaticClass();
void registerListBoxClass();
void registerEditClass();

// The class a template's class name ("BUTTON", "listbox", ...) stands for;
// another name is taken as a class of the program's own.
std::string controlClassFor(const char *templateClass);
// The word the trace uses for a control: button, text, icon, listbox, edit.
std::string controlKind(HWND control);

// WM_COMMAND to the control's parent with the control's id and a notice.
void notifyParent(HWND control, WORD code);
// The handle as a word parameter, and back.
WPARAM wordOf(HWND hwnd);
HWND windowOfWord(WORD value);

// The dialog a control stands in, or null.
HWND dialogOf(HWND control);
bool isPushButton(HWND hwnd);
// Push buttons show the dialog's default: the focused button, or while no
// button has the focus, the button of the dialog's default id.
bool drawnAsDefault(HWND button);
void invalidatePushButtons(HWND dialog);

// Where line `index` of a list box is shown on the screen; false when it is
// not shown.
bool listLineRect(HWND list, int index, RECT &screen);
// Writes the shown lines of a list to the trace ("dialog-line"), as a dialog
// does when it opens; for a list filled anew while its dialog runs.
void traceListLines(HWND list);

// Runs a template of the platform's own as a modal dialog named `name` in the
// trace; WM_INITDIALOG carries param. -1 when it cannot be made.
int runTemplateDialog(const DLGTEMPLATEDEF &t, const std::string &name, HWND owner, DLGPROC proc, LPARAM param);

// A raised box in the face colour, or a pushed-in one.
void drawBevel(HDC hdc, const RECT &r, bool pushed);
// The point in a mouse message's long parameter.
POINT pointOf(LPARAM lParam);

} // namespace w16::user
