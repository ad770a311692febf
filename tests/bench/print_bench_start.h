// Start-up of the print benchmarks: the program headless in a scratch
// folder, printing to the PDF file printer in its "print" folder (no
// machine's printers), every wait answered with Return (the print dialog's
// OK). The scratch folder is made; the program's data is the current folder.
#pragma once

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "host/headless/headless_host.h"
#include "resources/resources.h"
#include "shell/nbkinit.h"

// The scratch folder of a benchmark named name, under TMPDIR.
inline std::string BenchScratch(const char *name) {
    const char *tmp = std::getenv("TMPDIR");
    return std::string(tmp && *tmp ? tmp : "/tmp") + "/" + name;
}

// Starts the program over scratch (its windows folder); false when it cannot.
inline bool StartPrintBench(const std::string &scratch) {
    setenv("CUPS_SERVER", "/nonexistent/cups.sock", 0);
    std::filesystem::create_directories(scratch + "/print");
    if (::chdir(NUMBROOK_DATA_DIR) != 0) return false;
    int nResources = 0, nStrings = 0;
    const RESOURCEDEF *resources = ProgramResources(&nResources);
    const STRINGDEF *strings = ProgramStrings(&nStrings);
    InstallResources(resources, nResources, strings, nStrings);
    w16::StartOptions options;
    options.headless = true;
    options.windowsDir = scratch;
    options.printDir = scratch + "/print";
    options.noSound = true;
    std::string error;
    auto answer = [](std::string &line) {
        line = "key RETURN";
        return true;
    };
    if (!w16::startPlatformWithScript(answer, options, error)) {
        std::fprintf(stderr, "cannot start the platform: %s\n", error.c_str());
        return false;
    }
    if (!Initialize()) return false;
    InitTheRest();
    return true;
}
