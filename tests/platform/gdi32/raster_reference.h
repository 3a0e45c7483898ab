// Independent answers for fill tests: FreeType's monochrome render of polygons, centre sampling
// by winding numbers, and the pixels where area and centre sampling may honestly disagree.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iterator>
#include <set>
#include <vector>

#include <ft2build.h>
#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "raster/fill.h"

namespace raster_test {

using tvx::gdi::raster::FillRule;
using tvx::gdi::raster::PointF;
using Polygons = std::vector<std::vector<PointF>>;

using Pixels = std::set<std::pair<int, int>>; // (x, y)

// FreeType's monochrome rasteriser, which samples pixel centres, over the same polygons.
inline Pixels freetype_mono(const std::vector<std::vector<PointF>> &polys, FillRule rule,
                            int size) {
    FT_Library lib;
    EXPECT_EQ(FT_Init_FreeType(&lib), 0);
    std::vector<FT_Vector> pts;
    std::vector<char> tags;
    std::vector<short> ends;
    for (const auto &poly : polys) {
        for (auto p : poly) {
            pts.push_back({FT_Pos(std::lround(p.x * 64)), FT_Pos(std::lround(p.y * 64))});
            tags.push_back(FT_CURVE_TAG_ON);
        }
        ends.push_back(short(pts.size() - 1));
    }
    FT_Outline o{};
    o.n_points = short(pts.size());
    o.n_contours = short(ends.size());
    o.points = pts.data();
    o.tags = tags.data();
    o.contours = ends.data();
    o.flags =
        (rule == FillRule::Alternate ? FT_OUTLINE_EVEN_ODD_FILL : 0) | FT_OUTLINE_IGNORE_DROPOUTS;
    std::vector<unsigned char> buffer(size_t(size) * size / 8);
    FT_Bitmap bm{};
    bm.rows = unsigned(size);
    bm.width = unsigned(size);
    bm.pitch = size / 8;
    bm.buffer = buffer.data();
    bm.pixel_mode = FT_PIXEL_MODE_MONO;
    bm.num_grays = 2;
    EXPECT_EQ(FT_Outline_Get_Bitmap(lib, &o, &bm), 0);
    FT_Done_FreeType(lib);
    Pixels px;
    // The bitmap's first row is the top of the outline's y-up space: row r holds y = size-1-r.
    for (int r = 0; r < size; ++r)
        for (int x = 0; x < size; ++x)
            if (buffer[size_t(r * bm.pitch + x / 8)] & (0x80 >> (x & 7)))
                px.insert({x, size - 1 - r});
    return px;
}

// The winding number of a point for closed polygons (y down, any orientation).
inline int winding_at(const std::vector<std::vector<PointF>> &polys, double x, double y) {
    int w = 0;
    for (const auto &poly : polys)
        for (size_t i = 0; i < poly.size(); ++i) {
            PointF a = poly[i], b = poly[(i + 1) % poly.size()];
            if ((a.y <= y) == (b.y <= y))
                continue;
            double cx = a.x + (y - a.y) * (b.x - a.x) / (b.y - a.y);
            if (cx > x)
                w += a.y < b.y ? 1 : -1;
        }
    return w;
}

inline Pixels centre_sampled(const std::vector<std::vector<PointF>> &polys, FillRule rule,
                             int size) {
    Pixels px;
    for (int y = 0; y < size; ++y)
        for (int x = 0; x < size; ++x) {
            int w = winding_at(polys, x + 0.5, y + 0.5);
            if (rule == FillRule::Alternate ? (w & 1) : w != 0)
                px.insert({x, y});
        }
    return px;
}

// Whether segment a-b passes through the open pixel square (x, y).
inline bool crosses_pixel(PointF a, PointF b, int x, int y) {
    double t0 = 0, t1 = 1, dx = b.x - a.x, dy = b.y - a.y;
    double p[4] = {-dx, dx, -dy, dy};
    double q[4] = {a.x - x, x + 1 - a.x, a.y - y, y + 1 - a.y};
    for (int i = 0; i < 4; ++i) {
        if (p[i] == 0) {
            if (q[i] <= 0)
                return false;
            continue;
        }
        double t = q[i] / p[i];
        if (p[i] < 0)
            t0 = std::max(t0, t);
        else
            t1 = std::min(t1, t);
    }
    return t0 < t1;
}

inline double distance_to_segment(PointF p, PointF a, PointF b) {
    double dx = b.x - a.x, dy = b.y - a.y, len2 = dx * dx + dy * dy;
    double t = len2 > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len2, 0.0, 1.0) : 0;
    return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
}

// Pixels holding a vertex, crossed by more than one edge, or whose centre lies within the tie
// shift (1/64 pixel each way) of an edge: there the share of area and the centre may honestly
// disagree. Everywhere else an edge leaves the centre on the larger side.
inline bool ambiguous(const std::vector<std::vector<PointF>> &polys, int x, int y) {
    int edges = 0;
    PointF centre{x + 0.5, y + 0.5};
    for (const auto &poly : polys)
        for (size_t i = 0; i < poly.size(); ++i) {
            PointF a = poly[i], b = poly[(i + 1) % poly.size()];
            if (std::floor(a.x) == x && std::floor(a.y) == y)
                return true;
            if (distance_to_segment(centre, a, b) < 0.03)
                return true;
            edges += crosses_pixel(a, b, x, y) ? 1 : 0;
        }
    return edges > 1;
}

inline int unexplained(const Pixels &ours, const Pixels &reference,
                       const std::vector<std::vector<PointF>> &polys) {
    Pixels diff;
    std::set_symmetric_difference(ours.begin(), ours.end(), reference.begin(), reference.end(),
                                  std::inserter(diff, diff.begin()));
    int n = 0;
    for (auto [x, y] : diff)
        n += ambiguous(polys, x, y) ? 0 : 1;
    return n;
}

} // namespace raster_test
