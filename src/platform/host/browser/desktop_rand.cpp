// The random numbers of the desktop's C library (an additive feedback
// generator over 31 words seeded by a multiplicative one), so that a seed
// gives the WebAssembly build the same games as the desktop program.
#include <cstdint>
#include <cstdlib>

namespace {

struct Additive {
    int front = 3, back = 0; // table[front] += table[back], cycling over 31 words
    int32_t table[31];

    void seed(unsigned seed) {
        int32_t word = static_cast<int32_t>(seed == 0 ? 1 : seed);
        table[0] = word;
        for (int i = 1; i < 31; ++i) {
            // 16807 * word mod (2^31 - 1) without overflow
            int32_t hi = word / 127773, lo = word % 127773;
            word = 16807 * lo - 2836 * hi;
            if (word < 0) word += 2147483647;
            table[i] = word;
        }
        front = 3;
        back = 0;
        for (int i = 0; i < 310; ++i) next();
    }

    int next() {
        uint32_t sum = static_cast<uint32_t>(table[front]) + static_cast<uint32_t>(table[back]);
        table[front] = static_cast<int32_t>(sum);
        front = (front + 1) % 31;
        back = (back + 1) % 31;
        return static_cast<int>(sum >> 1);
    }
};

Additive &generator() {
    static Additive g = [] {
        Additive a{};
        a.seed(1);
        return a;
    }();
    return g;
}

} // namespace

extern "C" {

void srand(unsigned seed) { generator().seed(seed); }
int rand(void) { return generator().next(); }

} // extern "C"
