// The one fixture of every program test: each test starts from the program
// as a fresh start-up leaves it, whatever tests ran before it and in what
// order (the globals of every module, the windows, the menu marks, the
// message queue, the timers and the sound).
#pragma once

#include <gtest/gtest.h>

#include "win16_printers.h"

// Keeps the globals as the process starts, before anything has run; once, in main.
void KeepStartingState();
// Closes what earlier tests left (windows, timers, sounds, messages, script
// lines), puts every module's globals back as the process started, and runs
// start-up again.
void ResetProgramState();

class ProgramTest : public testing::Test {
protected:
    ProgramTest() { ResetProgramState(); }
};
