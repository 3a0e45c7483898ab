// Small geometry values of the raster layer: device points with fractions and integer
// rectangles (right and bottom exclusive).
#pragma once

#include <algorithm>

namespace tvx::gdi::raster {

struct PointF {
    double x = 0, y = 0;
    bool operator==(const PointF &) const = default;
};

struct IntRect {
    int left = 0, top = 0, right = 0, bottom = 0;

    bool empty() const { return left >= right || top >= bottom; }
    int width() const { return right - left; }
    int height() const { return bottom - top; }
    bool contains(int x, int y) const { return x >= left && x < right && y >= top && y < bottom; }
    IntRect intersected(const IntRect &o) const {
        return {std::max(left, o.left), std::max(top, o.top), std::min(right, o.right),
                std::min(bottom, o.bottom)};
    }
    bool operator==(const IntRect &) const = default;
};

} // namespace tvx::gdi::raster
