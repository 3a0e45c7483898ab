// The pick tools' XOR ghost of a 4000 x 3000 one-bit image (white with a black band every 100
// rows) at actual size, and a steady rotate step of the mask tool over a mask of the same pixels,
// each against plain loops for its stages on the same pixels.
// - XorGhost: ours through the stand-in editor's view: the host makes the edge image, ovxrip
//   marks the on pixels with an off neighbour (8-connected, outside off), the host gives a block
//   for the rows, the rows become a screen-compatible (32-bit) bitmap through StretchDIBits, and
//   one SRCINVERT BitBlt puts it on the display (1024 x 768, so the blit is clipped to it).
// - GhostStageLoops: the same three stages written out: a bytewise edge pass over the packed
//   rows (outside off), a copy of every edge pixel to a 32-bit pixel buffer of the whole image,
//   and one XOR of the part the display shows into a 1024 x 768 buffer. Both allocate their
//   buffers every iteration; the edge passes are checked to agree before the timing.
// - MaskRotateStep: ours, a drag step of the mask tool in rotate mode through the editor (the
//   angle alternates between 10 and 11 degrees): the last ghost XOR-drawn again (erased) and
//   destroyed, ovxrip turns the ghost source (nearest pixel), the new ghost XOR-drawn.
// - RotateStageLoops: the same three stages as loops on the one-bit pixels: the last turned
//   image's edge pass, copy and blit, a nearest-pixel turn of the source into its bounding box,
//   and the new one's edge pass, copy and blit.
#include <benchmark/benchmark.h>

#include <unistd.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "bench/bench_ratio.h"
#include "ghost_image.h"
#include "hosts/bitmap_editor.h"
#include "mask_pick_tool.h"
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

// Packed one-bit rows, bottom row first, each padded to 4 bytes.
struct Bits {
    LONG width = 0, height = 0, rowBytes = 0;
    std::vector<BYTE> rows;
    Bits(LONG w, LONG h) : width(w), height(h), rowBytes((w + 31) / 32 * 4) {
        rows.assign(size_t(rowBytes) * size_t(h), 0);
    }
    bool at(LONG x, LONG y) const {
        return rows[size_t(y) * rowBytes + size_t(x / 8)] & (0x80 >> (x % 8));
    }
    void set(LONG x, LONG y) {
        rows[size_t(y) * rowBytes + size_t(x / 8)] |= BYTE(0x80 >> (x % 8));
    }
};

// Bits of a packed row moved one pixel toward the left edge (each pixel takes its right
// neighbour) or toward the right edge, with off pixels shifted in.
void neighbours(const BYTE *row, LONG rowBytes, BYTE *fromRight, BYTE *fromLeft) {
    for (LONG i = 0; i < rowBytes; ++i) {
        BYTE next = i + 1 < rowBytes ? row[i + 1] : 0;
        BYTE prev = i > 0 ? row[i - 1] : 0;
        fromRight[i] = BYTE((row[i] << 1) | (next >> 7));
        fromLeft[i] = BYTE((row[i] >> 1) | (prev << 7));
    }
}

// An on pixel with an off pixel among its eight neighbours, outside the image off.
std::vector<BYTE> edge_pass(const std::vector<BYTE> &rows, LONG height = kHeight,
                            LONG rowBytes = kRowBytes) {
    std::vector<BYTE> edges(rows.size(), 0);
    std::vector<BYTE> zero(rowBytes, 0), r(rowBytes), l(rowBytes);
    std::vector<BYTE> all(rowBytes); // the AND of the eight neighbours
    for (LONG y = 0; y < height; ++y) {
        const BYTE *row = &rows[size_t(y) * rowBytes];
        const BYTE *below = y > 0 ? row - rowBytes : zero.data();
        const BYTE *above = y + 1 < height ? row + rowBytes : zero.data();
        std::fill(all.begin(), all.end(), BYTE(0xFF));
        for (const BYTE *line : {below, row, above}) {
            neighbours(line, rowBytes, r.data(), l.data());
            for (LONG i = 0; i < rowBytes; ++i) {
                BYTE n = BYTE(r[i] & l[i]);
                if (line != row)
                    n &= line[i];
                all[i] &= n;
            }
        }
        BYTE *out = &edges[size_t(y) * rowBytes];
        for (LONG i = 0; i < rowBytes; ++i)
            out[i] = BYTE(row[i] & ~all[i]);
    }
    return edges;
}

// The DIB copy of every edge pixel to a 32-bit buffer, top row first, and one XOR of what the
// display shows.
void copy_and_blit(const std::vector<BYTE> &edges, LONG width, LONG height, LONG rowBytes,
                   std::vector<uint32_t> &screen) {
    std::vector<uint32_t> pixels(size_t(width) * size_t(height));
    for (LONG y = 0; y < height; ++y) {
        const BYTE *row = &edges[size_t(y) * rowBytes];
        uint32_t *out = &pixels[size_t(height - 1 - y) * width];
        for (LONG x = 0; x < width; ++x)
            out[x] = row[x / 8] & (0x80 >> (x % 8)) ? 0xFFFFFFu : 0u;
    }
    LONG w = std::min(width, kScreenWidth), h = std::min(height, kScreenHeight);
    for (LONG y = 0; y < h; ++y)
        for (LONG x = 0; x < w; ++x)
            screen[size_t(y) * kScreenWidth + x] ^= pixels[size_t(y) * width + x];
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
        copy_and_blit(edge_pass(b.rows), kWidth, kHeight, kRowBytes, screen);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_GhostStageLoops)->Unit(benchmark::kMillisecond);

// ---- a steady rotate step of the mask tool
// The mask tool on a 4000 x 3000 document whose mask is the test image's pixels, a corner handle
// pressed in rotate mode and a first step taken (the ghost source is made). Each step turns the
// pointer between 10 and 11 degrees (the host's angle is scripted).
struct RotateBench {
    RotateBench() {
        Bench &b = bench();
        ok = b.ok && b.editor->newDocument(kWidth, kHeight, 100.0);
        RIMAGE *mask = RIPCreateImageEx(RIP_IMAGE_GRAY8, kWidth, kHeight, nullptr);
        if (!ok || !mask)
            return;
        std::vector<BYTE> row(size_t((kWidth + 3) / 4 * 4));
        for (LONG y = 0; y < kHeight; ++y) {
            for (LONG x = 0; x < kWidth; ++x)
                row[size_t(x)] =
                    b.rows[size_t(y) * kRowBytes + size_t(x / 8)] & (0x80 >> (x % 8)) ? 0xFF : 0;
            RIPSetImageData(mask, 0, y, kWidth, 1, LONG(row.size()), row.data(), 0);
        }
        b.editor->setMask(mask, POINT{0, 0});
        b.editor->settingsState().transformKind = 3; // rotate and skew
        tool = new CMaskPickwell;
        b.editor->services()->SelectTool(34509, tool);
        POINT corner = {0, 0}; // image (0, kHeight - 1): the top-left corner handle
        b.editor->script().setReal("ComputeRotateAngle", 10.0);
        ok = b.editor->sendToolEvent(1, corner) == 1 && b.editor->sendToolEvent(3, corner) == 1;
    }
    CMaskPickwell *tool = nullptr;
    bool ok = false;
};

RotateBench &rotate_bench() {
    static RotateBench r;
    return r;
}

void BM_MaskRotateStep(benchmark::State &state) {
    RotateBench &r = rotate_bench();
    if (!r.ok) {
        state.SkipWithError("the mask tool could not start its rotation");
        return;
    }
    Bench &b = bench();
    double angle = 10.0;
    for (auto _ : state) {
        b.editor->trace().clear();
        angle = angle == 10.0 ? 11.0 : 10.0;
        b.editor->script().setReal("ComputeRotateAngle", angle);
        b.editor->sendToolEvent(3, POINT{0, 0});
    }
}
BENCHMARK(BM_MaskRotateStep)->Unit(benchmark::kMillisecond);

// The turned image as ovxrip's is made: the bounding box of the turn, each pixel the source's
// nearest under the inverse turn about the centres.
Bits rotate_nearest(const Bits &source, double degrees) {
    double a = degrees * 3.14159265358979323846 / 180.0, c = std::cos(a), s = std::sin(a);
    double w = source.width, h = source.height;
    Bits out(LONG(std::ceil(std::fabs(w * c) + std::fabs(h * s) - 1e-9)),
             LONG(std::ceil(std::fabs(w * s) + std::fabs(h * c) - 1e-9)));
    double cx = out.width / 2.0, cy = out.height / 2.0;
    for (LONG y = 0; y < out.height; ++y) {
        for (LONG x = 0; x < out.width; ++x) {
            double u = x + 0.5 - cx, v = y + 0.5 - cy;
            LONG sx = LONG(std::floor(u * c + v * s + w / 2));
            LONG sy = LONG(std::floor(-u * s + v * c + h / 2));
            if (sx >= 0 && sy >= 0 && sx < source.width && sy < source.height && source.at(sx, sy))
                out.set(x, y);
        }
    }
    return out;
}

// The same step as loops: the last ghost erased (its edges, copy and blit), the source turned,
// the new ghost drawn.
void BM_RotateStageLoops(benchmark::State &state) {
    Bench &b = bench();
    Bits source(kWidth, kHeight);
    source.rows = b.rows;
    Bits previous = rotate_nearest(source, 10.0);
    std::vector<uint32_t> screen(size_t(kScreenWidth) * kScreenHeight, 0);
    double angle = 10.0;
    for (auto _ : state) {
        copy_and_blit(edge_pass(previous.rows, previous.height, previous.rowBytes), previous.width,
                      previous.height, previous.rowBytes, screen);
        angle = angle == 10.0 ? 11.0 : 10.0;
        Bits turned = rotate_nearest(source, -angle);
        copy_and_blit(edge_pass(turned.rows, turned.height, turned.rowBytes), turned.width,
                      turned.height, turned.rowBytes, screen);
        previous = std::move(turned);
        benchmark::DoNotOptimize(screen.data());
    }
}
BENCHMARK(BM_RotateStageLoops)->Unit(benchmark::kMillisecond);

} // namespace

TVX_BENCHMARK_MAIN_WITH_RATIOS({"BM_XorGhost", "BM_GhostStageLoops"},
                               {"BM_MaskRotateStep", "BM_RotateStageLoops"})
