// Starts the platform headless for in-process tests: the data folder becomes
// the current directory and a fresh scratch folder the Windows directory.
// Input comes from script lines the test queues; a wait that runs out of
// lines fails the test it is in, and the tests after it run as ever.
#pragma once

#include <functional>
#include <string>
#include <vector>

void StartTestPlatform(const char *dataDir);
// The scratch Windows directory of this run.
const char *TestWindowsDir();
// The folder the print dialog's "PDF file" printer writes to.
const char *TestPrintDir();
// A new folder of its own inside it, named from `prefix`; empty on failure.
std::string NewWindowsDir(const char *prefix);
// Runs `test` as a user without the superuser's rights, so that permissions
// hold: in a child process as nobody when the tests run as root (as in CI).
// The result is what `test` returned (the child's exit code).
int RunAsUser(const std::function<int()> &test);
// Creates the program's windows and runs the rest of its start-up, once.
void StartProgramOnce();
// Queues script lines ("click 100 100", "wait 50", ...) for the next waits.
void QueueScript(const std::vector<std::string> &lines);
// Drops lines a test queued but did not use.
void ClearScript();
