// The pick tools' XOR ghost of a 4000 x 3000 one-bit image (white with a black band every 100
// rows) at actual size, against plain loops for its stages on the same pixels.
// - XorGhost: ours through the stand-in editor's view: the host makes the edge image, ovxrip
//   marks the on pixels with an off neighbour (8-connected, outside off), the host gives a block
//   for the rows, the rows become a screen-compatible (32-bit) bitmap through StretchDIBits, and
//   one SRCINVERT BitBlt puts it on the display (1024 x 768, so the blit is clipped to it).
// - GhostStageLoops: the same three stages written out: a bytewise edge pass over the packed
//   rows (outside off), a copy of every edge pixel to a 32-bit pixel buffer of the whole image,
//   and one XOR of the part the display shows into a 1024 x 768 buffer. Both allocate their
//   buffers every iteration; the edge passes are checked to agree before the timing.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "ghost_image.h"
#include "hosts/bitmap_editor.h"
#include "ovxrip/ovxrip.h"
#include "tvxplat/root.h"

namespace {

constexpr LONG kWidth = 4000, kHeight = 3000;
constexpr LONG kScreenWidth = 1024, kScreenHeight = 768;
constexpr LONG kBandEvery = 100;
constexpr LONG kRowBytes = (kWidth + 31) / 32 * 4;

// The packed rows of the test image, bottom row first: all white but a black band row every 100.
std::vector<BYTE> image_rows() {
    std::vector<BYTE> rows(size_t(kRowBytes) * kHeight, 0xFF);
    for (LONG y = 0; y < kHeight; y += kBandEvery)
        std::memset(&rows[size_t(y) * kRowBytes], 0, kRowBytes);
    // Padding bits past the last pixel are off, as ovxrip keeps them.
    for (LONG y = 0; y < kHeight; ++y) {
        BYTE *row = &rows[size_t(y) * kRowBytes];
        for (LONG x = kWidth; x < kRowBytes * 8; ++x)
            row[x / 8] &= BYTE(~(0x80 >> (x % 8)));
    }
    return rows;
}

struct Bench {
    Bench() {
        root =
            std::filesystem::temp_directory_path() / ("pickwell_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        TvxSetRoot(root.c_str());
        editor = std::make_unique<tvx::hosts::BitmapEditor>();
        rows = image_rows();
        image = RIPCreateImageEx(RIP_IMAGE_BW, kWidth, kHeight, nullptr);
        ok = editor->newDocument(kHeight, kHeight, 100.0) && image &&
             RIPSetImageData(image, 0, 0, kWidth, kHeight, kRowBytes, rows.data(), 0);
    }
    ~Bench() {
        RIPDestroyImage(image);
        editor.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    std::filesystem::path root;
    std::unique_ptr<tvx::hosts::BitmapEditor> editor;
    std::vector<BYTE> rows;
    RIMAGE *image = nullptr;
    bool ok = false;
};

Bench &bench() {
    static Bench b;
    return b;
}

// Bits of a packed row moved one pixel toward the left edge (each pixel takes its right
// neighbour) or toward the right edge, with off pixels shifted in.
void neighbours(const BYTE *row, BYTE *fromRight, BYTE *fromLeft) {
    for (LONG i = 0; i < kRowBytes; ++i) {
        BYTE next = i + 1 < kRowBytes ? row[i + 1] : 0;
        BYTE prev = i > 0 ? row[i - 1] : 0;
        fromRight[i] = BYTE((row[i] << 1) | (next >> 7));
        fromLeft[i] = BYTE((row[i] >> 1) | (prev << 7));
    }
}

// An on pixel with an off pixel among its eight neighbours, outside the image off.
std::vector<BYTE> edge_pass(const std::vector<BYTE> &rows) {
    std::vector<BYTE> edges(rows.size(), 0);
    std::vector<BYTE> zero(kRowBytes, 0), r(kRowBytes), l(kRowBytes);
    std::vector<BYTE> all(kRowBytes); // the AND of the eight neighbours
    for (LONG y = 0; y < kHeight; ++y) {
        const BYTE *row = &rows[size_t(y) * kRowBytes];
        const BYTE *below = y > 0 ? row - kRowBytes : zero.data();
        const BYTE *above = y + 1 < kHeight ? row + kRowBytes : zero.data();
        std::fill(all.begin(), all.end(), BYTE(0xFF));
        for (const BYTE *line : {below, row, above}) {
            neighbours(line, r.data(), l.data());
            for (LONG i = 0; i < kRowBytes; ++i) {
                BYTE n = BYTE(r[i] & l[i]);
                if (line != row)
                    n &= line[i];
                all[i] &= n;
            }
        }
        BYTE *out = &edges[size_t(y) * kRowBytes];
        for (LONG i = 0; i < kRowBytes; ++i)
            out[i] = BYTE(row[i] & ~all[i]);
    }
    return edges;
}

void BM_XorGhost(benchmark::State &state) {
    Bench &b = bench();
    if (!b.ok) {
        state.SkipWithError("the editor or the image could not be made");
        return;
    }
    pickwell::GhostView view{b.editor->viewWindow(), b.editor->conversionContext(),
                             b.editor->services()};
    for (auto _ : state) {
        b.editor->trace().clear();
        benchmark::DoNotOptimize(pickwell::XorGhost(view, b.image, 0, 0));
    }
}
BENCHMARK(BM_XorGhost)->Unit(benchmark::kMillisecond);

void BM_GhostStageLoops(benchmark::State &state) {
    Bench &b = bench();
    if (!b.ok) {
        state.SkipWithError("the editor or the image could not be made");
        return;
    }
    // The edge pass must find what ovxrip finds.
    RIMAGE *check = RIPCreateImageEx(RIP_IMAGE_BW, kWidth, kHeight, nullptr);
    RIPEdgeDetectBWImage(b.image, check, 0, POINT{0, 0},
                         RIP_EDGE_8CONNECTED | RIP_EDGE_OUTSIDE_OFF);
    std::vector<BYTE> theirs(b.rows.size());
    RIPGetImageData(check, 0, 0, kWidth, kHeight, theirs.data());
    RIPDestroyImage(check);
    if (edge_pass(b.rows) != theirs) {
        state.SkipWithError("the edge pass differs from ovxrip's");
        return;
    }
    std::vector<uint32_t> screen(size_t(kScreenWidth) * kScreenHeight, 0);
    for (auto _ : state) {
        b.editor->trace().clear();
        std::vector<BYTE> edges = edge_pass(b.rows);
        std::vector<uint32_t> pixels(size_t(kWidth) * kHeight);
        for (LONG y = 0; y < kHeight; ++y) {
            const BYTE *row = &edges[size_t(y) * kRowBytes];
            uint32_t *out = &pixels[size_t(kHeight - 1 - y) * kWidth]; // top row first
            for (LONG x = 0; x < kWidth; ++x)
                out[x] = row[x / 8] & (0x80 >> (x % 8)) ? 0xFFFFFFu : 0u;
        }
        for (LONG y = 0; y < kScreenHeight; ++y)
            for (LONG x = 0; x < kScreenWidth; ++x)
                screen[size_t(y) * kScreenWidth + x] ^= pixels[size_t(y) * kWidth + x];
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_GhostStageLoops)->Unit(benchmark::kMillisecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_XorGhost", "BM_GhostStageLoops"})
