// Processor time of a whole game of Numbers to Objects and of Objects to
// Numbers, played headless at No Delay with the voice off and every answer
// right: from the start of the game (the activity chosen) to its score box.
//
//   build/tests/bench/bench_game [--benchmark_repetitions=5]
#include <benchmark/benchmark.h>

#include <time.h>

#include "activities/module1a.h"
#include "game_driver.h"
#include "media/sound.h"
#include "resources/resources.h"

namespace {

double ProcessSeconds() {
    timespec t;
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return t.tv_sec + t.tv_nsec * 1e-9;
}

int RightCard(int problem) {
    for (int i = 0; i < 3; ++i)
        if (s_array[4 * problem + 1 + i] == s_array[4 * problem]) return i;
    return 0;
}

void BM_WholeGame(benchmark::State &state) {
    const short activity = static_cast<short>(state.range(0));
    unsigned seed = 1;
    for (auto _ : state) {
        gametest::FreshGame(activity);
        speedFactor = 0;
        gVoice = 0;
        srand(seed++);
        StopTheme();
        double start = 0, scoreBox = 0;
        {
            gametest::GameDriver driver(gametest::Answering(RightCard), [&] {
                if (!scoreBox && !gWindowHandler && gContentProc == WaitClickContent) scoreBox = ProcessSeconds();
            });
            start = ProcessSeconds();
            DoModule1a();
        }
        state.SetIterationTime(scoreBox - start);
        if (nCorrect != 9) state.SkipWithError("the game was not answered right");
    }
}
BENCHMARK(BM_WholeGame)->Arg(1)->Arg(2)->UseManualTime()->Unit(benchmark::kMillisecond);

} // namespace

int main(int argc, char **argv) {
    int nResources = 0, nStrings = 0;
    const RESOURCEDEF *resources = ProgramResources(&nResources);
    const STRINGDEF *strings = ProgramStrings(&nStrings);
    InstallResources(resources, nResources, strings, nStrings);
    StartTestPlatform(NUMBROOK_DATA_DIR);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    return 0;
}
