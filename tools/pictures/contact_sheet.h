// One PNG with every picture the builder made, for people to look at.
#pragma once

#include "jobs.h"

#include <string>
#include <vector>

namespace pictures {

void writeContactSheet(const std::string &path, const std::vector<Built> &built);

} // namespace pictures
