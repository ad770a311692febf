// The history of games: one game appended as a game ends (processor and
// wall time, with its sync to this machine's disk), against the same row
// written with synchronous=NORMAL, and a game's whole end with and without
// it; the charts of a child with 1,000 games
// read and drawn; 100,000 games written out as CSV.
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "print_bench_start.h"
#include "records/histcsv.h"
#include "records/histfile.h"
#include "records/progchart.h"
#include "records/studfile.h"
#include "shell/globals.h"

namespace {

std::string gScratch;

std::string HistoryPath() { return gScratch + "/rexodata/history.db"; }

GAMERECORD Game(const char *first, int k) {
    GAMERECORD g{};
    std::snprintf(g.firstName, sizeof g.firstName, "%s", first);
    std::snprintf(g.lastName, sizeof g.lastName, "Lee");
    g.activity = 1 + k % 8;
    g.choice = g.activity > 4 ? 1 + k % 4 : 0;
    g.correct = k % 10;
    g.tried = 9;
    g.seconds = 40;
    return g;
}

// games rows of one child added in one transaction, as many appends would leave them
void Fill(const char *first, int games) {
    GAMERECORD g = Game(first, 0);
    AppendGameRecord(HistoryPath().c_str(), &g); // the schema
    sqlite3 *db = nullptr;
    sqlite3_open(HistoryPath().c_str(), &db);
    sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
    sqlite3_stmt *s = nullptr;
    sqlite3_prepare_v2(db,
                       "INSERT INTO games (first_name, last_name, activity, choice, correct, tried, finished_utc, "
                       "utc_offset_minutes, seconds) VALUES (?1, 'Lee', ?2, ?3, ?4, 9, ?5, 60, 40)",
                       -1, &s, nullptr);
    for (int k = 1; k < games; ++k) {
        sqlite3_bind_text(s, 1, first, -1, SQLITE_STATIC);
        sqlite3_bind_int(s, 2, 1 + k % 8);
        sqlite3_bind_int(s, 3, 1 + k % 4);
        sqlite3_bind_int(s, 4, k % 10);
        sqlite3_bind_int64(s, 5, 1790000000LL + 600LL * k);
        sqlite3_step(s);
        sqlite3_reset(s);
    }
    sqlite3_finalize(s);
    sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    sqlite3_close(db);
}

void BM_AppendGame(benchmark::State &state) {
    int k = 0;
    for (auto _ : state) {
        GAMERECORD g = Game("Append", k++);
        if (!AppendGameRecord(HistoryPath().c_str(), &g)) state.SkipWithError("not kept");
    }
}
BENCHMARK(BM_AppendGame)->Unit(benchmark::kMillisecond);

// A game's end as a whole: the score stored in the students' file, then the
// game kept; and the students' file alone, as a game's end was before.
void BM_ScoreStoredWithItsGame(benchmark::State &state) {
    for (auto _ : state) UpdateStudentScore(0, 2, 1, 5, 9);
}
BENCHMARK(BM_ScoreStoredWithItsGame)->Unit(benchmark::kMillisecond);

void BM_ScoreStoredAlone(benchmark::State &state) {
    STUDENTDATA record;
    for (auto _ : state) {
        ReadStudentRecord(0, &record);
        record.results[8] = 5;
        if (!WriteStudentRecords(0, &record, 1)) state.SkipWithError("not stored");
    }
}
BENCHMARK(BM_ScoreStoredAlone)->Unit(benchmark::kMillisecond);

// The same open, insert and close in WAL mode with synchronous=NORMAL: what
// the sync of each game costs.
void BM_AppendGameWithoutSync(benchmark::State &state) {
    const std::string path = gScratch + "/normal.db";
    for (auto _ : state) {
        sqlite3 *db = nullptr;
        sqlite3_open(path.c_str(), &db);
        sqlite3_exec(db,
                     "PRAGMA journal_mode=WAL; PRAGMA synchronous=NORMAL;"
                     "CREATE TABLE IF NOT EXISTS games (first_name, last_name, activity, choice, correct, tried,"
                     " finished_utc, utc_offset_minutes, seconds);"
                     "INSERT INTO games VALUES ('Append', 'Lee', 1, NULL, 5, 9, 1790000000, 60, 40);",
                     nullptr, nullptr, nullptr);
        sqlite3_close(db);
    }
}
BENCHMARK(BM_AppendGameWithoutSync)->Unit(benchmark::kMillisecond);

void BM_ChartOf1000Games(benchmark::State &state) {
    static CHARTDATA data;
    const RECT area = {29, 35, 490, 315};
    const CHARTSTYLE style = {RGB(255, 255, 255), RGB(255, 255, 255), RGB(255, 255, 0), RGB(255, 255, 0), 1};
    for (auto _ : state) {
        if (!ReadChartData("Chart", "Lee", &data)) state.SkipWithError("no history");
        HDC hdc = GetDC(theWindow);
        DrawProgressCharts(hdc, &area, 14, &data, &style);
        ReleaseDC(theWindow, hdc);
    }
}
BENCHMARK(BM_ChartOf1000Games)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_Export100000Games(benchmark::State &state) {
    const std::string path = gScratch + "/history.csv";
    for (auto _ : state)
        if (WriteHistoryFile(path.c_str()) != SCORES_WRITTEN) state.SkipWithError("not written");
    state.counters["bytes"] = double(std::filesystem::file_size(path));
}
BENCHMARK(BM_Export100000Games)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime()->UseRealTime();

} // namespace

int main(int argc, char **argv) {
    gScratch = BenchScratch("numbrook-bench-history");
    std::filesystem::remove_all(gScratch);
    std::filesystem::create_directories(gScratch + "/rexodata");
    STUDENTDATA student{};
    std::snprintf(student.name, sizeof student.name, "Score");
    std::FILE *students = std::fopen((gScratch + "/rexodata/nbk.dat").c_str(), "wb");
    std::fwrite(&student, sizeof student, 1, students);
    std::fclose(students);
    if (!StartPrintBench(gScratch)) return 1;
    Fill("Chart", 1000);
    Fill("Export", 100000 - 1000 - 2);

    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
