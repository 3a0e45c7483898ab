// Lines: cosmetic lines leave out their end point and step one pixel per major step; wide pens
// cover the stroke's area through FreeType's stroker.
#include <gtest/gtest.h>

#include <cmath>
#include <set>

#include "raster/line.h"

namespace {

using namespace tvx::gdi::raster;

// Expands the runs of `cosmetic_line` into single pixels in the order they are reported. A run
// covers x0 up to but not including x1, so an empty run adds nothing.
std::vector<IntPoint> line_pixels(IntPoint a, IntPoint b) {
    std::vector<IntPoint> out;
    cosmetic_line(a, b, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            out.push_back({x, y});
    });
    return out;
}

struct LineCase {
    IntPoint a, b;
};

TEST(RasterLine, CosmeticLinesStepOncePerMajorStepAndLeaveTheEndOut) {
    // The cases cover both directions of horizontal and vertical lines, exact diagonals, shallow
    // and steep slopes, negative coordinates and a line of one pixel.
    const LineCase cases[] = {
        {{0, 0}, {10, 0}}, {{10, 0}, {0, 0}},  {{0, 0}, {0, 7}},  {{3, 9}, {3, 1}},
        {{0, 0}, {6, 6}},  {{6, 0}, {0, 6}},   {{0, 0}, {10, 3}}, {{0, 0}, {3, 10}},
        {{5, 5}, {-4, 1}}, {{-2, 7}, {8, -1}}, {{1, 1}, {2, 1}},
    };
    for (const auto &c : cases) {
        auto px = line_pixels(c.a, c.b);
        int major = std::max(std::abs(c.b.x - c.a.x), std::abs(c.b.y - c.a.y));
        // A mismatch ends the test here, as the later checks say little about a line of the wrong
        // length.
        ASSERT_EQ(int(px.size()), major)
            << c.a.x << "," << c.a.y << " to " << c.b.x << "," << c.b.y;
        std::set<std::pair<int, int>> unique;
        bool hasStart = false, hasEnd = false;
        for (auto p : px) {
            unique.insert({p.x, p.y});
            hasStart = hasStart || p == c.a;
            hasEnd = hasEnd || p == c.b;
            // Every pixel lies within half a pixel of the exact line across its major axis.
            double dx = c.b.x - c.a.x, dy = c.b.y - c.a.y;
            // The cross product divided by the longer side is the offset along the minor axis. For
            // (0,0) to (10,3), pixel (5,1) gives |5 * 3 - 1 * 10| / 10 = 0.5, the largest offset
            // allowed; the small tolerance keeps such ties from failing on rounding.
            double distance = std::fabs((p.x - c.a.x) * dy - (p.y - c.a.y) * dx) /
                              std::max(std::fabs(dx), std::fabs(dy));
            EXPECT_LE(distance, 0.5 + 1e-9);
        }
        // No pixel may be reported twice, since a second visit would undo the first under an
        // inverting pen code.
        EXPECT_EQ(unique.size(), px.size());
        EXPECT_TRUE(hasStart);
        EXPECT_FALSE(hasEnd);
    }
}

TEST(RasterLine, ZeroLengthLineDrawsNothing) {
    // The start is also the end point, which is left out, so not even one pixel remains.
    EXPECT_TRUE(line_pixels({4, 4}, {4, 4}).empty());
}

TEST(RasterLine, WidePenCoversItsStroke) {
    StrokeStyle style{5, LineCap::Flat, LineJoin::Miter};
    Outline o = stroke_polyline({{10, 10}, {30, 10}}, false, style);
    std::set<std::pair<int, int>> px;
    ASSERT_TRUE(fill_runs(o, FillRule::Winding, {0, 0, 64, 64}, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            px.insert({x, y});
    }));
    // Rows 7.5 to 12.5 and columns 10 to 30: the halved top row is taken, the bottom one not.
    EXPECT_EQ(px.size(), 20u * 5);
    // Pixels count by their centres: row 7 has its centre at 7.5, on the upper edge, and is in,
    // while row 12 at 12.5 lies on the lower edge and is out. Columns follow the same rule, so 29
    // is the last one.
    EXPECT_TRUE(px.count({10, 7}));
    EXPECT_TRUE(px.count({29, 11}));
    EXPECT_FALSE(px.count({29, 12}));
    EXPECT_FALSE(px.count({30, 10}));
    EXPECT_FALSE(px.count({9, 10}));
}

TEST(RasterLine, RoundCapsReachPastTheEndPoints) {
    StrokeStyle style{8, LineCap::Round, LineJoin::Round};
    Outline o = stroke_polyline({{20, 20}, {40, 20}}, false, style);
    std::set<std::pair<int, int>> px;
    fill_runs(o, FillRule::Winding, {0, 0, 64, 64}, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            px.insert({x, y});
    });
    EXPECT_TRUE(px.count({17, 20}));
    EXPECT_TRUE(px.count({42, 20}));
    // The cap is a half circle of radius 4 around (20,20). The centre of this pixel is 2.5 and 3.5
    // away, about 4.3 in all, so it stays empty, while a square cap would have filled it.
    EXPECT_FALSE(px.count({17, 16}));
    EXPECT_FALSE(px.count({45, 20}));
}

TEST(RasterLine, ClosedWidePathLeavesItsInsideOpen) {
    StrokeStyle style{2, LineCap::Flat, LineJoin::Miter};
    // The `true` closes the path from the last point to the first, so the start isn't listed
    // again.
    Outline o = stroke_polyline({{10, 10}, {30, 10}, {30, 30}, {10, 30}}, true, style);
    std::set<std::pair<int, int>> px;
    fill_runs(o, FillRule::Winding, {0, 0, 64, 64}, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            px.insert({x, y});
    });
    EXPECT_TRUE(px.count({20, 9}));
    EXPECT_TRUE(px.count({20, 10}));
    // Under the winding rule the inside stays open only if the inner contour runs against the
    // outer one and brings the count back to 0.
    EXPECT_FALSE(px.count({20, 20}));
    // The mitred corner reaches (9,9), one unit out on both axes.
    EXPECT_TRUE(px.count({9, 9}));
}

} // namespace
