// Regions as bands of rows, each with sorted, disjoint x intervals: the boolean combinations of
// clip and drawing regions, tests and the rectangle list.
#pragma once

#include <vector>

#include "geometry.h"

namespace tvx::gdi::raster {

enum class RegionOp { And, Or, Xor, Diff };

class Region {
public:
    struct Interval {
        int left, right;
        bool operator==(const Interval &) const = default;
    };
    struct Band {
        int top, bottom;
        std::vector<Interval> intervals;
        bool operator==(const Band &) const = default;
    };

    Region() = default;
    explicit Region(const IntRect &rect);
    // Runs one row high (left, y, right, y + 1) in any order, as the outline filler reports them.
    static Region from_runs(std::vector<IntRect> rows);

    bool empty() const { return bands_.empty(); }
    IntRect bounds() const;
    bool contains(int x, int y) const;
    bool overlaps(const IntRect &rect) const;
    // The region's rectangles, top to bottom and left to right, none overlapping.
    std::vector<IntRect> rects() const;
    const std::vector<Band> &bands() const { return bands_; }

    Region combined(const Region &other, RegionOp op) const;
    void offset(int dx, int dy);

    // The intervals of row y cut to [x0, x1): calls f(left, right) for each.
    template <class F> void for_each_in_row(int y, int x0, int x1, F f) const {
        const Band *band = band_at(y);
        if (!band)
            return;
        for (const auto &iv : band->intervals) {
            if (iv.right <= x0)
                continue;
            if (iv.left >= x1)
                break;
            f(std::max(iv.left, x0), std::min(iv.right, x1));
        }
    }

    bool operator==(const Region &) const = default;

private:
    const Band *band_at(int y) const;
    void coalesce();
    std::vector<Band> bands_;
};

} // namespace tvx::gdi::raster
