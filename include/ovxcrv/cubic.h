// The point of a cubic segment at a parameter: the one formula by which the curve library
// flattens its segments, and which anything that must flatten them the same way uses too.
#pragma once

namespace tvx::crv {

struct Point2 {
    double x = 0, y = 0;
};

inline Point2 cubic_point(Point2 p0, Point2 c1, Point2 c2, Point2 p3, double t) {
    double u = 1.0 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

} // namespace tvx::crv
