// Starts the platform headless for in-process tests: the data folder becomes
// the current directory and a fresh scratch folder the Windows directory.
#pragma once

void StartTestPlatform(const char *dataDir);
// The scratch Windows directory of this run.
const char *TestWindowsDir();
