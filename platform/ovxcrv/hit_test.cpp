// Hit tests of a path's nodes and segments, and the lookup of a node's control points. Segments
// are tested as polylines: a line as itself, a cubic one as CRV_CURVE_PIECES straight pieces.
#include <algorithm>
#include <array>
#include <cmath>
#include <span>

#include "ovxcrv/cubic.h"
#include "ovxcrv/ovxcrv.h"

namespace {

using tvx::crv::Point2;

// A rectangle with its edges in order, edges included.
struct Box {
    double left, bottom, right, top;

    static Box of(const RECT &r) {
        return {double(std::min(r.left, r.right)), double(std::min(r.top, r.bottom)),
                double(std::max(r.left, r.right)), double(std::max(r.top, r.bottom))};
    }
    bool holds(Point2 p) const {
        return p.x >= left && p.x <= right && p.y >= bottom && p.y <= top;
    }
};

Point2 at(const POINT *points, int i) {
    return {double(points[i].x), double(points[i].y)};
}

bool is_control(NODETYPE type) {
    return RIP_NODE_KIND(type) == RIP_NODE_CONTROL;
}

// Whether the piece a-b meets the box (Liang-Barsky clipping of its parameter range).
bool piece_meets(Point2 a, Point2 b, const Box &box) {
    double t0 = 0, t1 = 1;
    const double d[2] = {b.x - a.x, b.y - a.y};
    const double lo[2] = {box.left - a.x, box.bottom - a.y};
    const double hi[2] = {box.right - a.x, box.top - a.y};
    for (int axis = 0; axis < 2; ++axis) {
        if (d[axis] == 0) {
            if (lo[axis] > 0 || hi[axis] < 0)
                return false;
            continue;
        }
        double ta = lo[axis] / d[axis], tb = hi[axis] / d[axis];
        if (ta > tb)
            std::swap(ta, tb);
        t0 = std::max(t0, ta);
        t1 = std::min(t1, tb);
        if (t0 > t1)
            return false;
    }
    return true;
}

// The parameter (0 to 1 over the piece) of the piece's point nearest p, and its squared distance.
std::pair<double, double> nearest_on_piece(Point2 a, Point2 b, Point2 p) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length = dx * dx + dy * dy;
    double t =
        length > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length, 0.0, 1.0) : 0.0;
    double ex = a.x + t * dx - p.x, ey = a.y + t * dy - p.y;
    return {t, ex * ex + ey * ey};
}

// A segment as a polyline of at most CRV_CURVE_PIECES + 1 points.
struct Polyline {
    std::array<Point2, CRV_CURVE_PIECES + 1> points;
    int count = 0;
    std::span<const Point2> view() const { return {points.data(), size_t(count)}; }
};

Polyline line(Point2 a, Point2 b) {
    Polyline p;
    p.points[0] = a;
    p.points[1] = b;
    p.count = 2;
    return p;
}

Polyline cubic(Point2 p0, Point2 c1, Point2 c2, Point2 p3) {
    Polyline p;
    for (int i = 0; i <= CRV_CURVE_PIECES; ++i)
        p.points[size_t(i)] = tvx::crv::cubic_point(p0, c1, c2, p3, double(i) / CRV_CURVE_PIECES);
    p.count = CRV_CURVE_PIECES + 1;
    return p;
}

// Calls visit(end node, polyline) for each segment in order until it returns true; the closing
// segment of a closed sub-path comes after its last node's own segment.
template <class Visit>
int walk_segments(const POINT *points, const NODETYPE *types, int count, Visit visit) {
    int start = -1, previous = -1;
    for (int i = 0; i < count; ++i) {
        NODETYPE kind = RIP_NODE_KIND(types[i]);
        if (kind == RIP_NODE_CONTROL)
            continue;
        if (kind == RIP_NODE_MOVE || previous < 0) {
            start = previous = i;
        } else {
            bool curve = kind == RIP_NODE_CURVE && i - 2 > previous && is_control(types[i - 1]) &&
                         is_control(types[i - 2]);
            Polyline segment = curve ? cubic(at(points, previous), at(points, i - 2),
                                             at(points, i - 1), at(points, i))
                                     : line(at(points, previous), at(points, i));
            if (visit(i, segment))
                return i;
            previous = i;
        }
        if ((types[i] & RIP_NODE_CLOSED) && start >= 0 && start != i) {
            if (visit(i, line(at(points, i), at(points, start))))
                return i;
            start = previous = -1;
        }
    }
    return -1;
}

} // namespace

extern "C" {

TVX_EXPORT int CRV_NodeHit(const RECT *rect, const POINT *points, const NODETYPE *types,
                           int count) {
    if (!rect || !points || !types)
        return -1;
    Box box = Box::of(*rect);
    for (int i = 0; i < count; ++i)
        if (!is_control(types[i]) && box.holds(at(points, i)))
            return i;
    return -1;
}

TVX_EXPORT int CRV_PathHit(const RECT *rect, POINT point, double *t, const POINT *points,
                           const NODETYPE *types, int count) {
    if (!rect || !points || !types)
        return -1;
    Box box = Box::of(*rect);
    Point2 p{double(point.x), double(point.y)};
    return walk_segments(points, types, count, [&](int, const Polyline &segment) {
        auto pieces = segment.view();
        bool hit = false;
        for (size_t k = 0; k + 1 < pieces.size() && !hit; ++k)
            hit = piece_meets(pieces[k], pieces[k + 1], box);
        if (!hit)
            return false;
        if (t) {
            double best = -1, bestT = 0;
            double share = 1.0 / double(pieces.size() - 1);
            for (size_t k = 0; k + 1 < pieces.size(); ++k) {
                auto [local, distance] = nearest_on_piece(pieces[k], pieces[k + 1], p);
                if (best < 0 || distance < best) {
                    best = distance;
                    bestT = (double(k) + local) * share;
                }
            }
            *t = bestT;
        }
        return true;
    });
}

TVX_EXPORT int NNControl(const NODETYPE *types, int index, int count) {
    if (!types || index < 0 || index >= count)
        return -1;
    if (RIP_NODE_KIND(types[index]) == RIP_NODE_CURVE && index >= 2 &&
        is_control(types[index - 1]) && is_control(types[index - 2]))
        return index - 2;
    if (index + 2 < count && is_control(types[index + 1]) && is_control(types[index + 2]))
        return index + 1;
    return -1;
}

} // extern "C"
