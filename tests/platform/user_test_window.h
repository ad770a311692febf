// A top-level test window with a menu bar and a child, recording the
// messages that reach them.
#pragma once

#include <vector>

#include "win16.h"
#include "win16_printers.h"

struct Seen {
    HWND hwnd;
    UINT message;
    WPARAM wParam;
    LPARAM lParam;
};

extern std::vector<Seen> gSeen;

// Makes (once) the frame "Test Frame" with the menu "TESTMENU" and the child;
// installs the resources of the tests' windows ("TESTMENU", strings 7 and 8).
void MakeTestWindows(HWND *frame, HWND *child);
std::vector<UINT> SeenMessages(HWND hwnd);
