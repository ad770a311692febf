// Print jobs run to PDF files in the test's print folder, and what poppler's
// tools read back from them: page count, size and title, the words with
// their boxes, the text lines, and pages rendered to grey pixels.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform_test_support.h"

namespace printtest {

// Standard output of a shell command; an exit code other than 0 fails the test.
inline std::string Run(const std::string &command) {
    std::string out;
    FILE *p = popen(command.c_str(), "r");
    if (!p) {
        ADD_FAILURE() << "cannot run " << command;
        return out;
    }
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, p)) > 0) out.append(buffer, n);
    const int status = pclose(p);
    EXPECT_EQ(status, 0) << command;
    return out;
}

inline std::string Quoted(const std::string &s) { return "'" + s + "'"; }

inline std::set<std::string> PdfFiles() {
    std::set<std::string> files;
    if (!std::filesystem::exists(TestPrintDir())) return files;
    for (const auto &entry : std::filesystem::directory_iterator(TestPrintDir()))
        if (entry.path().extension() == ".pdf") files.insert(entry.path().string());
    return files;
}

// Runs job with the print dialog answered by dialogLines (OK by default) and
// gives the one PDF file it wrote, or "" (a failure) when it wrote none.
inline std::string PrintToFile(const std::function<void()> &job,
                               const std::vector<std::string> &dialogLines = {"key RETURN"}) {
    const std::set<std::string> before = PdfFiles();
    QueueScript(dialogLines);
    job();
    ClearScript();
    std::vector<std::string> added;
    for (const std::string &f : PdfFiles())
        if (!before.count(f)) added.push_back(f);
    EXPECT_EQ(added.size(), 1u) << "PDF files written by one job";
    return added.empty() ? std::string() : added.front();
}

struct PdfInfo {
    int pages = 0;
    double width = 0, height = 0; // points
    std::string title;
};

inline PdfInfo Info(const std::string &pdf) {
    PdfInfo info;
    std::istringstream in(Run("pdfinfo " + Quoted(pdf)));
    std::string line;
    std::smatch m;
    while (std::getline(in, line)) {
        if (std::regex_match(line, m, std::regex(R"(Pages:\s+(\d+))"))) info.pages = std::stoi(m[1]);
        if (std::regex_search(line, m, std::regex(R"(Page size:\s+([\d.]+) x ([\d.]+) pts)"))) {
            info.width = std::stod(m[1]);
            info.height = std::stod(m[2]);
        }
        if (std::regex_match(line, m, std::regex(R"(Title:\s+(.*))"))) info.title = m[1];
    }
    return info;
}

struct Word {
    double xMin, yMin, xMax, yMax; // points from the page's top left corner
    std::string text;
};

// The words of each page.
inline std::vector<std::vector<Word>> Words(const std::string &pdf) {
    std::vector<std::vector<Word>> pages;
    const std::string html = Run("pdftotext -bbox " + Quoted(pdf) + " -");
    const std::regex tag(
        R"re(<page |<word xMin="([\d.]+)" yMin="([\d.]+)" xMax="([\d.]+)" yMax="([\d.]+)">([^<]*)</word>)re");
    for (std::sregex_iterator it(html.begin(), html.end(), tag), end; it != end; ++it) {
        const std::smatch &m = *it;
        if (m[1].length() == 0) {
            pages.emplace_back();
            continue;
        }
        std::string text = std::regex_replace(m[5].str(), std::regex("&amp;"), "&");
        pages.back().push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]), text});
    }
    return pages;
}

// Words that share a line (their tops within a tenth of their height), top
// to bottom, each line left to right.
inline std::vector<std::vector<Word>> Lines(std::vector<Word> words) {
    std::sort(words.begin(), words.end(), [](const Word &a, const Word &b) { return a.yMin < b.yMin; });
    std::vector<std::vector<Word>> lines;
    for (const Word &w : words) {
        if (lines.empty() || w.yMin - lines.back().front().yMin > (w.yMax - w.yMin) / 10) lines.emplace_back();
        lines.back().push_back(w);
    }
    for (auto &line : lines)
        std::sort(line.begin(), line.end(), [](const Word &a, const Word &b) { return a.xMin < b.xMin; });
    return lines;
}

inline std::vector<std::string> Texts(const std::vector<Word> &line) {
    std::vector<std::string> texts;
    for (const Word &w : line) texts.push_back(w.text);
    return texts;
}

// Page `page` (from 1) as pdftotext -layout shows it, one string a line.
inline std::vector<std::string> LayoutLines(const std::string &pdf, int page) {
    std::vector<std::string> lines;
    std::istringstream in(
        Run("pdftotext -layout -f " + std::to_string(page) + " -l " + std::to_string(page) + " " + Quoted(pdf) + " -"));
    std::string line;
    while (std::getline(in, line)) lines.push_back(line);
    return lines;
}

// A page rendered in grey levels (0 black, 255 white).
struct Gray {
    int width = 0, height = 0;
    std::vector<unsigned char> pixels;
    int at(int x, int y) const { return pixels[size_t(y) * width + x]; }
    bool dark(int x, int y) const { return x >= 0 && y >= 0 && x < width && y < height && at(x, y) < 128; }
};

inline Gray Render(const std::string &pdf, int page, int dpi = 300) {
    Gray g;
    const std::string stem = pdf + "-page" + std::to_string(page);
    Run("pdftoppm -gray -singlefile -r " + std::to_string(dpi) + " -f " + std::to_string(page) + " -l " +
        std::to_string(page) + " " + Quoted(pdf) + " " + Quoted(stem));
    std::ifstream in(stem + ".pgm", std::ios::binary);
    std::string magic;
    int maxValue = 0;
    in >> magic >> g.width >> g.height >> maxValue;
    in.get();
    if (magic != "P5" || maxValue != 255) {
        ADD_FAILURE() << "no grey picture of page " << page << " of " << pdf;
        return Gray{};
    }
    g.pixels.resize(size_t(g.width) * g.height);
    in.read(reinterpret_cast<char *>(g.pixels.data()), std::streamsize(g.pixels.size()));
    return g;
}

// Horizontal runs of dark pixels at least minLength long.
struct Run1 {
    int y, x0, x1; // x1 exclusive
    int length() const { return x1 - x0; }
};

inline std::vector<Run1> DarkRuns(const Gray &g, int minLength) {
    std::vector<Run1> runs;
    for (int y = 0; y < g.height; ++y) {
        int x = 0;
        while (x < g.width) {
            if (!g.dark(x, y)) {
                ++x;
                continue;
            }
            int start = x;
            while (x < g.width && g.dark(x, y)) ++x;
            if (x - start >= minLength) runs.push_back({y, start, x});
        }
    }
    return runs;
}

// Runs one above the other (the rows of one thick line) made one, keeping
// the topmost row.
inline std::vector<Run1> MergeThickLines(const std::vector<Run1> &runs) {
    std::vector<Run1> lines;
    for (const Run1 &r : runs) {
        bool merged = false;
        for (Run1 &l : lines)
            if (std::abs(l.x0 - r.x0) <= 2 && std::abs(l.x1 - r.x1) <= 2 && r.y - l.y <= 3) {
                merged = true;
                break;
            }
        if (!merged) lines.push_back(r);
    }
    return lines;
}

} // namespace printtest
