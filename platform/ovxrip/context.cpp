// The rasteriser context's mapping and the conversions of points, rectangles and distances
// between a view's logical coordinates and device (image) pixels.
#include <algorithm>
#include <climits>
#include <cstdint>

#include "ovxrip/rcontext.h"

namespace {

// Results outside the 32-bit range stick at the nearest limit instead of wrapping to the other
// sign.
LONG clamp_long(int64_t v) {
    return LONG(std::clamp<int64_t>(v, INT32_MIN, INT32_MAX));
}

// n / d rounded to the nearest integer, halves away from zero; d is never 0.
int64_t divide_rounded(int64_t n, int64_t d) {
    // Integer division truncates, so the sign is taken off first and half the divisor is added. 7
    // / 2 becomes (14 + 2) / 4 = 4, and -7 / 2 gives -4.
    bool negative = (n < 0) != (d < 0);
    uint64_t a = n < 0 ? uint64_t(-n) : uint64_t(n);
    uint64_t b = d < 0 ? uint64_t(-d) : uint64_t(d);
    int64_t q = int64_t((2 * a + b) / (2 * b));
    return negative ? -q : q;
}

// floor(n / d) and ceil(n / d) for d != 0.
int64_t divide_floor(int64_t n, int64_t d) {
    // C++ rounds the quotient towards zero, which is too high for a negative inexact result: -7 /
    // 2 gives -3 and is lowered to -4, while -8 / 2 stays -4.
    int64_t q = n / d;
    return (n % d != 0 && ((n < 0) != (d < 0))) ? q - 1 : q;
}
int64_t divide_ceil(int64_t n, int64_t d) {
    // Uses ceil(q) = -floor(-q): for 7 / 2, floor(-3.5) is -4, so the result is 4.
    return -divide_floor(-n, d);
}

// One axis of a mapping: `from` coordinates to `to` coordinates.
struct Axis {
    // `fromExtent` is the divisor and must not be 0. The sign of an extent gives its direction,
    // and differing signs flip the axis.
    int64_t fromOrigin, toOrigin, fromExtent, toExtent;

    // Multiplies before dividing, in 64 bits, so the fraction survives until the rounding. With
    // origins 10 and 0 and extents 4 and 10, v = 13 gives 3 * 10 / 4 = 7.5, hence 8.
    LONG map(int64_t v) const {
        return clamp_long(toOrigin + divide_rounded((v - fromOrigin) * toExtent, fromExtent));
    }
    // A distance has no position, so the origins are left out. On a flipped axis the result
    // changes sign.
    LONG scale(int64_t d) const { return clamp_long(divide_rounded(d * toExtent, fromExtent)); }
    bool increasing() const { return (toExtent > 0) == (fromExtent > 0); }
};

// The two directions differ only in which side fills the `from` fields, so both extents of a
// context serve as divisors at some point.
Axis device_to_logical_x(const CRasterizerContext &c) {
    return {c.deviceOrigin.x, c.logicalOrigin.x, c.deviceExtent.cx, c.logicalExtent.cx};
}
Axis device_to_logical_y(const CRasterizerContext &c) {
    return {c.deviceOrigin.y, c.logicalOrigin.y, c.deviceExtent.cy, c.logicalExtent.cy};
}
Axis logical_to_device_x(const CRasterizerContext &c) {
    return {c.logicalOrigin.x, c.deviceOrigin.x, c.logicalExtent.cx, c.deviceExtent.cx};
}
Axis logical_to_device_y(const CRasterizerContext &c) {
    return {c.logicalOrigin.y, c.deviceOrigin.y, c.logicalExtent.cy, c.deviceExtent.cy};
}

// The device pixels `low`..`high` (the field values `a` and `b` in either order) cover the
// logical pixels returned in `a` and `b`, each field taking the end on its side.
void cover(const Axis &axis, LONG &a, LONG &b) {
    // A pixel v is treated as the span from v to v + 1, hence the `high + 1` below. With zero
    // origins, device extent 2 and logical extent 3, device pixel 1 spans 1.5 to 3 and is covered
    // by logical pixels 1..2.
    int64_t low = std::min(a, b), high = std::max(a, b);
    int64_t n0 = (low - axis.fromOrigin) * axis.toExtent;
    int64_t n1 = (high + 1 - axis.fromOrigin) * axis.toExtent;
    int64_t d = axis.fromExtent;
    // On a flipped axis the end computed from `low` is the larger one, so min and max pick the
    // outer ends in either direction.
    int64_t first = axis.toOrigin + std::min(divide_floor(n0, d), divide_floor(n1, d));
    int64_t last = axis.toOrigin + std::max(divide_ceil(n0, d), divide_ceil(n1, d)) - 1;
    last = std::max(last, first);
    // Keeps each field on its own edge: on a flipped axis the field that held the low device end
    // receives the high logical one.
    bool aIsLow = a <= b;
    bool aGetsFirst = aIsLow == axis.increasing();
    a = clamp_long(aGetsFirst ? first : last);
    b = clamp_long(aGetsFirst ? last : first);
}

} // namespace

extern "C" {

TVX_EXPORT void RIPContextGetMappingMode(CRasterizerContext *context, POINT &logical, POINT &device,
                                         SIZE &logicalSize, SIZE &deviceSize) {
    if (!context)
        return;
    logical = context->logicalOrigin;
    device = context->deviceOrigin;
    logicalSize = context->logicalExtent;
    deviceSize = context->deviceExtent;
}

TVX_EXPORT BOOL RIPSetMappingMode(CRasterizerContext *context, POINT logical, POINT device,
                                  SIZE logicalSize, SIZE deviceSize) {
    // Zero extents are refused because they would become divisors in the conversions. The check
    // comes before the first assignment, so a refused call leaves the old mapping whole. Negative
    // extents are accepted.
    if (!context || !logicalSize.cx || !logicalSize.cy || !deviceSize.cx || !deviceSize.cy)
        return FALSE;
    context->logicalOrigin = logical;
    context->deviceOrigin = device;
    context->logicalExtent = logicalSize;
    context->deviceExtent = deviceSize;
    return TRUE;
}

// Converts in place; a count of 0 or less changes nothing. Rounding means that converting back
// need not return the same point.
TVX_EXPORT void RIPDevPtToLogPt(const CRasterizerContext *context, POINT *points, int count) {
    if (!context || !points)
        return;
    Axis x = device_to_logical_x(*context), y = device_to_logical_y(*context);
    for (int i = 0; i < count; ++i)
        points[i] = POINT{x.map(points[i].x), y.map(points[i].y)};
}

TVX_EXPORT void RIPLogPtToDevPt(const CRasterizerContext *context, POINT *points, int count) {
    if (!context || !points)
        return;
    Axis x = logical_to_device_x(*context), y = logical_to_device_y(*context);
    for (int i = 0; i < count; ++i)
        points[i] = POINT{x.map(points[i].x), y.map(points[i].y)};
}

TVX_EXPORT void RIPDevRectToLogRect(const CRasterizerContext *context, RRect *rect) {
    if (!context || !rect)
        return;
    // The corners are converted as plain points, so a flipped axis can leave left greater than
    // right, and partly covered pixels are not added as `cover` does.
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    RIPDevPtToLogPt(context, corners, 2);
    *rect = RRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

TVX_EXPORT void RIPLogRectToDevRect(const CRasterizerContext *context, RRect *rect) {
    if (!context || !rect)
        return;
    POINT corners[2] = {{rect->left, rect->top}, {rect->right, rect->bottom}};
    RIPLogPtToDevPt(context, corners, 2);
    *rect = RRect{corners[0].x, corners[0].y, corners[1].x, corners[1].y};
}

TVX_EXPORT void RIPDevRectToLargestLogRect(const CRasterizerContext *context, RRect *rect) {
    if (!context || !rect)
        return;
    cover(device_to_logical_x(*context), rect->left, rect->right);
    // `bottom` is passed first, so when both fields are equal it counts as the low end; swapping
    // the arguments would change the result for such rectangles.
    cover(device_to_logical_y(*context), rect->bottom, rect->top);
}

// Without a context the distance comes back unchanged, as if the scale were 1. With logical extent
// 100 and device extent 300, 7 becomes 21.
TVX_EXPORT LONG RIPLogHIntToDevInt(const CRasterizerContext *context, LONG distance) {
    return context ? logical_to_device_x(*context).scale(distance) : distance;
}

TVX_EXPORT LONG RIPDevHIntToLogInt(const CRasterizerContext *context, LONG distance) {
    return context ? device_to_logical_x(*context).scale(distance) : distance;
}

TVX_EXPORT LONG RIPDevVIntToLogInt(const CRasterizerContext *context, LONG distance) {
    return context ? device_to_logical_y(*context).scale(distance) : distance;
}
}
