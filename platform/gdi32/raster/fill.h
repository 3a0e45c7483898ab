// Filling outlines of lines and quadratic and cubic Bezier pieces through FreeType's anti-aliasing
// rasteriser: aliased fills give runs of whole pixels (a pixel is inside when at least half of
// it is covered, ties going to the left and top), coverage fills give every pixel's share.
#pragma once

#include <functional>
#include <type_traits>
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
    // Room for `points` more points; clear() empties the outline and keeps the room, so that one
    // outline can take figure after figure without allocating.
    void reserve(size_t points);
    void clear();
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

// The rasteriser's coverage spans of the outline's pixels inside `clip`, a scan line at a time,
// to `spans` with `user`. False as for the fills below.
bool render_coverage_spans(const Outline &outline, FillRule rule, const IntRect &clip,
                           FT_SpanFunc spans, void *user);

// Fill the outline's pixels inside `clip`. False when the outline is beyond the rasteriser's
// limits (more than 32767 points or figures) or the rasteriser fails; nothing is reported then.
// Figures reaching far beyond the clip box are first cut to a box around it.
bool fill_runs(const Outline &outline, FillRule rule, const IntRect &clip, const RunSink &sink);
// The rasteriser's callback and its user pointer for a sink that takes a row's spans,
// sink(y, spans, count), called directly.
template <class Sink> void hand_row_to(int y, int count, const FT_Span *spans, void *user) {
    (*static_cast<Sink *>(user))(y, spans, count);
}
template <class Sink> void *user_of(Sink &sink) {
    return const_cast<void *>(static_cast<const void *>(&sink));
}

// The coverage form a row at a time: sink(y, spans, count) with the rasteriser's spans of row
// y, left to right; the sink is called directly, as glyphs give many short spans.
template <class RowSink>
bool fill_coverage_rows(const Outline &outline, FillRule rule, const IntRect &clip,
                        RowSink &&sink) {
    using Sink = std::remove_reference_t<RowSink>;
    return render_coverage_spans(outline, rule, clip, hand_row_to<Sink>, user_of(sink));
}
// The same span by span: sink(y, first x, pixel count, coverage 0 to 255).
template <class CoverageSink>
bool fill_coverage(const Outline &outline, FillRule rule, const IntRect &clip,
                   CoverageSink &&sink) {
    return fill_coverage_rows(outline, rule, clip, [&](int y, const FT_Span *spans, int count) {
        for (int i = 0; i < count; ++i)
            sink(y, spans[i].x, spans[i].len, spans[i].coverage);
    });
}

// A point of a FreeType glyph (26.6, y up) placed with the glyph's origin at `origin` in device
// pixels (y down).
inline PointF placed_glyph_point(PointF origin, const FT_Vector &v) {
    return {origin.x + v.x / 64.0, origin.y - v.y / 64.0};
}

// A glyph outline of FreeType (26.6, y up) filled with its origin at `origin` in device pixels
// (y down), a row of coverage spans at a time: the same spans as fill_coverage_rows gives for
// an Outline of the glyph's decomposed pieces placed there, without that Outline. OutOfRange
// (nothing drawn) when a point lies beyond the rasteriser's range: that Outline is then filled
// the usual way, which cuts far figures.
enum class GlyphFill { Drawn, Failed, OutOfRange };
GlyphFill render_glyph_coverage_spans(const FT_Outline &glyph, PointF origin, const IntRect &clip,
                                      FT_SpanFunc spans, void *user);
template <class RowSink>
GlyphFill fill_glyph_coverage_rows(const FT_Outline &glyph, PointF origin, const IntRect &clip,
                                   RowSink &&sink) {
    using Sink = std::remove_reference_t<RowSink>;
    return render_glyph_coverage_spans(glyph, origin, clip, hand_row_to<Sink>, user_of(sink));
}

} // namespace tvx::gdi::raster
