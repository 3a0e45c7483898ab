// The outline buffer that the font sources fill and the marking pass that finishes every node
// list.
#include "fontbay/outline_nodes.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <new>
#include <numbers>

namespace fontbay {
namespace {

constexpr double kSmoothLimit = std::numbers::pi / 12;     // 15 degrees
constexpr double kSmoothTangent = 2 - std::numbers::sqrt3; // tan(15 degrees)
// How far, relative to the limit, the products must stay from it to decide without the angles;
// their rounding is some 1e-15 of it.
constexpr double kProductMargin = 1e-9;

double direction(const POINT &from, const POINT &to) {
    double dx = double(to.x) - double(from.x), dy = double(to.y) - double(from.y);
    if (dx == 0 && dy == 0)
        return 0; // a zero-length segment has no direction of its own
    return std::atan2(dy, dx);
}

// Whether the path turns by less than 15 degrees at `c`, by the difference of the segments'
// directions.
bool smooth_by_angles(const POINT &p, const POINT &c, const POINT &n) {
    double d = direction(p, c) - direction(c, n);
    while (d > std::numbers::pi)
        d -= 2 * std::numbers::pi;
    while (d < -std::numbers::pi)
        d += 2 * std::numbers::pi;
    return -kSmoothLimit < d && d < kSmoothLimit;
}

// The same decision by the cross and dot products of the two segments, which need no angle;
// only a turn within a hair of the limit is left to the angles.
bool smooth_join(const POINT &p, const POINT &c, const POINT &n) {
    double ux = double(c.x) - double(p.x), uy = double(c.y) - double(p.y);
    double vx = double(n.x) - double(c.x), vy = double(n.y) - double(c.y);
    if (ux == 0 && uy == 0)
        ux = 1; // direction 0, as the angles take it
    if (vx == 0 && vy == 0)
        vx = 1;
    double dot = ux * vx + uy * vy;
    if (dot <= 0)
        return false; // a turn of a right angle or more
    double cross = std::fabs(ux * vy - uy * vx), limit = kSmoothTangent * dot;
    if (cross < limit * (1 - kProductMargin))
        return true;
    if (cross > limit * (1 + kProductMargin))
        return false;
    return smooth_by_angles(p, c, n);
}

// Sets kNodeSmooth when the path turns by less than 15 degrees at `c`; clears kNodeSpare.
void test_smoothness(const POINT &p, const POINT &c, const POINT &n, BYTE &type) {
    type &= BYTE(~(kNodeSmooth | kNodeSpare));
    if (smooth_join(p, c, n))
        type |= kNodeSmooth;
}

void clear_smoothness(BYTE &type) {
    type &= BYTE(~(kNodeSmooth | kNodeSpare));
}

bool is_move(BYTE type) {
    return node_kind(type) == kNodeKindMove;
}

} // namespace

bool FMOutlineBuffer::FMOutlineBufferAppend(FMNodePoint point, BYTE type) {
    bool move = is_move(type);
    if (move && lastWasMove_ && count_ > 0) {
        // A move right after a move only shifts where the next contour begins.
        --count_;
    } else if (!has_room(1) && !reserve(count_ * 2)) {
        heapPoints_.reset();
        heapTypes_.reset();
        points_ = localPoints_;
        types_ = localTypes_;
        room_ = kLocalRoom;
        count_ = 0;
        return false;
    }
    put(point, type);
    lastWasMove_ = move;
    last_ = point;
    return true;
}

bool FMOutlineBuffer::reserve(size_t count) {
    if (count <= room_)
        return true;
    if (count > SIZE_MAX / sizeof(POINT))
        return false;
    std::unique_ptr<POINT[]> points(new (std::nothrow) POINT[count]);
    std::unique_ptr<BYTE[]> types(new (std::nothrow) BYTE[count]);
    if (!points || !types)
        return false;
    std::copy_n(points_, count_, points.get());
    std::copy_n(types_, count_, types.get());
    heapPoints_ = std::move(points);
    heapTypes_ = std::move(types);
    points_ = heapPoints_.get();
    types_ = heapTypes_.get();
    room_ = count;
    return true;
}

std::optional<FMCurveNodes> FMOutlineBuffer::take() {
    std::optional<FMCurveNodes> nodes;
    try {
        nodes = FMCurveNodes{{points_, points_ + count_}, {types_, types_ + count_}};
    } catch (const std::bad_alloc &) {
    }
    count_ = 0;
    lastWasMove_ = false;
    last_ = {-16000, -16000};
    return nodes;
}

namespace {

// Marks the contour of nodes [first, end): `first` is its move, or the list's first node when the
// list does not begin with one; no move follows within it. The successor of its last node is
// the node after `first`.
void mark_contour(const POINT *points, BYTE *types, size_t first, size_t end) {
    size_t last = end - 1;
    if (is_move(types[first])) {
        bool endsAtStart = points[last].x == points[first].x && points[last].y == points[first].y;
        // The node before the start: the last one, or the one before it when it is the start.
        // Fewer than two distinct nodes make an open dot, left unmarked.
        size_t before = endsAtStart && last > first ? last - 1 : last;
        if (before > first) {
            types[first] |= kNodeClosed;
            types[last] |= kNodeClosed;
            if (node_kind(types[first + 1]) == kNodeKindControl)
                test_smoothness(points[before], points[first], points[first + 1], types[first]);
            else
                clear_smoothness(types[first]);
        }
    } else if (node_kind(types[first]) != kNodeKindControl) {
        clear_smoothness(types[first]); // the list's first node has no predecessor
    }
    for (size_t i = first + 1; i < end; ++i) {
        BYTE kind = node_kind(types[i]);
        if (kind == kNodeKindControl)
            continue;
        size_t next = i + 1 < end ? i + 1 : first + 1;
        if (kind == kNodeKindCurveEnd || node_kind(types[next]) == kNodeKindControl)
            test_smoothness(points[i - 1], points[i], points[next], types[i]);
        else
            clear_smoothness(types[i]);
    }
}

} // namespace

void FMMarkContour(const POINT *points, BYTE *types, size_t count) {
    if (count > 0)
        mark_contour(points, types, 0, count);
}

void FMMarkNodes(const POINT *points, BYTE *types, size_t count) {
    for (size_t first = 0; first < count;) {
        size_t end = first + 1;
        while (end < count && !is_move(types[end]))
            ++end;
        mark_contour(points, types, first, end);
        first = end;
    }
}

} // namespace fontbay
