// The program's print jobs on the PDF file printer, in processor time, with
// the size of the file each writes (the counter "bytes"): a worksheet with
// its answer sheet, the progress report, and each colouring picture. Every
// job runs through the print dialog, answered at once with Return; the
// dialog alone is measured too, to be taken off.
#include <benchmark/benchmark.h>

#include <sys/stat.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "print/wksheet.h"
#include "print_bench_start.h"
#include "resources/resources.h"
#include "shell/globals.h"
#include "shell/nbkinit.h"

namespace {

std::string gFolder;

// The size of the one PDF file in the print folder, which is then removed.
double TakeFile() {
    double size = 0;
    for (const auto &entry : std::filesystem::directory_iterator(gFolder)) {
        size += double(entry.file_size());
        std::filesystem::remove(entry.path());
    }
    return size;
}

void BM_PrintDialog(benchmark::State &state) {
    for (auto _ : state) {
        if (!StartPrintJob("Dialog")) state.SkipWithError("the print dialog failed");
        AbortDoc(ghpdc);
        DeleteDC(ghpdc);
        ghpdc = 0;
    }
    TakeFile();
}
BENCHMARK(BM_PrintDialog)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_WorksheetJob(benchmark::State &state) {
    double bytes = 0;
    for (auto _ : state) {
        PrintWorksheet1(int(state.range(0)), 3);
        bytes = TakeFile();
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_WorksheetJob)->DenseRange(0, 3)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ReportJob(benchmark::State &state) {
    double bytes = 0;
    for (auto _ : state) {
        PrintWorksheet1(-1, -1);
        bytes = TakeFile();
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_ReportJob)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ColoringJob(benchmark::State &state) {
    double bytes = 0;
    for (auto _ : state) {
        PrintRexoPic(int(state.range(0)));
        bytes = TakeFile();
    }
    state.counters["bytes"] = bytes;
}
BENCHMARK(BM_ColoringJob)->DenseRange(1, 5)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char **argv) {
    // The PDF file printer into a scratch folder; no machine's printers.
    const std::string scratch = BenchScratch("numbrook-bench-wksheet");
    gFolder = scratch + "/print";
    if (!StartPrintBench(scratch)) return 1;
    srand(1); // the same problems in every run

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
