// Writes a screen picture to a file, PNG or PPM by the name's ending.
#pragma once

#include <cstdint>
#include <string>

namespace w16::host {

bool writeScreenImage(const std::string &path, const uint32_t *pixels, int width, int height);

} // namespace w16::host
