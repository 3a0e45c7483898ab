// Flattening of cubic Bezier segments: ends, budget, and distance from the true curve.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <vector>

#include "tvxutl/matrix.h"

namespace {

// Checks the routine that turns a cubic curve into line points within a tolerance and a point
// budget. The flatten helper calls it and keeps just the points it reports. Those points leave out
// the curve's start, so a test that needs the whole line puts p[0] in front. expect_well_formed
// holds the rules shared by the curved cases, and the tolerance test measures samples of the exact
// curve against the resulting line.
struct Curve {
    POINT p[4];
};

// Weights the four control values by powers of t and 1 - t, giving a at t = 0 and d at t = 1. At t
// = 0.5 the result is (a + 3b + 3c + d) / 8.
double bezier_coord(double a, double b, double c, double d, double t) {
    double u = 1 - t;
    return u * u * u * a + 3 * u * u * t * b + 3 * u * t * t * c + t * t * t * d;
}

// Takes the smallest distance to a segment. A line of fewer than two points has no segment and
// gives 1e300, which fails the tolerance check.
double distance_to_polyline(double x, double y, const std::vector<POINT> &line) {
    double best = 1e300;
    for (size_t i = 0; i + 1 < line.size(); ++i) {
        double ax = line[i].x, ay = line[i].y, bx = line[i + 1].x, by = line[i + 1].y;
        double dx = bx - ax, dy = by - ay, l2 = dx * dx + dy * dy;
        // Projects the point on the segment and clamps to its ends, so the nearest spot is never
        // on the extension of the line. A segment of zero length would divide by zero, so its
        // start is used.
        double t = l2 > 0 ? std::clamp(((x - ax) * dx + (y - ay) * dy) / l2, 0.0, 1.0) : 0.0;
        best = std::min(best, std::hypot(x - ax - t * dx, y - ay - t * dy));
    }
    return best;
}

std::vector<POINT> flatten(const Curve &c, int maxPoints, LONG tolerance) {
    // The four spare points give a small overrun room inside the vector, where it shows up as a
    // count above the budget.
    std::vector<POINT> out(size_t(maxPoints) + 4, POINT{-99999, -99999});
    int n = UTLAdaptiveBezToLinesEx(c.p, out.data(), maxPoints, tolerance);
    out.resize(size_t(n));
    return out;
}

void expect_well_formed(const Curve &c, const std::vector<POINT> &points, int maxPoints) {
    ASSERT_FALSE(points.empty());
    EXPECT_LE(int(points.size()), maxPoints);
    EXPECT_EQ(points.back().x, c.p[3].x);
    EXPECT_EQ(points.back().y, c.p[3].y);
    for (size_t i = 1; i < points.size(); ++i)
        EXPECT_FALSE(points[i].x == points[i - 1].x && points[i].y == points[i - 1].y) << i;
}

TEST(Bezier, StaysWithinTheToleranceOfTheCurve) {
    const Curve curves[] = {
        {{{0, 0}, {0, 5523}, {4477, 10000}, {10000, 10000}}},  // a quarter circle of radius 10000
        {{{0, 0}, {3000, 4000}, {-3000, 4000}, {0, 0}}},       // a loop back to the start
        {{{-500, 200}, {900, -800}, {100, 1500}, {700, 300}}}, // an S
    };
    for (const auto &c : curves) {
        auto points = flatten(c, 255, 1);
        expect_well_formed(c, points, 255);
        std::vector<POINT> line{c.p[0]};
        line.insert(line.end(), points.begin(), points.end());
        // Samples both ends and 999 values between. The 0.75 allowed on top of the tolerance
        // covers rounding to whole units, which moves a point by at most half a unit's diagonal,
        // about 0.707.
        for (int i = 0; i <= 1000; ++i) {
            double t = i / 1000.0;
            double x = bezier_coord(c.p[0].x, c.p[1].x, c.p[2].x, c.p[3].x, t);
            double y = bezier_coord(c.p[0].y, c.p[1].y, c.p[2].y, c.p[3].y, t);
            // The tolerance plus the rounding of the points to whole units.
            ASSERT_LE(distance_to_polyline(x, y, line), 1.0 + 0.75) << "t=" << t;
        }
    }
}

TEST(Bezier, AStraightCurveIsOneLine) {
    Curve c{{{0, 0}, {10, 10}, {20, 20}, {30, 30}}};
    auto points = flatten(c, 255, 1);
    // One point means one line, because the start is not returned.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 30);
}

TEST(Bezier, HonoursThePointBudget) {
    // At this size a tolerance of 1 needs roughly 176 chords for the quarter circle, so each
    // budget below really limits the result.
    Curve c{{{0, 0}, {0, 55230}, {44770, 100000}, {100000, 100000}}};
    for (int budget : {1, 2, 3, 4, 7, 16}) {
        auto points = flatten(c, budget, 1);
        SCOPED_TRACE(budget);
        expect_well_formed(c, points, budget);
    }
    // A looser tolerance needs fewer points.
    EXPECT_LT(flatten(c, 255, 200).size(), flatten(c, 255, 1).size());
}

TEST(Bezier, DegenerateCurveGivesItsEndPoint) {
    Curve c{{{7, 7}, {7, 7}, {7, 7}, {7, 7}}};
    auto points = flatten(c, 10, 1);
    // Dropping repeated points must not leave the result empty: the end point is still given once.
    ASSERT_EQ(points.size(), 1u);
    EXPECT_EQ(points[0].x, 7);
}

TEST(Bezier, RefusesMissingArguments) {
    Curve c{{{0, 0}, {1, 1}, {2, 2}, {3, 3}}};
    POINT out[4];
    EXPECT_EQ(UTLAdaptiveBezToLinesEx(nullptr, out, 4, 1), 0);
    EXPECT_EQ(UTLAdaptiveBezToLinesEx(c.p, nullptr, 4, 1), 0);
    EXPECT_EQ(UTLAdaptiveBezToLinesEx(c.p, out, 0, 1), 0);
}

} // namespace
