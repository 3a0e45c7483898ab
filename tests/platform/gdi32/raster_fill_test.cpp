// Outline fills through FreeType's rasteriser: polygons in both fill rules against FreeType's
// own render of the same outline and against pixel-centre sampling, the tie rule on pixel
// edges, clipping, curves, far coordinates and the rasteriser's limits.
#include <gtest/gtest.h>

#include <cmath>
#include <map>
#include <random>
#include <set>

#include "raster/fill.h"
#include "raster_reference.h"

namespace {

using namespace tvx::gdi::raster;
using namespace raster_test;

// Gathers the reported runs into a set of pixels. A run covers x0 up to but not including x1, and
// a pixel reported twice fails the test, since a raster operation such as exclusive or would undo
// itself there. A refused outline fails too, so the test of the limits calls fill_runs directly.
Pixels fill_pixels(const Outline &o, FillRule rule, IntRect clip = {0, 0, 64, 64}) {
    Pixels px;
    EXPECT_TRUE(fill_runs(o, rule, clip, [&](int y, int x0, int x1) {
        for (int x = x0; x < x1; ++x)
            EXPECT_TRUE(px.insert({x, y}).second) << "pixel reported twice";
    }));
    return px;
}

// All polygons go into one outline, so the fill rule counts their edges together and overlaps
// between figures matter.
Outline outline_of(const std::vector<std::vector<PointF>> &polys) {
    Outline o;
    for (const auto &poly : polys)
        o.add_polygon(poly.data(), int(poly.size()));
    return o;
}

// Gives 1 to 3 polygons of 3 to 7 points, which may cross themselves: round 4 makes 2 polygons of
// 7 points. Coordinates are rounded to eighths, which are exact both in binary and in 1/64 pixel
// units, so converting them adds no error of its own.
std::vector<std::vector<PointF>> random_polygons(std::mt19937 &rng, int round) {
    std::uniform_real_distribution<double> coord(2, 62);
    std::vector<std::vector<PointF>> polys(size_t(1 + round % 3));
    for (auto &poly : polys)
        for (int i = 0; i < 3 + round % 5; ++i)
            poly.push_back({std::round(coord(rng) * 8) / 8, std::round(coord(rng) * 8) / 8});
    return polys;
}

TEST(RasterFill, PolygonsAgreeWithCentreSamplingInBothFillRules) {
    std::mt19937 rng(11);
    int pixels = 0;
    for (int round = 0; round < 60; ++round) {
        auto polys = random_polygons(rng, round);
        for (FillRule rule : {FillRule::Alternate, FillRule::Winding}) {
            Pixels ours = fill_pixels(outline_of(polys), rule);
            // The original points go in along with both pixel sets; the test accepts no difference
            // that the helper counts as unexplained.
            EXPECT_EQ(unexplained(ours, centre_sampled(polys, rule, 64), polys), 0)
                << "round " << round << (rule == FillRule::Alternate ? " alternate" : " winding");
            pixels += int(ours.size());
        }
    }
    // Guards against an empty success, where neither the fill nor the reference yields many
    // pixels.
    EXPECT_GT(pixels, 20000);
}

// FreeType's monochrome rasteriser fills by the winding rule only.
TEST(RasterFill, WindingFillsMatchFreeTypesMonochromeRender) {
    std::mt19937 rng(5);
    for (int round = 0; round < 60; ++round) {
        auto polys = random_polygons(rng, round);
        // The polygons are made the same way as in the sampling test but from another seed, so the
        // two tests cover different shapes.
        Pixels ours = fill_pixels(outline_of(polys), FillRule::Winding);
        EXPECT_EQ(unexplained(ours, freetype_mono(polys, FillRule::Winding, 64), polys), 0)
            << "round " << round;
    }
}

TEST(RasterFill, OverlapOfTwoFiguresIsEmptyInAlternateAndFilledInWinding) {
    std::vector<std::vector<PointF>> polys{{{4, 4}, {20, 4}, {20, 20}, {4, 20}},
                                           {{12, 12}, {28, 12}, {28, 28}, {12, 28}}};
    Pixels alternate = fill_pixels(outline_of(polys), FillRule::Alternate);
    Pixels winding = fill_pixels(outline_of(polys), FillRule::Winding);
    EXPECT_EQ(alternate.count({15, 15}), 0u);
    EXPECT_EQ(winding.count({15, 15}), 1u);
    // Two squares of 256 pixels share 8 x 8 = 64. Winding counts the shared part once, 512 - 64 =
    // 448; alternate drops it from both, 512 - 128 = 384.
    EXPECT_EQ(winding.size(), 16u * 16 * 2 - 8 * 8);
    EXPECT_EQ(alternate.size(), 16u * 16 * 2 - 2 * 8 * 8);
}

TEST(RasterFill, PentagramCentreIsHoleOnlyInAlternate) {
    std::vector<PointF> star;
    for (int i = 0; i < 5; ++i) {
        // Steps of 144 degrees join every second corner of a regular pentagon, so the outline runs
        // round the centre twice.
        double a = -M_PI / 2 + i * 4 * M_PI / 5;
        star.push_back({32 + 28 * std::cos(a), 32 + 28 * std::sin(a)});
    }
    Outline o;
    o.add_polygon(star.data(), 5);
    // Pixel (32, 33) lies well within the inner pentagon, where the winding number is 2: even, so
    // a hole for alternate, and non-zero, so filled for winding.
    EXPECT_EQ(fill_pixels(o, FillRule::Alternate).count({32, 33}), 0u);
    EXPECT_EQ(fill_pixels(o, FillRule::Winding).count({32, 33}), 1u);
}

// Two opposite corners of a rectangle and the pixels it should fill, with right and bottom
// excluded.
struct RectCase {
    PointF a, b;
    IntRect pixels;
};

// Integer corners fill exactly the pixels inside; an edge through pixel centres takes the
// pixel on the left and top edges and leaves it on the right and bottom ones.
TEST(RasterFill, RectanglesTakeTheirLeftAndTopEdgesOnly) {
    // Pixel x is filled when its centre, x + 0.5, lies inside. From 2.25 to 10.75 takes centres
    // 2.5 to 10.5, so pixels 2 to 10; from 2.75 to 10.25 loses one at each end. The shifts by
    // exactly 0.5 put the edges on centres and test the tie rule.
    const RectCase cases[] = {
        {{2, 3}, {10, 7}, {2, 3, 10, 7}},       {{2.5, 3}, {10.5, 7}, {2, 3, 10, 7}},
        {{2, 3.5}, {10, 7.5}, {2, 3, 10, 7}},   {{2.25, 3}, {10.75, 7}, {2, 3, 11, 7}},
        {{2.75, 3}, {10.25, 7}, {3, 3, 10, 7}}, {{0, 0}, {1, 1}, {0, 0, 1, 1}},
    };
    for (const auto &c : cases) {
        std::vector<PointF> pts{c.a, {c.b.x, c.a.y}, c.b, {c.a.x, c.b.y}};
        Outline o;
        o.add_polygon(pts.data(), 4);
        Pixels expected;
        for (int y = c.pixels.top; y < c.pixels.bottom; ++y)
            for (int x = c.pixels.left; x < c.pixels.right; ++x)
                expected.insert({x, y});
        EXPECT_EQ(fill_pixels(o, FillRule::Alternate), expected) << c.a.x << "," << c.a.y;
    }
}

TEST(RasterFill, ReportsOnlyPixelsInsideTheClipBox) {
    std::vector<PointF> pts{{-10, -10}, {50, -10}, {50, 50}, {-10, 50}};
    Outline o;
    o.add_polygon(pts.data(), 4);
    // The polygon covers the whole box, so all 4 x 2 = 8 pixels are expected.
    Pixels px = fill_pixels(o, FillRule::Winding, {5, 6, 9, 8});
    EXPECT_EQ(px.size(), 8u);
    // The set is ordered by x, then y, so its first and last entries are the top left and bottom
    // right corners of the box.
    EXPECT_EQ(*px.begin(), std::make_pair(5, 6));
    EXPECT_EQ(*px.rbegin(), std::make_pair(8, 7));
}

TEST(RasterFill, FarCoordinatesAreCutWithoutChangingTheVisiblePixels) {
    // A thin wedge from far away: its visible part must stay where the exact edges put it.
    std::vector<std::vector<PointF>> polys{{{-3e6, 20}, {60, 10}, {60, 30}}};
    Pixels ours = fill_pixels(outline_of(polys), FillRule::Winding);
    EXPECT_EQ(unexplained(ours, centre_sampled(polys, FillRule::Winding, 64), polys), 0);
    // The visible part is almost 20 high across 60 columns, some 1200 pixels, so this bound only
    // rules out a wedge that was mostly lost.
    EXPECT_GT(ours.size(), 300u);
}

TEST(RasterFill, CubicPiecesFillLikeTheirFlattenedPolygon) {
    Outline curve;
    curve.move_to({4, 40});
    // The curve ends at (60, 40) and no line leads back, so the fill itself has to close the
    // figure, as it does for the polygon below.
    curve.cubic_to({4, 0}, {60, 0}, {60, 40});
    std::vector<std::vector<PointF>> flat(1);
    flat[0].push_back({4, 40});
    // With 400 chords the polygon stays far closer to the curve than one pixel.
    for (int i = 1; i <= 400; ++i) {
        double t = i / 400.0, u = 1 - t;
        // This is the cubic Bezier formula. In y the two middle terms vanish because both control
        // points have y = 0.
        flat[0].push_back({u * u * u * 4 + 3 * u * u * t * 4 + 3 * u * t * t * 60 + t * t * t * 60,
                           u * u * u * 40 + t * t * t * 40});
    }
    Pixels ours = fill_pixels(curve, FillRule::Winding);
    EXPECT_EQ(unexplained(ours, centre_sampled(flat, FillRule::Winding, 64), flat), 0);
    EXPECT_GT(ours.size(), 1000u);
}

TEST(RasterFill, CoverageFillReportsPartialPixels) {
    std::vector<PointF> pts{{2, 2}, {6.5, 2}, {6.5, 4}, {2, 4}};
    Outline o;
    o.add_polygon(pts.data(), 4);
    std::map<int, int> coverage; // x -> coverage in row 2
    EXPECT_TRUE(
        fill_coverage(o, FillRule::Winding, {0, 0, 16, 16}, [&](int y, int x, int n, int c) {
            // Runs from the other rows are skipped, as the map is keyed by x alone.
            if (y == 2)
                for (int i = 0; i < n; ++i)
                    coverage[x + i] = c;
        }));
    EXPECT_EQ(coverage[2], 255);
    EXPECT_EQ(coverage[5], 255);
    // The right edge at 6.5 cuts this pixel in half, which is about 128 of 255; the tolerance
    // allows for rounding either way.
    EXPECT_NEAR(coverage[6], 128, 1);
    // Pixels the shape does not touch must not be reported, not even with coverage 0. Using
    // count() avoids the entry that indexing would create.
    EXPECT_EQ(coverage.count(7), 0u);
}

TEST(RasterFill, RefusesOutlinesBeyondTheRasterisersLimits) {
    std::vector<PointF> pts;
    // 40000 points are more than a signed 16-bit count can hold, although each coordinate is small
    // and inside the clip box.
    for (int i = 0; i < 40000; ++i)
        pts.push_back({double(i % 64), double((i * 7) % 64)});
    Outline o;
    o.add_polygon(pts.data(), int(pts.size()));
    // The refusal has to come before any run is reported, so a caller never ends up with half a
    // shape drawn.
    bool called = false;
    EXPECT_FALSE(
        fill_runs(o, FillRule::Winding, {0, 0, 64, 64}, [&](int, int, int) { called = true; }));
    EXPECT_FALSE(called);
}

TEST(RasterFill, FiguresOfFewerThanThreePointsDrawNothing) {
    Outline o;
    // The first figure has a single point and the second has two, so neither encloses an area.
    // fill_pixels also expects success here: such figures are empty, not an error.
    o.move_to({3, 3});
    o.move_to({5, 5});
    o.line_to({9, 9});
    EXPECT_TRUE(fill_pixels(o, FillRule::Winding).empty());
}

} // namespace
