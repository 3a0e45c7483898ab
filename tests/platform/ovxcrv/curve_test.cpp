// The curve library: node and segment hit tests, control-node lookup and the freehand recorder.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "ovxcrv/cubic.h"
#include "ovxcrv/ovxcrv.h"

namespace {

// Paths are built by a chained builder that keeps points and node types in two parallel vectors,
// the form in which the library takes them. The hit tests then probe such a path with small
// rectangles and expect a node index, or -1 for a miss; a segment is named by the node that ends
// it. The recorder tests are independent of paths: they fill a fixed-capacity recorder and follow
// which points it accepts, with a unique_ptr destroying it through the library's own function.
struct Path {
    std::vector<POINT> points;
    std::vector<NODETYPE> types;

    Path &add(LONG x, LONG y, NODETYPE type) {
        points.push_back(POINT{x, y});
        types.push_back(type);
        return *this;
    }
    Path &move(LONG x, LONG y) { return add(x, y, RIP_NODE_MOVE); }
    Path &line(LONG x, LONG y) { return add(x, y, RIP_NODE_LINE); }
    // A cubic takes three entries: two control points and then the end node. Its start is whatever
    // node came before, so a curve cannot open a path. Started from node 1, the controls are 2 and
    // 3 and the end is 4.
    Path &curve(POINT c1, POINT c2, LONG x, LONG y) {
        add(c1.x, c1.y, RIP_NODE_CONTROL).add(c2.x, c2.y, RIP_NODE_CONTROL);
        return add(x, y, RIP_NODE_CURVE);
    }
    // Sets a flag on the last node and adds no point, so the closing segment has no node of its
    // own and is reported under the last one. The path must already have a node.
    Path &close() {
        types.back() |= RIP_NODE_CLOSED;
        return *this;
    }
    int count() const { return int(points.size()); }
};

// For example, around(104, 0, 3) covers x from 101 to 107 and y from -3 to 3, with top holding the
// larger y.
RECT around(LONG x, LONG y, LONG half) {
    return RECT{x - half, y + half, x + half, y - half}; // bottom-up, as the tools pass it
}

// 0 (0,0) move, 1 (100,0) line, 2-3 controls, 4 (100,100) curve bulging right, 5 (0,100) line,
// closed back to 0.
Path square_with_curve() {
    Path p;
    p.move(0, 0).line(100, 0).curve({200, 0}, {200, 100}, 100, 100).line(0, 100).close();
    return p;
}

// Edges count as inside: centred on x = 103 the rectangle starts at 100 and touches node 1, while
// centred on 104 it starts at 101 and misses. The rectangle at (200,0) does contain point 2, but
// that is a control point and so gives -1.
TEST(CurveNodeHit, FindsTheFirstNodeInTheRectangleButNeverAControlPoint) {
    Path p = square_with_curve();
    struct Case {
        const char *name;
        RECT rect;
        int expected;
    } cases[] = {
        {"on the move", around(1, -2, 3), 0},    {"edge included", around(103, 0, 3), 1},
        {"just outside", around(104, 0, 3), -1}, {"a control point alone", around(200, 0, 3), -1},
        {"curve end", around(100, 98, 3), 4},    {"edges in either order", RECT{-5, -5, 5, 5}, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CRV_NodeHit(&c.rect, p.points.data(), p.types.data(), p.count()), c.expected)
            << c.name;
    EXPECT_EQ(CRV_NodeHit(nullptr, p.points.data(), p.types.data(), p.count()), -1);
}

TEST(CurvePathHit, HitsLinesCubicsAndTheClosingSegmentByTheirEndNode) {
    Path p = square_with_curve();
    // The cubic's midpoint is at x = 0.125*100 + 0.375*200 + 0.375*200 + 0.125*100 = 175.
    struct Case {
        const char *name;
        POINT at;
        int expected;
        // Position along the segment, from 0 at its start to 1 at its end. The line back runs from
        // (100,100) to (0,100), so x = 30 is 0.7 of the way; the closing segment runs from (0,100)
        // to (0,0), so y = 40 is 0.6.
        double t;
    } cases[] = {
        {"middle of the first line", {50, 1}, 1, 0.5},
        {"far bulge of the cubic", {175, 50}, 4, 0.5},
        {"inside the cubic's hull but off the curve", {130, 50}, -1, 0},
        {"the line back along the top", {30, 100}, 5, 0.7},
        {"the closing segment", {0, 40}, 5, 0.6},
        {"the middle of the square", {50, 50}, -1, 0},
    };
    for (const Case &c : cases) {
        RECT r = around(c.at.x, c.at.y, 3);
        // A value outside 0 to 1, so a hit that leaves t unwritten fails the comparison below. On
        // a miss t is not examined.
        double t = -1;
        int hit = CRV_PathHit(&r, c.at, &t, p.points.data(), p.types.data(), p.count());
        EXPECT_EQ(hit, c.expected) << c.name;
        if (c.expected >= 0) {
            EXPECT_NEAR(t, c.t, 0.02) << c.name;
        }
    }
}

// The nodes are 0 and 1 for the first line, 2 and 3 for the second. The point (0,25) lies midway
// between the two starting points, where nothing is drawn. The second line is found under node 3,
// its end. Both calls pass null for t, which is allowed when the position is not wanted.
TEST(CurvePathHit, AnOpenSubPathHasNoClosingSegmentAndEachMoveStartsAfresh) {
    Path p;
    p.move(0, 0).line(100, 0).move(0, 50).line(100, 50);
    RECT between = around(0, 25, 3);
    EXPECT_EQ(
        CRV_PathHit(&between, POINT{0, 25}, nullptr, p.points.data(), p.types.data(), p.count()),
        -1);
    RECT second = around(50, 50, 2);
    EXPECT_EQ(
        CRV_PathHit(&second, POINT{50, 50}, nullptr, p.points.data(), p.types.data(), p.count()),
        3);
}

TEST(CurvePathHit, UsesTheSameFlatteningAsTheSharedCubicFormula) {
    Path p;
    p.move(0, 0).curve({0, 300}, {300, 300}, 300, 0);
    // At t = 0.5 the weights are 1/8, 3/8, 3/8 and 1/8, so x = 112.5 + 37.5 = 150 and y = 112.5 +
    // 112.5 = 225. With a rectangle reaching just 1 unit each way, a coarse flattening of the
    // curve would miss this point.
    auto mid = tvx::crv::cubic_point({0, 0}, {0, 300}, {300, 300}, {300, 0}, 0.5);
    POINT at{LONG(mid.x), LONG(mid.y)};
    RECT r = around(at.x, at.y, 1);
    EXPECT_EQ(CRV_PathHit(&r, at, nullptr, p.points.data(), p.types.data(), p.count()), 3);
}

// The answer is the index of the first control of the pair. Node 4 ends the cubic and node 1
// starts it, so both give 2. Nodes 0 and 5 touch only straight segments, and -1 and 6 lie outside
// the six nodes; all of these give -1.
TEST(CurveControls, NNControlFindsTheControlsEndingAtOrLeavingANode) {
    Path p = square_with_curve();
    struct Case {
        int index, expected;
    } cases[] = {{4, 2}, {1, 2}, {0, -1}, {5, -1}, {-1, -1}, {6, -1}};
    for (const Case &c : cases)
        EXPECT_EQ(NNControl(p.types.data(), c.index, p.count()), c.expected) << c.index;
}

using Recorder = std::unique_ptr<CRV_FREEHANDINFO, decltype(&CRV_FreehandInfoDestruct)>;

TEST(FreehandRecorder, RefusesARepeatOfTheLastPointAcceptedAndPointsPastItsCapacity) {
    Recorder r(CRV_FreehandInfoConstruct(3, 0), &CRV_FreehandInfoDestruct);
    ASSERT_NE(r, nullptr);
    POINT last{};
    // An empty recorder has no last point and answers 0.
    EXPECT_EQ(CRV_FreehandInfoGetLastPoint(r.get(), &last), 0);
    EXPECT_EQ(CRV_FreehandInfoAppendPoint(r.get(), 5, 5), 1);
    EXPECT_EQ(CRV_FreehandInfoAppendPoint(r.get(), 5, 5), 0);
    // Both ways of appending share the repeat check: the point was stored by the plain call and is
    // refused by the other one.
    EXPECT_EQ(CRV_FreehandInfoAppendPointForLine(r.get(), 5, 5), 0);
    EXPECT_EQ(CRV_FreehandInfoAppendPointForLine(r.get(), 9, 5), 1);
    EXPECT_EQ(CRV_FreehandInfoAppendPoint(r.get(), 5, 5), 1); // only the last one counts
    EXPECT_EQ(CRV_FreehandInfoAppendPoint(r.get(), 1, 1), 0); // full
    EXPECT_EQ(CRV_FreehandInfoGetCount(r.get()), 3);
    int forLine = -1;
    POINT p{};
    // Index 1 is the second accepted point, (9,5); the refused repeats took no place. It went in
    // through AppendPointForLine, which is what the flag reports.
    ASSERT_EQ(CRV_FreehandInfoGetPoint(r.get(), 1, &p, &forLine), 1);
    EXPECT_EQ(p.x, 9);
    EXPECT_EQ(forLine, 1);
    // With three points stored, the valid indices are 0 to 2.
    EXPECT_EQ(CRV_FreehandInfoGetPoint(r.get(), 3, &p, &forLine), 0);
    // Replaces the newest point instead of adding one, so it succeeds although the recorder is
    // full.
    ASSERT_EQ(CRV_FreehandInfoSetLastPoint(r.get(), 7, 8), 1);
    ASSERT_EQ(CRV_FreehandInfoGetLastPoint(r.get(), &last), 1);
    EXPECT_EQ(last.x, 7);
    EXPECT_EQ(last.y, 8);
}

// A capacity of 0 yields no recorder, and the calls given a null recorder answer 0. Destroying
// null has to be harmless too; that line has no result to check and passes by returning.
TEST(FreehandRecorder, BadArgumentsAreRefusedWithoutACrash) {
    EXPECT_EQ(CRV_FreehandInfoConstruct(0, 0), nullptr);
    EXPECT_EQ(CRV_FreehandInfoAppendPoint(nullptr, 1, 1), 0);
    EXPECT_EQ(CRV_FreehandInfoGetCount(nullptr), 0);
    EXPECT_EQ(CRV_FreehandInfoSetLastPoint(nullptr, 1, 1), 0);
    CRV_FreehandInfoDestruct(nullptr);
}

} // namespace
