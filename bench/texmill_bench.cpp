// Texture engine hot paths against straightforward loops of the same kind, side by side; the
// ratios of each pair are printed after the table. Every side writes into the same buffer in
// every iteration, so both run with warm caches.
// - Id13Fractal / PlainFractalTexture: the engine's texture 13 at 1024 x 1024 (a diamond-square
//   grid, normalised, coloured by stops) against a plain diamond-square loop on the same lattice,
//   normalised and coloured by a ramp; both seed the generator and draw one random number per
//   displaced point.
// - Id100Radial / PlainSinePlasma: texture 100 (concentric sine waves from a radial table)
//   against the sine of the distance from the centre, per pixel.
// - Id170EscapeTime / PlainEscapeTime: texture 170 against a plain loop with its recurrence
//   (x2 = X^2, y2 = Y^2, X = x2 - y2 + cx, Y = 2 Y X + cy with the new X, while x2 + y2 < 2),
//   its cap of 100 iterations and its window (-2..1 by -1.5..1.5), the count as a grey level.
// - FilterEntry / NaiveConvolution: the filter entry's 3 x 3 filter in place against a naive
//   convolution with the same kernel into a second buffer.
// - FractalGrid / PlainDiamondSquare per size: the engine's grid alone against the plain loop on
//   the lattice the engine would use; both draw one random number per displaced point.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstdint>
#include <vector>

#include <cmath>

#include "bench/bench_ratio.h"
#include "texmill/engine.h"
#include "texmill/fractal.h"
#include "texmill/random.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

// A plain diamond-square loop on a 2^k + 1 grid of bytes, written straightforwardly. Like the
// engine it draws one random number for every displaced point, also once the range is 0.
void plain_diamond_square(std::vector<uint8_t> &grid, int n) {
    auto at = [&](int y, int x) -> uint8_t & { return grid[size_t(y) * n + x]; };
    auto noise = [](int range) { return texmill::NextRandom() % (2 * range + 1) - range; };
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

// A packed 24-bit bitmap of n x n pixels in a moveable block.
HGLOBAL make_bitmap(int n) {
    const uint32_t stride = ((24u * n + 31) / 32) * 4;
    HGLOBAL mem = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + size_t(stride) * n);
    auto *p = static_cast<uint8_t *>(GlobalLock(mem));
    tvx::bytes::put_u32(p, 40);
    tvx::bytes::put_u32(p + 4, uint32_t(n));
    tvx::bytes::put_u32(p + 8, uint32_t(n));
    tvx::bytes::put_u16(p + 12, 1);
    tvx::bytes::put_u16(p + 14, 24);
    GlobalUnlock(mem);
    return mem;
}

constexpr int kSide = 1024;

// One texture id rendered through the engine entry.
void render_id(benchmark::State &state, std::vector<uint32_t> words) {
    HGLOBAL mem = make_bitmap(kSide);
    for (auto _ : state) {
        texmill::EngineProc(&mem, words.data(), words.size());
        benchmark::DoNotOptimize(mem);
    }
    GlobalFree(mem);
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_Id13Fractal(benchmark::State &state) {
    render_id(state, {13, 7, 10, 50, 0, 0, 0, 100, 100, 100, 0});
}

// The straightforward fractal texture: the plain grid, normalised and coloured by a ramp.
void BM_PlainFractalTexture(benchmark::State &state) {
    const int n = int(texmill::LatticeSize(kSide));
    std::vector<uint8_t> grid(size_t(n) * n), rgb(size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        texmill::SeedRandom(7);
        plain_diamond_square(grid, n);
        uint8_t lo = 255, hi = 0;
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                lo = std::min(lo, grid[size_t(y) * n + x]),
                hi = std::max(hi, grid[size_t(y) * n + x]);
        const int range = std::max(1, hi - lo);
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                uint8_t v = uint8_t((grid[size_t(y) * n + x] - lo) * 255 / range);
                uint8_t *p = &rgb[(size_t(y) * kSide + x) * 3];
                p[0] = v, p[1] = uint8_t(255 - v), p[2] = uint8_t(v / 2);
            }
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_Id100Radial(benchmark::State &state) {
    render_id(state, {100, 40, 0, 0, 0, 30, 40, 50, 90, 80, 70, 0});
}

// A plain sine plasma: the sine of the distance from the centre, per pixel.
void BM_PlainSinePlasma(benchmark::State &state) {
    std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                double d = std::hypot(x - kSide / 2.0, y - kSide / 2.0);
                uint8_t v = uint8_t(std::sin(d * 0.05) * 127.5 + 127);
                uint8_t *p = &rgb[(size_t(y) * kSide + x) * 3];
                p[0] = v, p[1] = v, p[2] = uint8_t(255 - v);
            }
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_Id170EscapeTime(benchmark::State &state) {
    render_id(state, {170, 1, 100, static_cast<uint32_t>(-100), 50, static_cast<uint32_t>(-75), 75,
                      10, 20, 30, 90, 80, 70, 0});
}

// A plain escape-time loop with texture 170's recurrence, cap and window.
void BM_PlainEscapeTime(benchmark::State &state) {
    std::vector<uint8_t> rgb(size_t(kSide) * kSide * 3);
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x) {
                const double cx = -2.0 + x * 3.0 / kSide, cy = -1.5 + y * 3.0 / kSide;
                double X = 0, Y = 0, x2 = 0, y2 = 0;
                int k = 100;
                while (k > 0 && x2 + y2 < 2) {
                    x2 = X * X;
                    y2 = Y * Y;
                    X = x2 - y2 + cx;
                    Y = 2 * Y * X + cy;
                    --k;
                }
                uint8_t *p = &rgb[(size_t(y) * kSide + x) * 3];
                p[0] = p[1] = p[2] = uint8_t(k * 2);
            }
        benchmark::DoNotOptimize(rgb.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

void BM_FilterEntry(benchmark::State &state) {
    std::vector<uint8_t> px(size_t(kSide) * kSide * 3);
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 31);
    for (auto _ : state) {
        TXR_FilterProc(0x4002, 0, px.data(), kSide * 3, kSide, kSide);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

// A naive 3 x 3 convolution into a second buffer with the same kernel and clamping.
void BM_NaiveConvolution(benchmark::State &state) {
    static const int kernel[9] = {1, 2, 1, 2, 4, 2, 1, 2, 1};
    std::vector<uint8_t> px(size_t(kSide) * kSide * 3), out(px.size());
    for (size_t i = 0; i < px.size(); ++i)
        px[i] = uint8_t(i * 31);
    for (auto _ : state) {
        for (int y = 0; y < kSide; ++y)
            for (int x = 0; x < kSide; ++x)
                for (int c = 0; c < 3; ++c) {
                    int sum = 0, count = 0;
                    for (int dy = -1; dy <= 1; ++dy)
                        for (int dx = -1; dx <= 1; ++dx) {
                            int nx = x + dx, ny = y + dy;
                            if (nx < 0 || ny < 0 || nx >= kSide || ny >= kSide)
                                continue;
                            int v = px[(size_t(ny) * kSide + nx) * 3 + c];
                            int k = kernel[(dy + 1) * 3 + dx + 1];
                            sum += v <= 127 ? v * k : -v * k;
                            ++count;
                        }
                    out[(size_t(y) * kSide + x) * 3 + c] =
                        uint8_t(std::min<uint32_t>(255, uint32_t(sum) / uint32_t(count)));
                }
        px.swap(out);
        benchmark::DoNotOptimize(px.data());
    }
    state.SetItemsProcessed(int64_t(state.iterations()) * kSide * kSide);
}

} // namespace

// Each family next to its straightforward loop at 1024 x 1024.
BENCHMARK(BM_Id13Fractal)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainFractalTexture)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Id100Radial)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainSinePlasma)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_Id170EscapeTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainEscapeTime)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FilterEntry)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_NaiveConvolution)->Unit(benchmark::kMillisecond);

// Each size of the engine's grid next to the plain loop on the same lattice.
BENCHMARK(BM_FractalGrid)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiamondSquare)->Arg(1024)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalGrid)->Arg(1025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiamondSquare)->Arg(1025)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_FractalGrid)->Arg(1026)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_PlainDiamondSquare)->Arg(1026)->Unit(benchmark::kMillisecond);

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_Id13Fractal", "BM_PlainFractalTexture"},
                               {"BM_Id100Radial", "BM_PlainSinePlasma"},
                               {"BM_Id170EscapeTime", "BM_PlainEscapeTime"},
                               {"BM_FilterEntry", "BM_NaiveConvolution"},
                               {"BM_FractalGrid/1024", "BM_PlainDiamondSquare/1024"},
                               {"BM_FractalGrid/1025", "BM_PlainDiamondSquare/1025"},
                               {"BM_FractalGrid/1026", "BM_PlainDiamondSquare/1026"})
