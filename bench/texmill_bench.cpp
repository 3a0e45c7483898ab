// Texture engine hot paths against straightforward loops of the same kind, side by side.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <vector>

#include "texmill/fractal.h"
#include "texmill/random.h"

namespace {

// A plain diamond-square loop on a 2^k + 1 grid of bytes, written straightforwardly.
void plain_diamond_square(std::vector<uint8_t> &grid, int n) {
    auto at = [&](int y, int x) -> uint8_t & { return grid[size_t(y) * n + x]; };
    auto noise = [](int range) {
        return range ? texmill::NextRandom() % (2 * range + 1) - range : 0;
    };
    auto put = [](int v) { return uint8_t(v < 0 ? 0 : v > 255 ? 255 : v); };
    at(0, 0) = 128;
    at(0, n - 1) = 64;
    at(n - 1, 0) = 192;
    at(n - 1, n - 1) = 32;
    int range = 127;
    for (int s = n - 1; s >= 2; s /= 2, range /= 2) {
        int h = s / 2;
        for (int y = h; y < n; y += s)
            for (int x = h; x < n; x += s)
                at(y, x) = put(
                    (at(y - h, x - h) + at(y - h, x + h) + at(y + h, x - h) + at(y + h, x + h)) /
                        4 +
                    noise(range));
        for (int y = 0; y < n; y += h)
            for (int x = (y / h % 2 == 0) ? h : 0; x < n; x += s) {
                int sum = 0, count = 0;
                if (y >= h)
                    sum += at(y - h, x), ++count;
                if (y + h < n)
                    sum += at(y + h, x), ++count;
                if (x >= h)
                    sum += at(y, x - h), ++count;
                if (x + h < n)
                    sum += at(y, x + h), ++count;
                at(y, x) = put(sum / count + noise(range));
            }
    }
}

void BM_FractalGrid(benchmark::State &state) {
    const int n = int(state.range(0)), stride = n * 3;
    std::vector<uint8_t> px(size_t(stride) * n);
    for (auto _ : state) {
        texmill::SeedRandom(1);
        texmill::FractalGrid(px.data(), stride, uint32_t(n), 1000, {500, 500, 500, 500});
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * n * n);
}

void BM_PlainDiamondSquare(benchmark::State &state) {
    // The plain loop needs a 2^k + 1 grid: it runs on the lattice the engine would use.
    const int n = int(texmill::LatticeSize(uint32_t(state.range(0))));
    std::vector<uint8_t> grid(size_t(n) * n);
    for (auto _ : state) {
        texmill::SeedRandom(1);
        plain_diamond_square(grid, n);
        benchmark::DoNotOptimize(grid.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * state.range(0) * state.range(0));
}

} // namespace

// Each size of the engine's grid next to the plain loop on the same lattice.
BENCHMARK(BM_FractalGrid)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiamondSquare)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalGrid)->Arg(1025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiamondSquare)->Arg(1025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalGrid)->Arg(1026)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiamondSquare)->Arg(1026)->Unit(benchmark::kMillisecond);
