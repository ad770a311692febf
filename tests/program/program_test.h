// The one fixture of every program test: each test starts from the program
// as a fresh start-up leaves it, whatever tests ran before it and in what
// order (the globals of every module, the windows, the menu marks, the
// message queue, the timers and the sound).
#pragma once

#include <gtest/gtest.h>

#include "win16_printers.h"

// Closes what earlier tests left (windows, timers, sounds, messages, script
// lines), puts every module's globals back as the making of the program's
// windows left them the first time, and runs the rest of start-up again.
void ResetProgramState();

class ProgramTest : public testing::Test {
protected:
    ProgramTest() { ResetProgramState(); }
};
