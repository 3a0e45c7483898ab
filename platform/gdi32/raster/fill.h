// Filling outlines of lines and quadratic and cubic Bezier pieces through FreeType's anti-aliasing
// rasteriser: aliased fills give runs of whole pixels (a pixel is inside when at least half of
// it is covered, ties going to the left and top), coverage fills give every pixel's share.
#pragma once

#include <functional>
#include <vector>

#include "geometry.h"

#include <ft2build.h>
#include FT_FREETYPE_H

namespace tvx::gdi::raster {

enum class FillRule {
    Alternate, // even-odd
    Winding,   // non-zero
};

// Figures in device pixels (y down); each figure is closed back to its start.
class Outline {
public:
    void move_to(PointF p);
    void line_to(PointF p);
    void cubic_to(PointF c1, PointF c2, PointF p);
    // A quadratic piece, kept as it is: the rasteriser flattens it as finely as it does the
    // quadratic pieces of a TrueType glyph.
    void conic_to(PointF control, PointF p);
    // Adds a closed polygon.
    void add_polygon(const PointF *points, int count);
    void translate(double dx, double dy);
    // The last point, or (0, 0) when there is none.
    PointF current() const { return points_.empty() ? PointF{} : points_.back(); }

    bool empty() const { return points_.empty(); }
    int point_count() const { return int(points_.size()); }
    int figure_count() const { return int(ends_.size()); }

private:
    friend class OutlineRenderer;
    void begin_if_needed(PointF p);
    std::vector<PointF> points_;
    std::vector<char> tags_; // FreeType's curve tags
    std::vector<int> ends_;  // the last point of each finished figure
    bool open_ = false;
};

// y, first x, x past the end.
using RunSink = std::function<void(int y, int x0, int x1)>;
// y, first x, pixel count, coverage 0 to 255.
using CoverageSink = std::function<void(int y, int x, int count, int coverage)>;

// Fill the outline's pixels inside `clip`. False when the outline is beyond the rasteriser's
// limits (more than 32767 points or figures) or the rasteriser fails; nothing is reported then.
// Figures reaching far beyond the clip box are first cut to a box around it.
bool fill_runs(const Outline &outline, FillRule rule, const IntRect &clip, const RunSink &sink);
bool fill_coverage(const Outline &outline, FillRule rule, const IntRect &clip,
                   const CoverageSink &sink);

} // namespace tvx::gdi::raster
