// The MATRIX operations: step order, rotation sense, inversion, decomposition and stretch.
#include <gtest/gtest.h>

#include <climits>
#include <cmath>
#include <cstring>
#include <vector>

#include "tvxplat/rounding.h"
#include "tvxutl/matrix.h"

namespace {

// Checks the affine matrix routines, then a few geometry and unit helpers. A matrix starts as the
// identity and each call appends a step that acts after the earlier ones. A point maps to x = m11
// * x + m21 * y + dx and y = m12 * x + m22 * y + dy, rounded and limited to 32 bits. Angles are in
// millionths of a degree and turn counter-clockwise with y pointing up. The decomposition tests go
// the other way and recover an angle and a scale from a finished matrix.
MATRIX identity() {
    MATRIX m;
    UTLGetIdentityMatrix(&m);
    return m;
}

// The displacement is the third value of each row, so the zeros sit in the third and sixth places.
MATRIX linear(double m11, double m12, double m21, double m22) {
    return MATRIX{m11, m12, 0.0, m21, m22, 0.0};
}

// Works on a copy, since UTLTransformPoint overwrites the points it is given.
POINT mapped(const MATRIX &m, POINT p) {
    UTLTransformPoint(&m, &p, 1);
    return p;
}

void expect_point(POINT got, LONG x, LONG y) {
    EXPECT_EQ(got.x, x);
    EXPECT_EQ(got.y, y);
}

TEST(Matrix, StepsApplyInTheOrderTheyWereAdded) {
    MATRIX m = identity();
    UTLTranslateMatrix(&m, 10, 0);
    UTLRotateMatrix(&m, 90000000);
    // (1, 0) moves to (11, 0) first, then turns a quarter counter-clockwise.
    expect_point(mapped(m, {1, 0}), 0, 11);

    // The same two steps the other way round: (1, 0) turns to (0, 1) and then moves to (10, 1).
    MATRIX rotateFirst = identity();
    UTLRotateMatrix(&rotateFirst, 90000000);
    UTLTranslateMatrix(&rotateFirst, 10, 0);
    expect_point(mapped(rotateFirst, {1, 0}), 10, 1);
}

TEST(Matrix, TransformMatrixAppendsTheOtherMatrix) {
    MATRIX stretch = identity();
    UTLStretchMatrix(&stretch, 2.0, 3.0, 0.0, 0.0);
    MATRIX move = identity();
    UTLPreciseTranslateMatrix(&move, 5.5, -4.0);
    MATRIX m = stretch;
    UTLTransformMatrix(&m, &move);
    expect_point(mapped(m, {10, 10}), 26, 26); // (20, 30) then moved: 25.5 rounds away from zero
    // The move was appended after the stretch, so it is not scaled. In the opposite order dx would
    // be 11.
    EXPECT_DOUBLE_EQ(m.dx, 5.5);
    EXPECT_DOUBLE_EQ(m.m22, 3.0);
}

struct RotationCase {
    LONG angle;
    POINT in;
    POINT out;
};

// Angles beyond a full turn must work as well: 450 degrees acts as 90. For 30 degrees, (1000, 0)
// gives 1000 * cos 30 = 866 and 1000 * sin 30 = 500.
TEST(Matrix, RotationsTurnCounterClockwiseInYUpSpace) {
    const RotationCase cases[] = {
        {90000000, {1000, 0}, {0, 1000}},    {90000000, {0, 1000}, {-1000, 0}},
        {-45000000, {1000, 0}, {707, -707}}, {45000000, {1000, 0}, {707, 707}},
        {180000000, {3, -7}, {-3, 7}},       {450000000, {1000, 0}, {0, 1000}},
        {-90000000, {1000, 0}, {0, -1000}},  {30000000, {1000, 0}, {866, 500}},
        {360000000, {12, 34}, {12, 34}},
    };
    for (const auto &c : cases) {
        MATRIX m = identity();
        UTLRotateMatrix(&m, c.angle);
        SCOPED_TRACE(c.angle);
        expect_point(mapped(m, c.in), c.out.x, c.out.y);
    }
}

// Compared without a tolerance. The library cosine of a rounded pi / 2 is about 6e-17, not 0, so a
// plain sine and cosine would fail here.
TEST(Matrix, QuarterTurnsAreExact) {
    MATRIX m = identity();
    UTLRotateMatrix(&m, 90000000);
    EXPECT_EQ(m.m11, 0.0);
    EXPECT_EQ(m.m12, 1.0);
    EXPECT_EQ(m.m21, -1.0);
    EXPECT_EQ(m.m22, 0.0);
}

TEST(Matrix, RotateAroundKeepsTheCentreInPlace) {
    MATRIX m = identity();
    UTLRotateMatrixAround(&m, 90000000, 10.0, 10.0);
    expect_point(mapped(m, {10, 10}), 10, 10);
    // Relative to the centre the point is (10, 0). It turns to (0, 10), which is (10, 20) after
    // moving back.
    expect_point(mapped(m, {20, 10}), 10, 20);
}

TEST(Matrix, StretchAndSkewAboutTheirFixedPoint) {
    MATRIX stretch = identity();
    UTLStretchMatrix(&stretch, 2.0, 3.0, 10.0, 10.0);
    expect_point(mapped(stretch, {10, 10}), 10, 10);
    // Offsets from the fixed point are scaled: 10 + 10 * 2 = 30 and 10 + 10 * 3 = 40.
    expect_point(mapped(stretch, {20, 20}), 30, 40);

    MATRIX skew = identity();
    ASSERT_TRUE(UTLSkewMatrix(&skew, 45000000, 0, 0.0, 100.0));
    expect_point(mapped(skew, {0, 100}), 0, 100);
    // The first angle moves x by its tangent times the height above the fixed point: (200 - 100) *
    // 1 = 100. The second angle, used below, moves y by the distance in x.
    expect_point(mapped(skew, {0, 200}), 100, 200);

    MATRIX skewY = identity();
    ASSERT_TRUE(UTLSkewMatrix(&skewY, 0, -45000000, 0.0, 0.0));
    expect_point(mapped(skewY, {50, 0}), 50, -50);
}

TEST(Matrix, QuarterTurnSkewIsRefusedAndLeavesTheMatrix) {
    MATRIX m = identity();
    UTLTranslateMatrix(&m, 3, 4);
    MATRIX before = m;
    // The tangent has no finite value at 90 degrees, and -270 is the same direction. The byte
    // comparison below requires that a refused call changes nothing, the earlier move included.
    EXPECT_FALSE(UTLSkewMatrix(&m, 90000000, 0, 0, 0));
    EXPECT_FALSE(UTLSkewMatrix(&m, 0, -270000000, 0, 0));
    EXPECT_EQ(std::memcmp(&m, &before, sizeof m), 0);
}

// Every point of a list, through matrices that keep the 32-bit range and through ones that leave
// it (or have no finite value), is each coordinate of the affine map rounded by the one rule.
TEST(Matrix, TransformedPointsAreTheMapRoundedByTheSharedRule) {
    const double nan = std::nan("");
    struct Case {
        const char *name;
        MATRIX m;
    };
    // A sixth of 3 is exactly one half, so the first rows reach the tie rule. A factor of 3 takes
    // INT32_MAX to 6442450941, far outside a LONG, and the last row has no numeric result for x.
    const Case cases[] = {
        {"a sixth", {1.0 / 6, 0.0, 0.0, 0.0, 1.0 / 6, 0.0}},
        {"a sixth moved by halves", {1.0 / 6, 0.0, 0.5, 0.0, -1.0 / 6, -2.5}},
        {"turned and shrunk", {0.35, 0.2, 12.25, -0.2, 0.35, -7.75}},
        {"just within", {0.49, 0.0, 0.0, 0.0, 0.49, 0.0}},
        {"stretched beyond", {3.0, 0.0, 0.0, 0.0, -3.0, 0.0}},
        {"moved beyond", {1.0, 0.0, 2e9, 0.0, 1.0, -2e9}},
        {"no number", {nan, 0.0, 0.0, 0.0, 1.0, 0.0}},
    };
    const std::vector<POINT> points = {{0, 0},
                                       {3, -3},
                                       {1, 1},
                                       {-7, 9},
                                       {6000, -6001},
                                       {123457, -98765},
                                       {INT32_MAX, 0},
                                       {0, INT32_MIN},
                                       {INT32_MIN, INT32_MAX},
                                       {1073741823, -1073741825}};
    for (const Case &c : cases) {
        // The transform works in place, so a copy is passed and the untouched originals serve to
        // compute the expected values.
        std::vector<POINT> got = points;
        UTLTransformPoint(&c.m, got.data(), int(got.size()));
        for (size_t i = 0; i < points.size(); ++i) {
            // A double holds every 32-bit integer exactly, so the inputs lose nothing before the
            // map is computed.
            double x = points[i].x, y = points[i].y;
            EXPECT_EQ(got[i].x, tvx::round_to_long(c.m.m11 * x + c.m.m21 * y + c.m.dx))
                << c.name << ", point " << i;
            EXPECT_EQ(got[i].y, tvx::round_to_long(c.m.m12 * x + c.m.m22 * y + c.m.dy))
                << c.name << ", point " << i;
        }
    }
}

TEST(Matrix, UnTransformInvertsTransform) {
    MATRIX m = identity();
    UTLStretchMatrix(&m, 2.0, 2.0, 0, 0);
    UTLRotateMatrix(&m, 30000000);
    UTLTranslateMatrix(&m, 100, -50);
    std::vector<POINT> points = {{0, 0}, {6000, 6000}, {-300, 17}, {1, -1}};
    std::vector<POINT> copy = points;
    UTLTransformPoint(&m, copy.data(), int(copy.size()));
    ASSERT_TRUE(UTLUnTransformPoint(&m, copy.data(), int(copy.size())));
    for (size_t i = 0; i < points.size(); ++i) {
        // The first transform rounds to whole units, so the way back may land one unit off.
        EXPECT_NEAR(copy[i].x, points[i].x, 1) << i;
        EXPECT_NEAR(copy[i].y, points[i].y, 1) << i;
    }
}

TEST(Matrix, UnTransformFailsOnASingularMatrix) {
    POINT p{5, 5};
    // Each has a determinant of zero, for example 1 * 4 - 2 * 2, so no inverse exists. The call
    // must fail and leave the point as it was.
    const MATRIX singular[] = {linear(0, 0, 0, 0), linear(1, 2, 2, 4), linear(0, 0, 0, 1)};
    for (const auto &m : singular) {
        EXPECT_FALSE(UTLUnTransformPoint(&m, &p, 1));
        expect_point(p, 5, 5);
    }
}

// The expected rotation and scale are compared only when ok is true.
struct DecomposeCase {
    const char *name;
    MATRIX m;
    bool ok;
    LONG rotation;
    double scale;
};

// The scale is the same in both directions, so the result does not depend on whether it comes
// before or after the turn.
MATRIX rotated_scaled(LONG angle, double scale) {
    MATRIX m = identity();
    UTLStretchMatrix(&m, scale, scale, 0, 0);
    UTLRotateMatrix(&m, angle);
    return m;
}

MATRIX skewed(LONG angle) {
    MATRIX m = identity();
    UTLSkewMatrix(&m, angle, 0, 0, 0);
    return m;
}

// The angle is reported above -90 and up to 90 degrees, and a half turn taken out of it becomes a
// negative scale. Thus 120 degrees at 2 is given as -60 at -2, and diag(-2, -2), a half turn, as 0
// at -2. Mirrors, skews, unequal scales and zero are refused.
TEST(Matrix, DecomposesRotationTimesUniformScaleOnly) {
    const DecomposeCase cases[] = {
        {"identity", identity(), true, 0, 1.0},
        {"rotation 30 scale 2", rotated_scaled(30000000, 2.0), true, 30000000, 2.0},
        {"rotation -45", rotated_scaled(-45000000, 1.0), true, -45000000, 1.0},
        {"rotation 90", rotated_scaled(90000000, 3.0), true, 90000000, 3.0},
        {"rotation -90 folds to 90", rotated_scaled(-90000000, 3.0), true, 90000000, -3.0},
        {"rotation 120 folds to -60", rotated_scaled(120000000, 2.0), true, -60000000, -2.0},
        {"diag(-2, -2)", linear(-2, 0, 0, -2), true, 0, -2.0},
        {"y flip", linear(1, 0, 0, -1), false, 0, 0},
        {"unequal scale", linear(2, 0, 0, 1), false, 0, 0},
        {"skew", skewed(30000000), false, 0, 0},
        {"zero", linear(0, 0, 0, 0), false, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starting values that no case expects, so an output left unwritten would show.
        LONG rotation = 12345;
        double scale = 99.0;
        EXPECT_EQ(UTLDecomposeRotateScaleMatrix(&c.m, &rotation, &scale) != 0, c.ok);
        if (!c.ok)
            continue;
        EXPECT_EQ(rotation, c.rotation);
        EXPECT_NEAR(scale, c.scale, 1e-12);
    }
}

TEST(Matrix, AYFlippedDeviceMappingFallsBackToTheMaximumStretch) {
    // A text-mode device (y down) turns the caller's rotation and scale into a reflection: no
    // rotation can be taken out, and the size follows the largest stretch. A y-up mapping keeps
    // both.
    MATRIX yDown = rotated_scaled(30000000, 2.0);
    // Mirroring y changes the determinant from 4 to -4, and no turn with a uniform scale has a
    // negative one.
    UTLStretchMatrix(&yDown, 1.0, -1.0, 0, 0);
    LONG rotation = 0;
    double scale = 0;
    EXPECT_FALSE(UTLDecomposeRotateScaleMatrix(&yDown, &rotation, &scale));
    EXPECT_NEAR(UTLGetMatrixMaximumStretch(&yDown), 2.0, 1e-12);
    MATRIX yUp = rotated_scaled(30000000, 2.0);
    // An equal scale on both axes leaves the angle alone and multiplies the size: 2 * 0.96 = 1.92.
    UTLStretchMatrix(&yUp, 0.96, 0.96, 0, 0);
    ASSERT_TRUE(UTLDecomposeRotateScaleMatrix(&yUp, &rotation, &scale));
    EXPECT_EQ(rotation, 30000000);
    EXPECT_NEAR(scale, 1.92, 1e-12);
}

TEST(Matrix, MaximumStretchIsTheLargestSingularValue) {
    // A null matrix counts as the identity, whose stretch is 1.
    EXPECT_DOUBLE_EQ(UTLGetMatrixMaximumStretch(nullptr), 1.0);
    MATRIX d31 = linear(3, 0, 0, 1);
    EXPECT_DOUBLE_EQ(UTLGetMatrixMaximumStretch(&d31), 3.0);
    // The sign is ignored: the axis scaled by -4 stretches the most, giving 4.
    MATRIX flipped = linear(-1, 0, 0, -4);
    EXPECT_DOUBLE_EQ(UTLGetMatrixMaximumStretch(&flipped), 4.0);
    MATRIX r = rotated_scaled(33000000, 2.5);
    EXPECT_NEAR(UTLGetMatrixMaximumStretch(&r), 2.5, 1e-12);
    MATRIX s = skewed(45000000); // [[1, 0], [1, 1]]: the golden ratio
    EXPECT_NEAR(UTLGetMatrixMaximumStretch(&s), (1.0 + std::sqrt(5.0)) / 2.0, 1e-12);
}

TEST(Matrix, IdentityAndClearQueries) {
    MATRIX m = identity();
    EXPECT_TRUE(UTLIsIdentityMatrix(&m));
    EXPECT_TRUE(UTLIsIdentityMatrix(nullptr));
    // Stretching about (3, 3) also moves the origin. The matrix still counts as clear, since
    // nothing mixes x and y, but one degree of rotation ends that.
    UTLStretchMatrix(&m, 2.0, 0.5, 3.0, 3.0);
    EXPECT_FALSE(UTLIsIdentityMatrix(&m));
    EXPECT_TRUE(UTLIsClearMatrix(&m));
    UTLRotateMatrix(&m, 1000000);
    EXPECT_FALSE(UTLIsClearMatrix(&m));
    MATRIX full = identity();
    // A full turn must count as the identity again, with no remainder taken for a rotation.
    UTLRotateMatrix(&full, 360000000);
    EXPECT_TRUE(UTLIsIdentityMatrix(&full));
    EXPECT_TRUE(UTLIsClearMatrix(&full));
}

TEST(Matrix, ValuesAndDisplacement) {
    MATRIX m{1, 2, 3, 4, 5, 6};
    double v[6];
    // The values come out in the order they are stored: m11, m12, dx, m21, m22, dy.
    UTLGetMatrixValues(&m, &v[0], &v[1], &v[2], &v[3], &v[4], &v[5]);
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(v[i], i + 1);
    // Replaces the displacement and does not add to it: dx goes from 3 to -7, not to -4. The other
    // four values stay.
    UTLSetMatrixDisplacement(&m, -7, 8.5);
    double dx, dy;
    UTLGetMatrixDisplacement(&m, &dx, &dy);
    EXPECT_EQ(dx, -7);
    EXPECT_EQ(dy, 8.5);
    EXPECT_EQ(m.m22, 5);
}

TEST(Matrix, TransformRoundsHalfAwayFromZeroAndSaturates) {
    MATRIX half = linear(0.5, 0, 0, 0.5);
    // 1.5 becomes 2 and -1.5 becomes -2. In the next check 0.5 becomes 1, so ties do not go to the
    // even number.
    expect_point(mapped(half, {3, -3}), 2, -2);
    expect_point(mapped(half, {1, -1}), 1, -1);
    MATRIX huge = linear(1e12, 0, 0, -1e12);
    // 5e12 and -5e12 do not fit, so each coordinate stops at the nearest 32-bit limit and does not
    // wrap.
    expect_point(mapped(huge, {5, 5}), INT32_MAX, INT32_MIN);
}

TEST(Geometry, BoundingBoxIsYUp) {
    const POINT points[] = {{5, -3}, {-2, 8}, {4, 1}};
    RECT box;
    ASSERT_TRUE(UTLGetBBox(points, 3, &box));
    EXPECT_EQ(box.left, -2);
    EXPECT_EQ(box.right, 5);
    // The top is the largest y and the bottom the smallest, the reverse of a screen rectangle.
    EXPECT_EQ(box.top, 8);
    EXPECT_EQ(box.bottom, -3);
    // An empty list is refused and the box is cleared. The bitwise or below is zero only if all
    // four sides are.
    EXPECT_FALSE(UTLGetBBox(points, 0, &box));
    EXPECT_EQ(box.left | box.top | box.right | box.bottom, 0);
}

TEST(Geometry, PointInRectIncludesEdgesEitherWayRound) {
    // One square with top and bottom exchanged; both must give the same answers. Unlike the Win32
    // PtInRect, the right and bottom edges belong to the rectangle.
    const RECT yUp{0, 10, 10, 0}, yDown{0, 0, 10, 10};
    for (const RECT &r : {yUp, yDown}) {
        EXPECT_TRUE(UTLPtInRect(&r, {0, 0}));
        EXPECT_TRUE(UTLPtInRect(&r, {10, 10}));
        EXPECT_TRUE(UTLPtInRect(&r, {5, 7}));
        EXPECT_FALSE(UTLPtInRect(&r, {11, 5}));
        EXPECT_FALSE(UTLPtInRect(&r, {5, -1}));
    }
}

// The resolution matters for unit 6 alone in these cases.
struct UnitCase {
    int unit;
    double value;
    double resolution;
    double expected;
};

TEST(Units, ConvertsBaseUnitsToEachUnit) {
    // For unit 6 the value is scaled by the resolution: 250000 / 1000000 * 300 = 75, and a
    // resolution of 0 gives 0. The unknown unit 42 also gives 0.
    const UnitCase cases[] = {
        {0, 1234.0, 0, 1234.0},   {1, 2500000.0, 0, 2.5}, {2, 1000000.0, 0, 25.4},
        {3, 1000000.0, 0, 2.54},  {4, 500000.0, 0, 36.0}, {5, 1000000.0, 0, 6.0},
        {6, 250000.0, 300, 75.0}, {6, 250000.0, 0, 0.0},  {42, 1000.0, 300, 0.0},
    };
    for (const auto &c : cases)
        EXPECT_NEAR(UNITConvertBaseToUnit(c.unit, c.value, 0, c.resolution), c.expected, 1e-9)
            << "unit " << c.unit;
}

} // namespace
