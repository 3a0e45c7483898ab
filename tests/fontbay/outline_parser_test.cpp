// The native outline parser and the node-marking pass as pure functions on hand-built buffers:
// splines to cubics, closing lines, malformed records, limits, precision and smooth joins.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <numbers>
#include <random>
#include <vector>

#include "fontbay/outline_nodes.h"
#include "fontbay/tt_polygons.h"
#include "fontbay/type1_outline.h"
#include "win32/gdi32.h"

namespace fontbay {
namespace {

// Builds native outline records: polygons of line and spline records, values in 16.16.
class NativeOutline {
public:
    NativeOutline &polygon(int64_t x, int64_t y) {
        start_ = bytes_.size();
        put32(0); // cb, patched as records follow
        put32(TT_POLYGON_TYPE);
        put32(int32_t(x));
        put32(int32_t(y));
        patch();
        return *this;
    }
    NativeOutline &record(WORD type, std::vector<std::pair<int64_t, int64_t>> points) {
        put16(type);
        put16(WORD(points.size()));
        for (auto [x, y] : points) {
            put32(int32_t(x));
            put32(int32_t(y));
        }
        patch();
        return *this;
    }
    std::vector<uint8_t> &bytes() { return bytes_; }
    std::optional<FMCurveNodes> parse(bool fine = false) const {
        return ParseTTPolygons(bytes_.data(), bytes_.size(), fine);
    }

private:
    void put16(WORD v) { bytes_.insert(bytes_.end(), {uint8_t(v), uint8_t(v >> 8)}); }
    void put32(int32_t v) {
        uint32_t u = uint32_t(v);
        bytes_.insert(bytes_.end(),
                      {uint8_t(u), uint8_t(u >> 8), uint8_t(u >> 16), uint8_t(u >> 24)});
    }
    void patch() {
        DWORD cb = DWORD(bytes_.size() - start_);
        std::memcpy(&bytes_[start_], &cb, 4);
    }
    std::vector<uint8_t> bytes_;
    size_t start_ = 0;
};

constexpr int64_t kUnit = 0x10000;

std::vector<std::pair<int64_t, int64_t>> units(std::vector<std::pair<int, int>> points) {
    std::vector<std::pair<int64_t, int64_t>> fixed;
    for (auto [x, y] : points)
        fixed.push_back({x * kUnit, y * kUnit});
    return fixed;
}

std::vector<std::pair<LONG, LONG>> points_of(const FMCurveNodes &nodes) {
    std::vector<std::pair<LONG, LONG>> out;
    for (const POINT &p : nodes.points)
        out.push_back({p.x, p.y});
    return out;
}

using Points = std::vector<std::pair<LONG, LONG>>;
using Types = std::vector<BYTE>;

TEST(OutlineParser, AThreePointSplineGivesTwoCubicsThroughTheMidpoint) {
    NativeOutline outline;
    outline.polygon(0, 0).record(TT_PRIM_QSPLINE, units({{100, 0}, {200, 100}, {200, 200}}));
    auto nodes = outline.parse();
    ASSERT_TRUE(nodes);
    // Controls two thirds of the way to each quadratic control; the first segment ends at the
    // midpoint (150, 50) of the two off-curve points; the line back to the start closes it.
    EXPECT_EQ(
        points_of(*nodes),
        (Points{{0, 0}, {67, 0}, {117, 17}, {150, 50}, {183, 83}, {200, 133}, {200, 200}, {0, 0}}));
    EXPECT_EQ(nodes->types, (Types{0x08, 0xC0, 0xC0, 0x94, 0xC0, 0xC0, 0x84, 0x48}));
}

TEST(OutlineParser, AClosingLineOnlyWhenTheContourEndsAwayFromItsStart) {
    NativeOutline open, closed;
    open.polygon(0, 0).record(TT_PRIM_LINE, units({{0, 10}, {10, 10}}));
    closed.polygon(0, 0).record(TT_PRIM_LINE, units({{0, 10}, {10, 10}, {0, 0}}));
    auto a = open.parse(), b = closed.parse();
    ASSERT_TRUE(a && b);
    EXPECT_EQ(points_of(*a), (Points{{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    EXPECT_EQ(a->types, (Types{0x08, 0x44, 0x44, 0x48}));
    EXPECT_EQ(points_of(*b), (Points{{0, 0}, {0, 10}, {10, 10}, {0, 0}}));
    EXPECT_EQ(b->types, (Types{0x08, 0x44, 0x44, 0x4C})); // the last line, marked as the end
}

TEST(OutlineParser, MalformedBuffersFailTheGlyph) {
    NativeOutline good;
    good.polygon(0, 0).record(TT_PRIM_LINE, units({{0, 10}, {10, 10}}));
    std::vector<uint8_t> base = good.bytes();
    auto patched = [&](size_t at, DWORD value) {
        std::vector<uint8_t> v = base;
        std::memcpy(&v[at], &value, 4);
        return v;
    };
    NativeOutline onePoint;
    onePoint.polygon(0, 0).record(TT_PRIM_QSPLINE, units({{5, 5}}));
    struct Case {
        const char *what;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"a one-point spline", onePoint.bytes()},
        {"a polygon longer than the buffer", patched(0, DWORD(base.size() + 8))},
        {"a polygon shorter than its header", patched(0, 12)},
        {"a record with more points than its polygon", patched(16, 0x00090001)},
        {"a record header cut by its polygon", patched(0, 18)},
        {"bytes left over that hold no polygon",
         [&] {
             auto v = base;
             v.insert(v.end(), {1, 2, 3});
             return v;
         }()},
    };
    for (const auto &c : cases)
        EXPECT_FALSE(ParseTTPolygons(c.bytes.data(), c.bytes.size(), false)) << c.what;
    EXPECT_FALSE(ParseTTPolygons(nullptr, 16, false));
    auto empty = ParseTTPolygons(nullptr, 0, false);
    ASSERT_TRUE(empty);
    EXPECT_TRUE(empty->empty());
}

TEST(OutlineParser, OtherRecordTypesAreSkipped) {
    NativeOutline outline;
    outline.polygon(0, 0)
        .record(TT_PRIM_CSPLINE, units({{1, 1}, {2, 2}, {3, 3}}))
        .record(TT_PRIM_LINE, units({{0, 10}}));
    auto nodes = outline.parse();
    ASSERT_TRUE(nodes);
    EXPECT_EQ(points_of(*nodes), (Points{{0, 0}, {0, 10}, {0, 0}}));
}

TEST(OutlineParser, MoreNodesThanACountCanHoldFail) {
    std::vector<std::pair<int, int>> many;
    for (int i = 0; i < 65533; ++i)
        many.push_back({i % 100, i / 100 + 1});
    NativeOutline fits, overflows;
    fits.polygon(0, 0).record(TT_PRIM_LINE, units(many)); // 65533 + move + closing line
    auto nodes = fits.parse();
    ASSERT_TRUE(nodes);
    EXPECT_EQ(nodes->size(), 65535u);
    many.push_back({7, 7});
    overflows.polygon(0, 0).record(TT_PRIM_LINE, units(many));
    EXPECT_FALSE(overflows.parse());
}

TEST(OutlineParser, ArithmeticFarOutsideTheEmKeepsItsValue) {
    // 2 (Q - A) is 128000 units here: far beyond 32 bits in 16.16.
    NativeOutline outline;
    outline.polygon(-32000 * kUnit, 0)
        .record(TT_PRIM_QSPLINE, {{32000 * kUnit, 0}, {32000 * kUnit, 100 * kUnit}});
    auto nodes = outline.parse();
    ASSERT_TRUE(nodes);
    EXPECT_EQ(nodes->points[1].x, 10667); // -32000 + 2/3 of 64000
    EXPECT_EQ(nodes->points[2].x, 32000);
    EXPECT_EQ(nodes->points[2].y, 33); // 100 - 2/3 of 100
}

TEST(OutlineParser, RoundingAndFinePrecision) {
    struct Row {
        int64_t fixed;
        int32_t units, sixteenths;
    } rows[] = {
        {0x18000, 2, 24},    // 1.5 rounds up
        {0x17FFF, 1, 23},    // just below 1.5
        {-0x18000, -1, -24}, // -1.5 rounds up too
        {-0x18001, -2, -25}, {100 * kUnit, 100, 1600},
    };
    for (const auto &r : rows) {
        NativeOutline outline;
        outline.polygon(r.fixed, 0).record(TT_PRIM_LINE, {{r.fixed, kUnit}});
        auto coarse = outline.parse(false), fine = outline.parse(true);
        ASSERT_TRUE(coarse && fine);
        EXPECT_EQ(coarse->points[0].x, r.units) << r.fixed;
        EXPECT_EQ(fine->points[0].x, r.sixteenths) << r.fixed;
    }
}

TEST(OutlineParser, TypeManagerValuesRoundHalfAwayFromZero) {
    FMType1OutlineCollector collector(false);
    ASSERT_TRUE(collector.move_to(0x18000, -0x18000));
    ASSERT_TRUE(collector.line_to(0x17FFF, -0x17FFF));
    ASSERT_TRUE(collector.curve_to(0, 0, kUnit, 0, 2 * kUnit, kUnit));
    ASSERT_TRUE(collector.close_path());
    auto nodes = collector.finish();
    ASSERT_TRUE(nodes);
    EXPECT_EQ(points_of(*nodes), (Points{{2, -2}, {1, -1}, {0, 0}, {1, 0}, {2, 1}, {2, -2}}));
    EXPECT_EQ(nodes->types[0], 0x0C);
    EXPECT_EQ(nodes->types[1], 0x54); // runs straight on into the curve: smooth
    EXPECT_EQ(nodes->types[5], 0x4C);
}

// One line node C after a move P, followed by a control point at `degrees` from C's direction.
struct Bend {
    double degrees;
    bool zeroLength; // the line into C has no length
    bool smooth;
};

class NodeMarking : public ::testing::TestWithParam<Bend> {};

TEST_P(NodeMarking, JoinsTurningByLessThanFifteenDegreesAreSmooth) {
    const Bend &b = GetParam();
    double a = b.degrees * std::numbers::pi / 180;
    POINT c = b.zeroLength ? POINT{0, 0} : POINT{10000, 0};
    POINT n = {LONG(std::lround(c.x + 10000 * std::cos(a))),
               LONG(std::lround(c.y + 10000 * std::sin(a)))};
    POINT points[] = {{0, 0}, c, n, {n.x + 100, n.y + 100}, {0, 5000}};
    BYTE types[] = {kGdiMoveCode, kLineCode | kNodeSpare, kControlCode, kControlCode,
                    kCurveEndCode};
    FMMarkNodes(points, types, 5);
    EXPECT_EQ((types[1] & kNodeSmooth) != 0, b.smooth) << b.degrees;
    EXPECT_EQ(types[1] & kNodeSpare, 0);
}

INSTANTIATE_TEST_SUITE_P(Bends, NodeMarking,
                         ::testing::Values(Bend{10, false, true}, Bend{-10, false, true},
                                           Bend{20, false, false}, Bend{-20, false, false},
                                           Bend{14.9, false, true}, Bend{15.1, false, false},
                                           Bend{0, false, true}, Bend{10, true, true},
                                           Bend{20, true, false}));

TEST(NodeMarkingContours, OnlyContoursOfTwoDistinctNodesAreMarkedClosed) {
    POINT points[] = {{5, 5}, {5, 5}, {0, 0}, {10, 0}, {20, 20}};
    BYTE types[] = {kAtmMoveCode, kLineCode, kAtmMoveCode, kLineCode, kAtmMoveCode};
    FMMarkNodes(points, types, 5);
    EXPECT_EQ(types[1], kLineCode);               // a dot: its line back is no contour
    EXPECT_EQ(types[3], kLineCode | kNodeClosed); // a real segment
    EXPECT_EQ(types[4], kAtmMoveCode);            // a lone move
}

// The marking pass as its rule reads, node by node, with the angles themselves: the successor
// is the next node of the contour or the one after the contour's start; a move marks its contour
// closed when it has two distinct nodes; a join is smooth when the directions differ by less
// than 15 degrees (a zero-length segment has direction 0).
void mark_by_the_rule(const POINT *points, BYTE *types, size_t count) {
    auto is_move = [&](size_t i) { return node_kind(types[i]) == kNodeKindMove; };
    auto direction = [](const POINT &from, const POINT &to) {
        double dx = double(to.x) - from.x, dy = double(to.y) - from.y;
        return dx == 0 && dy == 0 ? 0.0 : std::atan2(dy, dx);
    };
    auto smoothness = [&](size_t p, size_t c, size_t n) {
        double d = direction(points[p], points[c]) - direction(points[c], points[n]);
        while (d > std::numbers::pi)
            d -= 2 * std::numbers::pi;
        while (d < -std::numbers::pi)
            d += 2 * std::numbers::pi;
        types[c] &= BYTE(~(kNodeSmooth | kNodeSpare));
        if (-std::numbers::pi / 12 < d && d < std::numbers::pi / 12)
            types[c] |= kNodeSmooth;
    };
    auto clear = [&](size_t i) { types[i] &= BYTE(~(kNodeSmooth | kNodeSpare)); };
    size_t start = 0;
    for (size_t i = 0; i < count; ++i) {
        BYTE kind = node_kind(types[i]);
        if (kind == kNodeKindControl)
            continue;
        if (kind == kNodeKindMove)
            start = i;
        size_t next = i + 1 < count && !is_move(i + 1) ? i + 1 : start + 1;
        bool nextIsControl = next < count && node_kind(types[next]) == kNodeKindControl;
        if (kind == kNodeKindMove) {
            size_t last = i;
            while (last + 1 < count && !is_move(last + 1))
                ++last;
            if (last == i)
                continue;
            bool endsAtStart = points[last].x == points[i].x && points[last].y == points[i].y;
            size_t before = endsAtStart ? last - 1 : last;
            if (before <= i)
                continue;
            types[i] |= kNodeClosed;
            types[last] |= kNodeClosed;
            nextIsControl ? smoothness(before, i, next) : clear(i);
            continue;
        }
        bool tested = kind == kNodeKindCurveEnd || nextIsControl;
        tested &&i > 0 && next < count ? smoothness(i - 1, i, next) : clear(i);
    }
}

// Random lists of every node kind in every order (a list that does not begin with a move,
// moves in a row, controls anywhere), with marks already set and points often repeated or in
// line, marked by the pass and by the rule: the same bytes.
TEST(NodeMarkingContours, MarksEveryListAsTheRuleReads) {
    std::mt19937 random(42);
    const BYTE kinds[] = {kGdiMoveCode, kAtmMoveCode, kLineCode, kControlCode, kCurveEndCode};
    const BYTE marks[] = {0, kNodeSmooth, kNodeSpare, kNodeClosed, kNodeFirstOfList};
    for (int list = 0; list < 3000; ++list) {
        size_t count = 1 + random() % 24;
        LONG spread = list % 3 == 0 ? 3 : list % 3 == 1 ? 40 : 100000;
        std::vector<POINT> points(count);
        std::vector<BYTE> types(count);
        for (size_t i = 0; i < count; ++i) {
            points[i] = {LONG(random() % (2 * spread + 1)) - spread,
                         LONG(random() % (2 * spread + 1)) - spread};
            if (i > 0 && random() % 4 == 0)
                points[i] = points[random() % i]; // back at an earlier point
            types[i] = BYTE(kinds[random() % 5] | marks[random() % 5]);
        }
        std::vector<BYTE> expected = types;
        mark_by_the_rule(points.data(), expected.data(), count);
        FMMarkNodes(points.data(), types.data(), count);
        ASSERT_EQ(types, expected) << "list " << list;
    }
}

} // namespace
} // namespace fontbay
