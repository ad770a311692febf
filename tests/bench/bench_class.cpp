// The teacher's exports for a class of 341 students (the name list's limit),
// in processor time: the scores file, the printed class report as a PDF,
// and every page of the class table drawn on the screen; and the scores file
// imported as a class list into an empty students' file (goal: 50 ms).
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "picture/fontutil.h"
#include "print/classprt.h"
#include "print_bench_start.h"
#include "records/classimport.h"
#include "records/classtbl.h"
#include "records/scorecsv.h"
#include "resources/resources.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"

namespace {

std::string gFolder, gWindows;

// 341 students with names of every length and scores of every kind.
void WriteClass(const std::string &windows) {
    std::filesystem::create_directories(windows + "/rexodata");
    std::ofstream out(windows + "/rexodata/nbk.dat", std::ios::binary);
    for (int k = 0; k < MAX_LISTED_NAMES; ++k) {
        STUDENTDATA s{};
        std::snprintf(s.name, sizeof s.name, "Student%d%.*s", k, k % 20, "Zo\xeb, \"Ann\" Abcdefghijklmnopq");
        std::snprintf(s.lastName, sizeof s.lastName, "Last%d", k);
        for (int i = 0; i < 8; ++i) {
            s.results[2 * i] = static_cast<BYTE>((k + 3 * i) % 13);
            s.results[2 * i + 1] = static_cast<BYTE>((k + 3 * i) % 13 + (k + i) % 4);
        }
        out.write(reinterpret_cast<const char *>(&s), sizeof s);
    }
}

void BM_ScoresFile(benchmark::State &state) {
    const std::string path = gFolder + "/scores.csv";
    for (auto _ : state)
        if (WriteScoresFile(path.c_str()) != SCORES_WRITTEN) state.SkipWithError("no scores file");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_ScoresFile)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_PrintedClassReport(benchmark::State &state) {
    const std::string path = gFolder + "/class.pdf";
    for (auto _ : state)
        if (PrintClassReportTo(path.c_str()) != SCORES_WRITTEN) state.SkipWithError("no report");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_PrintedClassReport)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The list read and every page of the table drawn on the window's sheet.
void BM_ClassReportScreen(benchmark::State &state) {
    static CLASSLIST list;
    const RECT sheet = {35, 74, 484, 304};
    int pages = 0;
    for (auto _ : state) {
        HDC hdc = GetDC(theWindow);
        ReadClassList(&list);
        SelectFont(hdc, sfont);
        CLASSTABLE table;
        LayoutClassTable(hdc, &sheet, GetFontHeight(hdc, sfont), &list, &table);
        pages = ClassTablePages(&table, list.nStudents);
        for (int page = 0; page < pages; ++page) DrawClassTable(hdc, &table, &list, page);
        ReleaseDC(theWindow, hdc);
    }
    state.counters["pages"] = pages;
}
BENCHMARK(BM_ClassReportScreen)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The class's own scores file, 341 names, into an empty students' file.
void BM_ImportClassList(benchmark::State &state) {
    const std::string list = gFolder + "/class list.csv", students = gWindows + "/rexodata/nbk.dat";
    if (WriteScoresFile(list.c_str()) != SCORES_WRITTEN) state.SkipWithError("no class list");
    char text[IMPORT_TEXT_SIZE];
    for (auto _ : state) {
        state.PauseTiming();
        std::filesystem::resize_file(students, 0);
        state.ResumeTiming();
        if (ImportClassList(list.c_str(), text) != IMPORT_ADDED) state.SkipWithError(text);
    }
    state.counters["students"] = double(std::filesystem::file_size(students) / STUDENT_RECORD_SIZE);
    WriteClass(gWindows); // as the other measures found it
}
BENCHMARK(BM_ImportClassList)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv) {
    const std::string scratch = BenchScratch("numbrook-bench-class");
    gFolder = scratch + "/print";
    gWindows = scratch;
    WriteClass(scratch);
    if (!StartPrintBench(scratch)) return 1;

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
