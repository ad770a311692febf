// Runs the program's module tests with the program's resources installed and
// the headless platform started, in a scratch Windows directory.
#include <gtest/gtest.h>

#include <unistd.h>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "platform_test_support.h"
#include "program_test.h"
#include "resources/resources.h"

int main(int argc, char **argv) {
    testing::InitGoogleTest(&argc, argv);
    int nResources = 0, nStrings = 0;
    const RESOURCEDEF *resources = ProgramResources(&nResources);
    const STRINGDEF *strings = ProgramStrings(&nStrings);
    InstallResources(resources, nResources, strings, nStrings);
    StartTestPlatform(NUMBROOK_DATA_DIR);
    return RUN_ALL_TESTS();
}
