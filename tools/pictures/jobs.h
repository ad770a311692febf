// Every file the builder puts into the picture folder, each made by one job.
#pragma once

#include "raster.h"

#include <cstdint>
#include <functional>
#include <map>
#include <string>
#include <vector>

namespace pictures {

struct Outline {
    int left, top, right, bottom; // right and bottom exclusive
    std::string label;
};

struct Preview {
    std::string title;
    Rgba image;
    std::vector<Outline> outlines;
    int zoom = 1;
};

struct Built {
    std::string name; // file name in the picture folder
    std::vector<uint8_t> bytes;
    std::string manifest; // one line
    std::vector<Preview> previews;
};

// The SVG and text sources, read once before the jobs run in parallel.
struct Sources {
    std::string dir;
    std::map<std::string, std::string> files;
    const std::string &operator[](const std::string &name) const;
};

struct Job {
    std::string name;
    std::function<Built(const Sources &)> make;
};

std::vector<Job> pictureJobs();

} // namespace pictures
