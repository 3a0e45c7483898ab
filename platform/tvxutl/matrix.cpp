// The MATRIX operations: building by appended steps, queries, decomposition and point mapping.
#include "tvxutl/matrix.h"

#include <algorithm>
#include <cmath>

#include "rounding.h"

namespace {

constexpr LONG kFullTurn = 360000000;
constexpr LONG kQuarterTurn = 90000000;
constexpr double kPi = 3.14159265358979323846;

const MATRIX kIdentity = {1.0, 0.0, 0.0, 0.0, 1.0, 0.0};

// The angle reduced to [0, full turn).
LONG reduce(LONG angle) {
    LONG a = angle % kFullTurn;
    return a < 0 ? a + kFullTurn : a;
}

// Cosine and sine of an angle in millionths, exact on the quarter turns.
void cos_sin(LONG angle, double &c, double &s) {
    LONG a = reduce(angle);
    switch (a) {
    case 0:
        c = 1.0, s = 0.0;
        return;
    case kQuarterTurn:
        c = 0.0, s = 1.0;
        return;
    case 2 * kQuarterTurn:
        c = -1.0, s = 0.0;
        return;
    case 3 * kQuarterTurn:
        c = 0.0, s = -1.0;
        return;
    default:
        break;
    }
    double radians = double(a) * (kPi / 180e6);
    c = std::cos(radians);
    s = std::sin(radians);
}

// a followed by b.
MATRIX compose(const MATRIX &a, const MATRIX &b) {
    MATRIX r;
    r.m11 = a.m11 * b.m11 + a.m12 * b.m21;
    r.m12 = a.m11 * b.m12 + a.m12 * b.m22;
    r.m21 = a.m21 * b.m11 + a.m22 * b.m21;
    r.m22 = a.m21 * b.m12 + a.m22 * b.m22;
    r.dx = a.dx * b.m11 + a.dy * b.m21 + b.dx;
    r.dy = a.dx * b.m12 + a.dy * b.m22 + b.dy;
    return r;
}

void append(MATRIX *m, const MATRIX &step) {
    if (m)
        *m = compose(*m, step);
}

// A step that does `linear` about the fixed point (fx, fy).
MATRIX about(double m11, double m12, double m21, double m22, double fx, double fy) {
    return {m11, m12, fx - (m11 * fx + m21 * fy), m21, m22, fy - (m12 * fx + m22 * fy)};
}

const MATRIX &or_identity(const MATRIX *m) {
    return m ? *m : kIdentity;
}

double determinant(const MATRIX &m) {
    return m.m11 * m.m22 - m.m12 * m.m21;
}

double norm2(const MATRIX &m) {
    return m.m11 * m.m11 + m.m12 * m.m12 + m.m21 * m.m21 + m.m22 * m.m22;
}

// Whether the matrix takes every point of the 32-bit range to values well within it, so that the
// rounding never has to hold a value at the range's ends (nor meets a NaN). The margin is far
// above the rounding error of the products and sums.
bool maps_within_range(const MATRIX &m) {
    constexpr double kReach = 2147483648.0, kLimit = 2147483520.0;
    double x = (std::fabs(m.m11) + std::fabs(m.m21)) * kReach + std::fabs(m.dx);
    double y = (std::fabs(m.m12) + std::fabs(m.m22)) * kReach + std::fabs(m.dy);
    return x < kLimit && y < kLimit; // false for a NaN or an infinite coefficient
}

// Each point through the affine map, both coordinates computed side by side in one pair of
// lanes (each lane's products and sums in the same order as written out: m11 x + m21 y + dx)
// and rounded at once by `round`.
template <class Round> void map_points(const MATRIX &m, POINT *points, int count, Round round) {
    using Lanes = tvx::rounding_lanes::Doubles;
    const Lanes byX = {m.m11, m.m12}, byY = {m.m21, m.m22}, shift = {m.dx, m.dy};
    for (int i = 0; i < count; ++i) {
        double x = points[i].x, y = points[i].y;
        Lanes mapped = Lanes{x, x} * byX + Lanes{y, y} * byY + shift;
        auto [rx, ry] = round(mapped[0], mapped[1]);
        points[i] = {rx, ry};
    }
}

bool near(double a, double b, double scale) {
    return std::fabs(a - b) <= 1e-9 * scale;
}

} // namespace

extern "C" {

TVX_EXPORT void WINAPI UTLGetIdentityMatrix(MATRIX *m) {
    if (m)
        *m = kIdentity;
}

TVX_EXPORT void WINAPI UTLTranslateMatrix(MATRIX *m, LONG dx, LONG dy) {
    UTLPreciseTranslateMatrix(m, double(dx), double(dy));
}

TVX_EXPORT void WINAPI UTLPreciseTranslateMatrix(MATRIX *m, double dx, double dy) {
    if (!m)
        return;
    m->dx += dx;
    m->dy += dy;
}

TVX_EXPORT void WINAPI UTLRotateMatrix(MATRIX *m, LONG angle) {
    UTLRotateMatrixAround(m, angle, 0.0, 0.0);
}

TVX_EXPORT void WINAPI UTLRotateMatrixAround(MATRIX *m, LONG angle, double cx, double cy) {
    double c, s;
    cos_sin(angle, c, s);
    append(m, about(c, s, -s, c, cx, cy));
}

TVX_EXPORT void WINAPI UTLStretchMatrix(MATRIX *m, double sx, double sy, double fx, double fy) {
    append(m, about(sx, 0.0, 0.0, sy, fx, fy));
}

TVX_EXPORT BOOL WINAPI UTLSkewMatrix(MATRIX *m, LONG xAngle, LONG yAngle, double fx, double fy) {
    if (!m)
        return FALSE;
    if (reduce(xAngle) % (2 * kQuarterTurn) == kQuarterTurn ||
        reduce(yAngle) % (2 * kQuarterTurn) == kQuarterTurn)
        return FALSE;
    double cx, sx, cy, sy;
    cos_sin(xAngle, cx, sx);
    cos_sin(yAngle, cy, sy);
    append(m, about(1.0, sy / cy, sx / cx, 1.0, fx, fy));
    return TRUE;
}

TVX_EXPORT void WINAPI UTLTransformMatrix(MATRIX *m, const MATRIX *other) {
    if (other)
        append(m, *other);
}

TVX_EXPORT BOOL WINAPI UTLIsIdentityMatrix(const MATRIX *m) {
    const MATRIX &a = or_identity(m);
    return near(a.m11, 1.0, 1.0) && near(a.m12, 0.0, 1.0) && near(a.m21, 0.0, 1.0) &&
           near(a.m22, 1.0, 1.0) && near(a.dx, 0.0, 1.0) && near(a.dy, 0.0, 1.0);
}

TVX_EXPORT BOOL WINAPI UTLIsClearMatrix(const MATRIX *m) {
    const MATRIX &a = or_identity(m);
    double scale = std::max(std::fabs(a.m11), std::fabs(a.m22));
    return near(a.m12, 0.0, scale) && near(a.m21, 0.0, scale);
}

TVX_EXPORT void WINAPI UTLGetMatrixValues(const MATRIX *m, double *m11, double *m12, double *dx,
                                          double *m21, double *m22, double *dy) {
    const MATRIX &a = or_identity(m);
    if (m11)
        *m11 = a.m11;
    if (m12)
        *m12 = a.m12;
    if (dx)
        *dx = a.dx;
    if (m21)
        *m21 = a.m21;
    if (m22)
        *m22 = a.m22;
    if (dy)
        *dy = a.dy;
}

TVX_EXPORT void WINAPI UTLGetMatrixDisplacement(const MATRIX *m, double *dx, double *dy) {
    UTLGetMatrixValues(m, nullptr, nullptr, dx, nullptr, nullptr, dy);
}

TVX_EXPORT void WINAPI UTLSetMatrixDisplacement(MATRIX *m, double dx, double dy) {
    if (!m)
        return;
    m->dx = dx;
    m->dy = dy;
}

TVX_EXPORT double WINAPI UTLGetMatrixMaximumStretch(const MATRIX *m) {
    const MATRIX &a = or_identity(m);
    double s = norm2(a);
    double d = determinant(a);
    double root = std::sqrt(std::max(0.0, s * s - 4.0 * d * d));
    return std::sqrt((s + root) / 2.0);
}

TVX_EXPORT BOOL WINAPI UTLDecomposeRotateScaleMatrix(const MATRIX *m, LONG *rotation,
                                                     double *scale) {
    const MATRIX &a = or_identity(m);
    double magnitude = std::hypot(a.m11, a.m12);
    if (!(magnitude > 0.0) || !std::isfinite(magnitude))
        return FALSE;
    if (!near(a.m11, a.m22, magnitude) || !near(a.m12, -a.m21, magnitude))
        return FALSE;
    double degrees = std::atan2(a.m12, a.m11) * (180.0 / kPi);
    double signedScale = magnitude;
    if (degrees > 90.0) {
        degrees -= 180.0;
        signedScale = -magnitude;
    } else if (degrees <= -90.0) {
        degrees += 180.0;
        signedScale = -magnitude;
    }
    if (rotation)
        *rotation = tvx::utl::round_to_long(degrees * 1e6);
    if (scale)
        *scale = signedScale;
    return TRUE;
}

TVX_EXPORT void WINAPI UTLTransformPoint(const MATRIX *m, POINT *points, int count) {
    if (!m || !points)
        return;
    if (maps_within_range(*m))
        map_points(*m, points, count, tvx::utl::round_pair_in_range);
    else
        map_points(*m, points, count, tvx::utl::round_pair_to_long);
}

TVX_EXPORT BOOL WINAPI UTLUnTransformPoint(const MATRIX *m, POINT *points, int count) {
    if (!points)
        return FALSE;
    const MATRIX &a = or_identity(m);
    double d = determinant(a);
    if (!std::isfinite(d) || std::fabs(d) <= 1e-12 * norm2(a))
        return FALSE;
    for (int i = 0; i < count; ++i) {
        double x = points[i].x - a.dx, y = points[i].y - a.dy;
        points[i].x = tvx::utl::round_to_long((a.m22 * x - a.m21 * y) / d);
        points[i].y = tvx::utl::round_to_long((a.m11 * y - a.m12 * x) / d);
    }
    return TRUE;
}

TVX_EXPORT BOOL WINAPI UTLGetBBox(const POINT *points, int count, RECT *box) {
    if (!box)
        return FALSE;
    *box = RECT{0, 0, 0, 0};
    if (!points || count < 1)
        return FALSE;
    *box = RECT{points[0].x, points[0].y, points[0].x, points[0].y};
    for (int i = 1; i < count; ++i) {
        box->left = std::min(box->left, points[i].x);
        box->right = std::max(box->right, points[i].x);
        box->top = std::max(box->top, points[i].y);
        box->bottom = std::min(box->bottom, points[i].y);
    }
    return TRUE;
}

TVX_EXPORT BOOL WINAPI UTLPtInRect(const RECT *rect, POINT point) {
    if (!rect)
        return FALSE;
    auto within = [](LONG v, LONG a, LONG b) { return v >= std::min(a, b) && v <= std::max(a, b); };
    return within(point.x, rect->left, rect->right) && within(point.y, rect->top, rect->bottom);
}

} // extern "C"
