// Flattening of cubic Bezier segments by adaptive subdivision: a piece is split in half until
// its control points lie within the tolerance of its chord, or the point budget is used up.
#include <algorithm>
#include <cmath>

#include "rounding.h"
#include "tvxutl/matrix.h"

namespace {

struct Vec {
    double x, y;
};

Vec mid(Vec a, Vec b) {
    return {(a.x + b.x) / 2, (a.y + b.y) / 2};
}

// Distance of p from the segment a-b.
double distance_to_chord(Vec p, Vec a, Vec b) {
    double dx = b.x - a.x, dy = b.y - a.y;
    double length2 = dx * dx + dy * dy;
    double t =
        length2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / length2, 0.0, 1.0) : 0.0;
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

class Flattener {
public:
    Flattener(POINT start, POINT *out, int maxPoints) : last_(start), out_(out), room_(maxPoints) {}

    void flatten(Vec p0, Vec p1, Vec p2, Vec p3, int depth, double tolerance) {
        bool flat = distance_to_chord(p1, p0, p3) <= tolerance &&
                    distance_to_chord(p2, p0, p3) <= tolerance;
        if (flat || depth == 0) {
            emit(p3);
            return;
        }
        Vec a = mid(p0, p1), b = mid(p1, p2), c = mid(p2, p3);
        Vec d = mid(a, b), e = mid(b, c);
        Vec m = mid(d, e);
        flatten(p0, a, d, m, depth - 1, tolerance);
        flatten(m, e, c, p3, depth - 1, tolerance);
    }

    // Writes the end point when every piece rounded onto the start.
    int finish(POINT end) {
        if (written_ == 0 && room_ > 0)
            out_[written_++] = end;
        return written_;
    }

private:
    void emit(Vec p) {
        POINT q{tvx::utl::round_to_long(p.x), tvx::utl::round_to_long(p.y)};
        if ((q.x == last_.x && q.y == last_.y) || written_ == room_)
            return;
        out_[written_++] = q;
        last_ = q;
    }

    POINT last_;
    POINT *out_;
    int room_;
    int written_ = 0;
};

} // namespace

extern "C" {

TVX_EXPORT int WINAPI UTLAdaptiveBezToLinesEx(const POINT *bezier, POINT *out, int maxPoints,
                                              LONG tolerance) {
    if (!bezier || !out || maxPoints < 1)
        return 0;
    // 2^depth pieces at most, so the budget always holds the last piece's end point.
    int depth = 0;
    while (depth < 16 && (2 << depth) <= maxPoints)
        ++depth;
    Vec p[4];
    for (int i = 0; i < 4; ++i)
        p[i] = {double(bezier[i].x), double(bezier[i].y)};
    Flattener flattener(bezier[0], out, maxPoints);
    flattener.flatten(p[0], p[1], p[2], p[3], depth, std::max<LONG>(tolerance, 1));
    return flattener.finish(bezier[3]);
}

} // extern "C"
