// Running a dialog in a platform test: a template of the test's own, a
// procedure that records what reaches it, and a step that runs once inside
// the dialog's loop (where the test looks at the dialog and queues input).
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "win16.h"

struct DialogCommand {
    WPARAM id;
    WORD code;
};

struct DialogLog {
    std::vector<DialogCommand> commands;
    std::string textAtEnd;           // the text of control 101 when the dialog ended
    int initFocusWord = 0;           // WM_INITDIALOG's word parameter
    std::function<void(HWND)> atEnd; // called just before OK or Cancel ends the dialog
};
extern DialogLog gDialogLog;

// Ends the dialog with the id of OK or Cancel; records every command.
BOOL RecordingDialogProc(HWND dlg, UINT msg, WPARAM wParam, LPARAM lParam);

// Calls `inside` with the active window once the next modal loop runs.
void RunInsideNextDialog(std::function<void(HWND)> inside);

// Runs the template modally over owner; `inside` gets the dialog.
int RunDialog(const DLGTEMPLATEDEF &t, HWND owner, std::function<void(HWND)> inside,
              DLGPROC proc = RecordingDialogProc);

// The centre of a control on the screen, as script coordinates "X Y".
std::string CentreOf(HWND control);
// The ids of the buttons pressed, in order.
std::vector<WPARAM> CommandIds();
// Handles every message already queued.
void PumpMessages();
uint32_t ScreenPixel(int x, int y);
