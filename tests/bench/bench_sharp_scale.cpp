// The fitted picture drawn from the screen: the whole screen at the sizes
// classroom screens have (a screen change), and a card-sized part (what a
// game's animation changes), next to copying the same device pixels.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <cstring>
#include <vector>

#include "core/fit.h"
#include "core/screen.h"
#include "core/sharp_scale.h"

namespace {

constexpr int kViews[][2] = {{1366, 768}, {1280, 800}, {1920, 1080}, {2560, 1440}, {3840, 2160}};

void drawn(benchmark::State &state, const RECT &dirty) {
    const int w = kViews[state.range(0)][0], h = kViews[state.range(0)][1];
    w16::SharpScaler scaler(w16::fitScreen(w, h, w16::ScaleMode::Fit));
    std::vector<uint32_t> screen(w16::screen::kWidth * w16::screen::kHeight);
    for (size_t i = 0; i < screen.size(); ++i) screen[i] = static_cast<uint32_t>(i * 2654435761u) & 0xFFFFFF;
    std::vector<uint32_t> view(static_cast<size_t>(w) * static_cast<size_t>(h));
    long pixels = 0;
    for (auto _ : state) {
        RECT part = scaler.draw(screen.data(), dirty, view.data(), w16::PixelOrder::Xrgb);
        pixels += (part.right - part.left) * (part.bottom - part.top);
        benchmark::DoNotOptimize(view.data());
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
    state.SetItemsProcessed(pixels);
}

void WholeScreen(benchmark::State &state) { drawn(state, RECT{0, 0, 640, 480}); }
void CardSizedPart(benchmark::State &state) { drawn(state, RECT{200, 150, 296, 278}); }

// memcpy of the device pixels of a whole fitted picture, for scale
void CopyOfTheSamePixels(benchmark::State &state) {
    const int w = kViews[state.range(0)][0], h = kViews[state.range(0)][1];
    RECT p = w16::fitScreen(w, h, w16::ScaleMode::Fit).picture;
    std::vector<uint32_t> from(static_cast<size_t>(w) * static_cast<size_t>(h), 1), to(from.size());
    for (auto _ : state) {
        for (long y = p.top; y < p.bottom; ++y)
            std::memcpy(to.data() + y * w + p.left, from.data() + y * w + p.left,
                        (p.right - p.left) * sizeof(uint32_t));
        benchmark::DoNotOptimize(to.data());
    }
    state.SetLabel(std::to_string(w) + "x" + std::to_string(h));
}

BENCHMARK(WholeScreen)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);
BENCHMARK(CardSizedPart)->DenseRange(0, 4)->Unit(benchmark::kMicrosecond);
BENCHMARK(CopyOfTheSamePixels)->DenseRange(0, 4)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
