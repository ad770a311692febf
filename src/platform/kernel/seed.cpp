// The seed of the program's random numbers: fixed by the user, or from the clock.
#include <chrono>
#include <string>

#include "core/bridge.h"
#include "core/trace.h"
#include "win16.h"

extern "C" UINT GetRandomSeed(void) {
    unsigned seed = w16::options().seed;
    if (!w16::options().seedGiven) {
        auto micros = std::chrono::duration_cast<std::chrono::microseconds>(
                          std::chrono::system_clock::now().time_since_epoch())
                          .count();
        seed = static_cast<unsigned>(micros ^ (micros >> 32));
    }
    w16::trace::line("seed " + std::to_string(seed));
    return seed;
}
