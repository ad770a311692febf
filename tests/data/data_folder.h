// The data tests check the folders the builders make; where a folder was not
// built at all, they skip and say so instead of failing.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>

// Skips the running test unless the folder exists.
#define SKIP_UNLESS_BUILT(folder)                                                                        \
    if (!std::filesystem::is_directory(folder))                                                          \
    GTEST_SKIP() << (folder).string() << " was not built: the data is made by the build's pictures and " \
                 << "sounds targets (scripts/setup)"
