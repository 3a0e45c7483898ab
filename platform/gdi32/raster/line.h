// Lines one pixel wide (cosmetic pens): every pixel from the start up to, not including, the
// end point, reported as runs along rows; and wide pens as outlines through FreeType's stroker.
#pragma once

#include <vector>

#include "fill.h"

namespace tvx::gdi::raster {

struct IntPoint {
    int x = 0, y = 0;
    bool operator==(const IntPoint &) const = default;
};

// The pixels of the line from `a` towards `b`, without `b` itself. The minor coordinate of each
// step is the line's exact value rounded half towards the end point's side.
void cosmetic_line(IntPoint a, IntPoint b, const RunSink &sink);

enum class LineCap { Round, Square, Flat };
enum class LineJoin { Round, Bevel, Miter };

struct StrokeStyle {
    double width = 1;
    LineCap cap = LineCap::Round;
    LineJoin join = LineJoin::Round;
    double miter_limit = 10;
};

// The area a wide pen covers along a path of points (device pixels); `closed` joins the last
// point back to the first. Fill the result with the winding rule.
Outline stroke_polyline(const std::vector<PointF> &points, bool closed, const StrokeStyle &style);

} // namespace tvx::gdi::raster
