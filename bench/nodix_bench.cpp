// The Shape sub-tool's hover hit test over a 10,000-node path of lines and cubic segments, on a
// point that hits nothing. Ours: the curve library's node test (CRV_NodeHit) and then its segment
// test (CRV_PathHit), as the hover runs them on a sub-path. Baseline: a plain loop that tests the
// same point's rectangle against every node, then against every segment flattened the same way
// (CRV_CURVE_PIECES pieces through the shared cubic formula), each piece by its bounding box.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <vector>

#include "ovxcrv/cubic.h"
#include "ovxcrv/ovxcrv.h"

namespace {

struct Path {
    std::vector<POINT> points;
    std::vector<NODETYPE> types;
};

// A zigzag of 10,000 on-curve nodes, every other segment a cubic one.
const Path &big_path() {
    static const Path path = [] {
        Path p;
        p.points.push_back(POINT{0, 0});
        p.types.push_back(RIP_NODE_MOVE);
        for (int i = 1; i < 10000; ++i) {
            LONG x = i * 10, y = (i % 2) * 40;
            if (i % 2 == 0) {
                p.points.push_back(POINT{x - 7, 60});
                p.types.push_back(RIP_NODE_CONTROL);
                p.points.push_back(POINT{x - 3, -20});
                p.types.push_back(RIP_NODE_CONTROL);
                p.types.push_back(RIP_NODE_CURVE);
            } else {
                p.types.push_back(RIP_NODE_LINE);
            }
            p.points.push_back(POINT{x, y});
        }
        return p;
    }();
    return path;
}

constexpr POINT kMiss = {50005, 500};
constexpr RECT kRect = {kMiss.x - 3, kMiss.y + 3, kMiss.x + 3, kMiss.y - 3};

void BM_CurveLibraryHover(benchmark::State &state) {
    const Path &p = big_path();
    int count = int(p.points.size());
    for (auto _ : state) {
        int node = CRV_NodeHit(&kRect, p.points.data(), p.types.data(), count);
        double t = 0;
        int segment = node >= 0
                          ? node
                          : CRV_PathHit(&kRect, kMiss, &t, p.points.data(), p.types.data(), count);
        benchmark::DoNotOptimize(segment);
    }
}

bool box_meets(tvx::crv::Point2 a, tvx::crv::Point2 b) {
    return std::max(a.x, b.x) >= kRect.left && std::min(a.x, b.x) <= kRect.right &&
           std::max(a.y, b.y) >= kRect.bottom && std::min(a.y, b.y) <= kRect.top;
}

void BM_PlainLoopHover(benchmark::State &state) {
    const Path &p = big_path();
    size_t count = p.points.size();
    for (auto _ : state) {
        int hit = -1;
        for (size_t i = 0; i < count && hit < 0; ++i)
            if (RIP_NODE_KIND(p.types[i]) != RIP_NODE_CONTROL && p.points[i].x >= kRect.left &&
                p.points[i].x <= kRect.right && p.points[i].y >= kRect.bottom &&
                p.points[i].y <= kRect.top)
                hit = int(i);
        tvx::crv::Point2 previous{double(p.points[0].x), double(p.points[0].y)};
        for (size_t i = 1; i < count && hit < 0; ++i) {
            auto at = [&](size_t k) {
                return tvx::crv::Point2{double(p.points[k].x), double(p.points[k].y)};
            };
            NODETYPE kind = RIP_NODE_KIND(p.types[i]);
            if (kind == RIP_NODE_CONTROL)
                continue;
            if (kind == RIP_NODE_CURVE) {
                tvx::crv::Point2 from = previous;
                for (int k = 1; k <= CRV_CURVE_PIECES && hit < 0; ++k) {
                    auto to = tvx::crv::cubic_point(previous, at(i - 2), at(i - 1), at(i),
                                                    double(k) / CRV_CURVE_PIECES);
                    if (box_meets(from, to))
                        hit = int(i);
                    from = to;
                }
            } else if (box_meets(previous, at(i))) {
                hit = int(i);
            }
            previous = at(i);
        }
        benchmark::DoNotOptimize(hit);
    }
}

BENCHMARK(BM_CurveLibraryHover);
BENCHMARK(BM_PlainLoopHover);

} // namespace
