// Region combination by a sweep over the band edges of both operands.
#include "region.h"

#include <algorithm>

namespace tvx::gdi::raster {
namespace {

using Intervals = std::vector<Region::Interval>;

// Holds a region as bands sorted by row, each with sorted x intervals, and combines two regions by
// sweeping their edges, first in y and then in x within each strip. Between neighbouring edges
// neither operand changes, so a test at the start of a piece decides all of it. Bands without
// intervals are not stored, which bounds() relies on. Combining and building from runs end with
// coalesce(), which joins equal bands that touch.
bool keep(RegionOp op, bool a, bool b) {
    switch (op) {
    case RegionOp::And:
        return a && b;
    case RegionOp::Or:
        return a || b;
    case RegionOp::Xor:
        return a != b;
    case RegionOp::Diff:
        return a && !b;
    }
    return false;
}

// Combines two sorted, disjoint interval lists by walking their edges.
Intervals combine(const Intervals &a, const Intervals &b, RegionOp op) {
    std::vector<int> edges;
    for (const auto *list : {&a, &b})
        for (const auto &iv : *list) {
            edges.push_back(iv.left);
            edges.push_back(iv.right);
        }
    std::sort(edges.begin(), edges.end());
    edges.erase(std::unique(edges.begin(), edges.end()), edges.end());
    Intervals out;
    size_t ia = 0, ib = 0;
    // For [0, 10) and [5, 15) the edges are 0, 5, 10, 15. Diff keeps [0, 5), while Xor keeps [0,
    // 5) and [10, 15).
    for (size_t i = 0; i + 1 < edges.size(); ++i) {
        int x = edges[i];
        // x only grows and the lists are sorted, so both indices move forward only. Right ends are
        // exclusive: an interval ending at x is already over.
        while (ia < a.size() && a[ia].right <= x)
            ++ia;
        while (ib < b.size() && b[ib].right <= x)
            ++ib;
        bool inA = ia < a.size() && a[ia].left <= x;
        bool inB = ib < b.size() && b[ib].left <= x;
        if (!keep(op, inA, inB))
            continue;
        // Joins pieces that were split only by an edge of the other list: Or on the example above
        // gives one interval [0, 15).
        if (!out.empty() && out.back().right == x)
            out.back().right = edges[i + 1];
        else
            out.push_back({x, edges[i + 1]});
    }
    return out;
}

} // namespace

Region::Region(const IntRect &r) {
    // An empty rectangle adds no band, so empty() is true for it.
    if (!r.empty())
        bands_.push_back({r.top, r.bottom, {{r.left, r.right}}});
}

Region Region::from_runs(std::vector<IntRect> rows) {
    // Brings the runs of a row together from left to right, which the band and merge tests below
    // depend on.
    std::sort(rows.begin(), rows.end(), [](const IntRect &a, const IntRect &b) {
        return a.top != b.top ? a.top < b.top : a.left < b.left;
    });
    Region r;
    for (const auto &run : rows) {
        if (run.empty())
            continue;
        // A band takes its bottom from its first run, which is right because all runs are one row
        // high.
        if (r.bands_.empty() || r.bands_.back().top != run.top) {
            r.bands_.push_back({run.top, run.bottom, {}});
        }
        auto &band = r.bands_.back();
        // Runs of one row may touch or overlap; they merge.
        if (!band.intervals.empty() && band.intervals.back().right >= run.left)
            band.intervals.back().right = std::max(band.intervals.back().right, run.right);
        else
            band.intervals.push_back({run.left, run.right});
    }
    r.coalesce();
    return r;
}

IntRect Region::bounds() const {
    if (bands_.empty())
        return {};
    // Intervals are sorted, so the first left and last right edge span a band. Top and bottom come
    // straight from the first and last band.
    IntRect box{bands_.front().intervals.front().left, bands_.front().top,
                bands_.front().intervals.back().right, bands_.back().bottom};
    for (const auto &b : bands_) {
        box.left = std::min(box.left, b.intervals.front().left);
        box.right = std::max(box.right, b.intervals.back().right);
    }
    return box;
}

const Region::Band *Region::band_at(int y) const {
    // Finds the first band that ends below y; it may still start below y too. With bands [0, 4)
    // and [10, 12), y = 5 finds the second, and the test on its top rejects it.
    auto it = std::upper_bound(bands_.begin(), bands_.end(), y,
                               [](int v, const Band &b) { return v < b.bottom; });
    if (it == bands_.end() || it->top > y)
        return nullptr;
    return &*it;
}

bool Region::contains(int x, int y) const {
    bool inside = false;
    // A range one pixel wide: the callback runs only if an interval covers x.
    for_each_in_row(y, x, x + 1, [&](int, int) { inside = true; });
    return inside;
}

bool Region::overlaps(const IntRect &rect) const {
    if (rect.empty())
        return false;
    for (const auto &b : bands_) {
        // Edges are exclusive at the bottom and right, so a rectangle that merely touches the
        // region does not overlap it.
        if (b.bottom <= rect.top || b.top >= rect.bottom)
            continue;
        for (const auto &iv : b.intervals)
            if (iv.right > rect.left && iv.left < rect.right)
                return true;
    }
    return false;
}

std::vector<IntRect> Region::rects() const {
    std::vector<IntRect> out;
    for (const auto &b : bands_)
        for (const auto &iv : b.intervals)
            out.push_back({iv.left, b.top, iv.right, b.bottom});
    return out;
}

Region Region::combined(const Region &other, RegionOp op) const {
    std::vector<int> ys;
    for (const auto *r : {this, &other})
        for (const auto &b : r->bands_) {
            ys.push_back(b.top);
            ys.push_back(b.bottom);
        }
    std::sort(ys.begin(), ys.end());
    ys.erase(std::unique(ys.begin(), ys.end()), ys.end());
    Region out;
    // Stands for an operand with no band in this strip. Being a named object, it lets both choices
    // below bind by reference without copying a list.
    static const Intervals kNone;
    size_t ia = 0, ib = 0;
    for (size_t i = 0; i + 1 < ys.size(); ++i) {
        int y = ys[i];
        while (ia < bands_.size() && bands_[ia].bottom <= y)
            ++ia;
        while (ib < other.bands_.size() && other.bands_[ib].bottom <= y)
            ++ib;
        // The index has skipped bands that ended, but the next one may start further down, hence
        // the test on its top.
        const Intervals &a =
            ia < bands_.size() && bands_[ia].top <= y ? bands_[ia].intervals : kNone;
        const Intervals &b = ib < other.bands_.size() && other.bands_[ib].top <= y
                                 ? other.bands_[ib].intervals
                                 : kNone;
        Intervals row = combine(a, b, op);
        // Skipping empty strips keeps every stored band non-empty.
        if (!row.empty())
            out.bands_.push_back({y, ys[i + 1], std::move(row)});
    }
    out.coalesce();
    return out;
}

void Region::offset(int dx, int dy) {
    // Moving everything by the same amount keeps order and gaps, so no coalescing is needed.
    for (auto &b : bands_) {
        b.top += dy;
        b.bottom += dy;
        for (auto &iv : b.intervals) {
            iv.left += dx;
            iv.right += dx;
        }
    }
}

// Neighbouring bands with the same intervals become one.
void Region::coalesce() {
    std::vector<Band> out;
    for (auto &b : bands_) {
        // The bands must touch as well as match; otherwise the join would fill the gap between
        // them. Rows [0, 1) and [1, 2) with equal intervals become [0, 2).
        if (!out.empty() && out.back().bottom == b.top && out.back().intervals == b.intervals)
            out.back().bottom = b.bottom;
        else
            out.push_back(std::move(b));
    }
    bands_ = std::move(out);
}

} // namespace tvx::gdi::raster
