// Installs the program's resources with a few more strings for one test and
// puts the program's own back at the end.
#pragma once

#include <vector>

#include "resources/resources.h"
#include "win16.h"

class ExtraStrings {
public:
    explicit ExtraStrings(std::vector<STRINGDEF> extra) : strings_(std::move(extra)) {
        int nStrings = 0;
        const STRINGDEF *program = ProgramStrings(&nStrings);
        strings_.insert(strings_.begin(), program, program + nStrings);
        Install(strings_.data(), static_cast<int>(strings_.size()));
    }
    ~ExtraStrings() {
        int nStrings = 0;
        const STRINGDEF *program = ProgramStrings(&nStrings);
        Install(program, nStrings);
    }

private:
    static void Install(const STRINGDEF *strings, int nStrings) {
        int nResources = 0;
        const RESOURCEDEF *resources = ProgramResources(&nResources);
        InstallResources(resources, nResources, strings, nStrings);
    }
    std::vector<STRINGDEF> strings_;
};
