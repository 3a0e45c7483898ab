// Regions: the four combinations against a pixel-by-pixel model, the rectangle list, bounds,
// offsets and regions built from filled runs.
#include <gtest/gtest.h>

#include <random>

#include "raster/region.h"

namespace {

using namespace tvx::gdi::raster;

// Checks region arithmetic by painting regions into a 40 by 40 grid and comparing pixels. Random
// operands are combined, turned into masks through their rectangle lists, and held against plain
// boolean logic applied to the operands' own masks. The later tests use small hand-worked regions
// for merging, bounds, offsets, runs and row walks. The random generator has a fixed seed, so a
// failing round can be repeated.
constexpr int kSize = 40;

using Mask = std::vector<bool>;

// Rectangles are half-open: right and bottom are excluded. Two overlapping rectangles would set
// the same bit twice and go unnoticed here, which is why overlap has its own area test.
Mask mask_of(const Region &r) {
    Mask m(kSize * kSize, false);
    for (const auto &rect : r.rects())
        for (int y = rect.top; y < rect.bottom; ++y)
            for (int x = rect.left; x < rect.right; ++x)
                if (x >= 0 && y >= 0 && x < kSize && y < kSize)
                    m[size_t(y * kSize + x)] = true;
    return m;
}

Region random_region(std::mt19937 &rng) {
    // The range includes kSize itself, because an exclusive right or bottom must reach 40 to cover
    // pixel 39. Equal draws give an empty piece.
    std::uniform_int_distribution<int> coord(0, kSize);
    Region r;
    for (int i = 0; i < 4; ++i) {
        int x0 = coord(rng), x1 = coord(rng), y0 = coord(rng), y1 = coord(rng);
        Region piece({std::min(x0, x1), std::min(y0, y1), std::max(x0, x1), std::max(y0, y1)});
        // Pieces 0 and 2 add area; pieces 1 and 3 also cut holes where they overlap what is
        // already there.
        r = r.combined(piece, i % 2 ? RegionOp::Xor : RegionOp::Or);
    }
    return r;
}

bool apply(RegionOp op, bool a, bool b) {
    switch (op) {
    case RegionOp::And:
        return a && b;
    case RegionOp::Or:
        return a || b;
    case RegionOp::Xor:
        return a != b;
    case RegionOp::Diff:
        return a && !b;
    }
    return false;
}

TEST(RasterRegion, CombinationsMatchThePixelModel) {
    std::mt19937 rng(3);
    for (int round = 0; round < 50; ++round) {
        Region a = random_region(rng), b = random_region(rng);
        Mask ma = mask_of(a), mb = mask_of(b);
        for (RegionOp op : {RegionOp::And, RegionOp::Or, RegionOp::Xor, RegionOp::Diff}) {
            Region c = a.combined(b, op);
            Mask mc = mask_of(c);
            for (size_t i = 0; i < mc.size(); ++i)
                ASSERT_EQ(mc[i], apply(op, ma[i], mb[i]))
                    << "round " << round << " op " << int(op) << " pixel " << i;
            // The mask came from rects(), so this makes contains() agree with the rectangle list
            // of the same region.
            for (int y = 0; y < kSize; ++y)
                for (int x = 0; x < kSize; ++x)
                    ASSERT_EQ(c.contains(x, y), bool(mc[size_t(y * kSize + x)]));
        }
    }
}

TEST(RasterRegion, RectanglesNeverOverlapAndEqualRowsMerge) {
    Region a({0, 0, 10, 10});
    Region u = a.combined(Region({10, 0, 20, 10}), RegionOp::Or);
    ASSERT_EQ(u.rects().size(), 1u);
    EXPECT_EQ(u.rects()[0], (IntRect{0, 0, 20, 10}));
    Region l = a.combined(Region({5, 5, 15, 15}), RegionOp::Or);
    auto rects = l.rects();
    // The L shape splits into rows 0-4 over [0,10), rows 5-9 over [0,15) and rows 10-14 over
    // [5,15): 50 + 75 + 50 = 175. Overlapping rectangles would raise the sum.
    EXPECT_EQ(rects.size(), 3u);
    int area = 0;
    for (const auto &r : rects)
        area += r.width() * r.height();
    EXPECT_EQ(area, 100 + 100 - 25);
    EXPECT_EQ(l.bounds(), (IntRect{0, 0, 15, 15}));
}

TEST(RasterRegion, EmptyResultsAndEmptyRectangles) {
    Region a({0, 0, 10, 10});
    EXPECT_TRUE(a.combined(a, RegionOp::Diff).empty());
    EXPECT_TRUE(a.combined(Region({20, 20, 30, 30}), RegionOp::And).empty());
    EXPECT_TRUE(Region({5, 5, 5, 9}).empty());
    EXPECT_EQ(Region().bounds(), IntRect{});
    EXPECT_TRUE(a.combined(a, RegionOp::Xor).empty());
}

TEST(RasterRegion, OffsetMovesEveryBand) {
    Region r = Region({0, 0, 4, 4}).combined(Region({2, 2, 6, 6}), RegionOp::Or);
    Region moved = r;
    moved.offset(10, -3);
    // Pixel (10, 2) was (0, 5) before the move, where only [2,6) is filled; (15, 2) was (5, 5).
    EXPECT_EQ(moved.bounds(), (IntRect{10, -3, 16, 3}));
    EXPECT_TRUE(moved.contains(15, 2));
    EXPECT_FALSE(moved.contains(10, 2));
}

TEST(RasterRegion, RunsOfOneRowBuildARegion) {
    // The runs are unsorted and two overlap: on row 1, [5,9) and [7,10) join into [5,10).
    std::vector<IntRect> runs{
        {3, 2, 8, 3}, {0, 1, 2, 2}, {5, 1, 9, 2}, {3, 3, 8, 4}, {7, 1, 10, 2}};
    Region r = Region::from_runs(runs);
    EXPECT_TRUE(r.contains(9, 1));
    EXPECT_FALSE(r.contains(2, 1));
    EXPECT_TRUE(r.contains(3, 3));
    // Rows 2 and 3 hold the same run and become one band.
    EXPECT_EQ(r.bands().size(), 2u);
    EXPECT_EQ(r.bands()[1], (Region::Band{2, 4, {{3, 8}}}));
}

TEST(RasterRegion, RowWalkCutsIntervalsToTheAskedRange) {
    Region r = Region({0, 0, 4, 1}).combined(Region({6, 0, 10, 1}), RegionOp::Or);
    std::vector<std::pair<int, int>> seen;
    r.for_each_in_row(0, 2, 8, [&](int l, int rr) { seen.push_back({l, rr}); });
    EXPECT_EQ(seen, (std::vector<std::pair<int, int>>{{2, 4}, {6, 8}}));
    seen.clear();
    r.for_each_in_row(1, 0, 10, [&](int l, int rr) { seen.push_back({l, rr}); });
    EXPECT_TRUE(seen.empty());
    // [3,5) shares column 3 with the first interval, while [4,6) exactly fills the gap and touches
    // neither.
    EXPECT_TRUE(r.overlaps({3, 0, 5, 1}));
    EXPECT_FALSE(r.overlaps({4, 0, 6, 1}));
}

} // namespace
