// One stretch drag step of the path tool over a 10,000-node path, all nodes selected, the right
// edge's handle dragged. Ours: the drag event through the stand-in editor into nodix, which
// restores the path from its copy, asks the host for the stretch factors, builds the matrix and
// transforms every sub-path (the host rounds each point half away from zero). Baseline: a plain
// loop that copies the nodes back from a saved array and applies the same matrix with the same
// rounding (UTLTransformPoint). Both sides clear the host's trace each iteration.
#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <vector>

#include "hosts/bitmap_editor.h"
#include "ovxrip/rcontext.h"
#include "tvxplat/root.h"
#include "tvxutl/matrix.h"

namespace {

constexpr LONG kSize = 400;    // image pixels each way
constexpr double kDpi = 100.0; // one pixel is 10000 path units
constexpr LONG kUnits = 10000;
constexpr int kNodes = 10000;
constexpr LONG kLeft = 10, kRight = 190, kBottom = 10, kTop = 190; // the nodes' bounds, pixels
constexpr LONG kMargin = 5;                                        // the handles stand off them
constexpr LONG kDragTo = kRight + kMargin + 40;

POINT view_point(LONG x, LONG y) {
    return POINT{x, kSize - 1 - y};
}

// The editor with nodix loaded in a root of its own, the path made and the stretch handles up,
// and a press on the right edge's handle.
struct Bench {
    Bench() {
        root = std::filesystem::temp_directory_path() / ("nodix_bench_" + std::to_string(getpid()));
        std::filesystem::create_directories(root);
        TvxSetRoot(root.c_str());
        editor = std::make_unique<tvx::hosts::BitmapEditor>();
        ok = editor->registerPlugin(NODIX_MODULE) == S_OK && editor->loadComponents() == 1 &&
             editor->newDocument(kSize, kSize, kDpi) && editor->executeCommand(34508) == 0;
        if (!ok)
            return;
        tvx::hosts::PathState &path = editor->canvasState()->path.emplace();
        for (int i = 0; i < kNodes; ++i) {
            LONG x = i == 0 ? kLeft : i == 1 ? kRight : kLeft + (i * 37) % (kRight - kLeft);
            LONG y = i == 0 ? kBottom : i == 1 ? kTop : kBottom + (i * 53) % (kTop - kBottom);
            path.append(POINT{x * kUnits, y * kUnits}, i == 0 ? RIP_NODE_MOVE : RIP_NODE_LINE);
        }
        path.selected.assign(size_t(kNodes), 1);
        saved = path.points;
        ok = editor->executeCommand(36253) == 0 &&
             editor->sendToolEvent(1, view_point(kRight + kMargin, (kTop + kBottom) / 2)) == 1;
    }
    ~Bench() {
        editor.reset();
        std::error_code ignored;
        std::filesystem::remove_all(root, ignored);
    }
    // The step's matrix as the tool builds it: the right edge's handle stretches x about the
    // handles' left edge.
    MATRIX matrix() const {
        double anchor = double((kLeft - kMargin) * kUnits);
        double width = double((kRight - kLeft + 2 * kMargin) * kUnits);
        double scale = std::fabs(double(kDragTo * kUnits) - anchor) / width;
        MATRIX m;
        UTLGetIdentityMatrix(&m);
        UTLStretchMatrix(&m, scale, 1.0, anchor, double((kBottom - kMargin) * kUnits));
        return m;
    }

    std::filesystem::path root;
    std::unique_ptr<tvx::hosts::BitmapEditor> editor;
    std::vector<POINT> saved;
    bool ok = false;
};

Bench &bench() {
    static Bench b;
    return b;
}

void BM_NodixStretchStep(benchmark::State &state) {
    Bench &b = bench();
    if (!b.ok) {
        state.SkipWithError("the editor could not load nodix");
        return;
    }
    for (auto _ : state) {
        b.editor->trace().clear();
        b.editor->sendToolEvent(3, view_point(kDragTo, (kTop + kBottom) / 2));
        benchmark::DoNotOptimize(b.editor->canvasState()->path->points.data());
    }
    // Both sides must agree on the nodes.
    std::vector<POINT> expected = b.saved;
    MATRIX m = b.matrix();
    UTLTransformPoint(&m, expected.data(), int(expected.size()));
    const auto &points = b.editor->canvasState()->path->points;
    for (size_t i = 0; i < expected.size(); ++i)
        if (points[i].x != expected[i].x || points[i].y != expected[i].y) {
            state.SkipWithError("the step's nodes differ from the baseline's");
            break;
        }
}
BENCHMARK(BM_NodixStretchStep);

void BM_CopyAndTransformLoop(benchmark::State &state) {
    Bench &b = bench();
    std::vector<POINT> points = b.saved;
    MATRIX m = b.matrix();
    for (auto _ : state) {
        b.editor->trace().clear();
        std::copy(b.saved.begin(), b.saved.end(), points.begin());
        UTLTransformPoint(&m, points.data(), int(points.size()));
        benchmark::DoNotOptimize(points.data());
    }
}
BENCHMARK(BM_CopyAndTransformLoop);

} // namespace
