// Outline filling with FT_Outline_Render in direct mode: the rasteriser hands each scan line's
// coverage spans to a callback, which turns them into runs or passes them on.
#include "fill.h"

#include <climits>
#include <cmath>
#include <mutex>

#include FT_FREETYPE_H
#include FT_OUTLINE_H

#include "tvxplat/rounding.h"

namespace tvx::gdi::raster {
namespace {

// The rasteriser refuses outlines whose box leaves +-2^24 in 26.6 units; figures beyond this
// many pixels are cut to a box around the clip rectangle first.
constexpr double kCoordinateLimit = 200000;
constexpr double kGuardMargin = 4;

FT_Pos to_26_6(double v) {
    return FT_Pos(round_to_long(std::clamp(v, -kCoordinateLimit, kCoordinateLimit) * 64));
}

void emit_runs(int y, int count, const FT_Span *spans, void *user) {
    const auto &sink = *static_cast<const RunSink *>(user);
    int start = 0, end = 0;
    bool open = false;
    for (int i = 0; i < count; ++i) {
        const FT_Span &s = spans[i];
        if (s.coverage < 128)
            continue;
        if (open && s.x == end) {
            end = s.x + s.len;
            continue;
        }
        if (open)
            sink(y, start, end);
        start = s.x;
        end = s.x + s.len;
        open = true;
    }
    if (open)
        sink(y, start, end);
}

bool out_of_range(PointF p) {
    return !(std::fabs(p.x) < kCoordinateLimit && std::fabs(p.y) < kCoordinateLimit);
}

PointF cubic_point(PointF p0, PointF c1, PointF c2, PointF p3, double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

PointF conic_point(PointF p0, PointF q, PointF p2, double t) {
    double u = 1 - t;
    double a = u * u, b = 2 * u * t, c = t * t;
    return {a * p0.x + b * q.x + c * p2.x, a * p0.y + b * q.y + c * p2.y};
}

// Cuts a polygon to one side of a line (Sutherland-Hodgman); inside(p) >= 0 keeps p. Points
// of the clip box stay inside, so every pixel inside keeps its winding number.
template <class Side>
std::vector<PointF> cut(const std::vector<PointF> &poly, Side side, bool vertical, double at) {
    std::vector<PointF> out;
    for (size_t i = 0; i < poly.size(); ++i) {
        PointF a = poly[i], b = poly[(i + 1) % poly.size()];
        bool ina = side(a) >= 0, inb = side(b) >= 0;
        if (ina)
            out.push_back(a);
        if (ina != inb) {
            double t = vertical ? (at - a.x) / (b.x - a.x) : (at - a.y) / (b.y - a.y);
            PointF m{a.x + (b.x - a.x) * t, a.y + (b.y - a.y) * t};
            if (vertical)
                m.x = at;
            else
                m.y = at;
            out.push_back(m);
        }
    }
    return out;
}

std::vector<PointF> cut_to_box(std::vector<PointF> poly, double l, double t, double r, double b) {
    poly = cut(
        poly, [&](PointF p) { return p.x - l; }, true, l);
    poly = cut(
        poly, [&](PointF p) { return r - p.x; }, true, r);
    poly = cut(
        poly, [&](PointF p) { return p.y - t; }, false, t);
    poly = cut(
        poly, [&](PointF p) { return b - p.y; }, false, b);
    return poly;
}

// The rasteriser's form of the outline: 26.6 points, with far-reaching figures flattened and
// cut to a guard box around `clip`.
struct RasterOutline {
    std::vector<FT_Vector> points;
    std::vector<char> tags;
    std::vector<short> ends;
    bool too_large = false;

    void clear() {
        points.clear();
        tags.clear();
        ends.clear();
        too_large = false;
    }
    void add(FT_Vector v, char tag) {
        if (points.size() >= size_t(SHRT_MAX)) {
            too_large = true;
            return;
        }
        points.push_back(v);
        tags.push_back(tag);
    }
    void end_figure() {
        if (ends.size() >= size_t(SHRT_MAX))
            too_large = true;
        else if (!points.empty() && (ends.empty() || ends.back() != short(points.size() - 1)))
            ends.push_back(short(points.size() - 1));
    }
};

// One FreeType library for the rasteriser, used under its own lock, with the rasteriser's form
// of the outline being drawn (rebuilt for each, its room kept).
struct Rasteriser {
    std::mutex lock;
    FT_Library library = nullptr;
    RasterOutline scratch;
    Rasteriser() { FT_Init_FreeType(&library); }
    ~Rasteriser() {
        if (library)
            FT_Done_FreeType(library);
    }
};

Rasteriser &rasteriser() {
    static Rasteriser r;
    return r;
}

void add_cut_figure(RasterOutline &out, const PointF *pts, const char *tags, int n,
                    const IntRect &clip) {
    std::vector<PointF> poly;
    for (int i = 0; i < n; ++i) {
        if (tags[i] == FT_CURVE_TAG_CUBIC && i + 1 < n && i > 0) {
            PointF p0 = pts[i - 1], c1 = pts[i], c2 = pts[i + 1], p3 = pts[(i + 2) % n];
            for (int k = 1; k < 64; ++k)
                poly.push_back(cubic_point(p0, c1, c2, p3, k / 64.0));
            ++i;
            continue;
        }
        if (tags[i] == FT_CURVE_TAG_CONIC && i > 0) {
            PointF p0 = pts[i - 1], q = pts[i], p2 = pts[(i + 1) % n];
            for (int k = 1; k < 64; ++k)
                poly.push_back(conic_point(p0, q, p2, k / 64.0));
            continue;
        }
        poly.push_back(pts[i]);
    }
    poly = cut_to_box(std::move(poly), clip.left - kGuardMargin, clip.top - kGuardMargin,
                      clip.right + kGuardMargin, clip.bottom + kGuardMargin);
    if (poly.size() < 3)
        return;
    for (PointF p : poly)
        out.add({to_26_6(p.x), to_26_6(p.y)}, FT_CURVE_TAG_ON);
    out.end_figure();
}

} // namespace

void Outline::begin_if_needed(PointF p) {
    if (!open_)
        move_to(p);
}

void Outline::move_to(PointF p) {
    int start = ends_.empty() ? 0 : ends_.back() + 1;
    if (open_ && start == int(points_.size()) - 1) {
        // A figure of one point adds nothing.
        points_.pop_back();
        tags_.pop_back();
    } else if (open_) {
        ends_.push_back(int(points_.size()) - 1);
    }
    points_.push_back(p);
    tags_.push_back(FT_CURVE_TAG_ON);
    open_ = true;
}

void Outline::line_to(PointF p) {
    begin_if_needed(p);
    points_.push_back(p);
    tags_.push_back(FT_CURVE_TAG_ON);
}

void Outline::cubic_to(PointF c1, PointF c2, PointF p) {
    begin_if_needed(c1);
    for (PointF q : {c1, c2})
        points_.push_back(q);
    points_.push_back(p);
    tags_.push_back(FT_CURVE_TAG_CUBIC);
    tags_.push_back(FT_CURVE_TAG_CUBIC);
    tags_.push_back(FT_CURVE_TAG_ON);
}

void Outline::conic_to(PointF q, PointF p) {
    begin_if_needed(q);
    points_.push_back(q);
    points_.push_back(p);
    tags_.push_back(FT_CURVE_TAG_CONIC);
    tags_.push_back(FT_CURVE_TAG_ON);
}

void Outline::add_polygon(const PointF *points, int count) {
    if (count <= 0)
        return;
    move_to(points[0]);
    for (int i = 1; i < count; ++i)
        line_to(points[i]);
}

void Outline::reserve(size_t points) {
    points_.reserve(points_.size() + points);
    tags_.reserve(tags_.size() + points);
}

void Outline::clear() {
    points_.clear();
    tags_.clear();
    ends_.clear();
    open_ = false;
}

void Outline::translate(double dx, double dy) {
    for (auto &p : points_) {
        p.x += dx;
        p.y += dy;
    }
}

// Builds the rasteriser's form of a glyph straight from FreeType's decomposition: each point
// placed at the origin (y down) and converted as Outline and its rendering would, and figures
// kept as an Outline keeps them (a figure of one point is dropped when another begins).
struct PlacedGlyph {
    PointF origin;
    RasterOutline &r;
    size_t figure = 0; // where the open figure's points begin
    bool open = false;
    bool far = false;

    bool add(const FT_Vector *v, char tag) {
        PointF p = placed_glyph_point(origin, *v);
        if (out_of_range(p)) {
            far = true;
            return false;
        }
        r.add({to_26_6(p.x), to_26_6(p.y)}, tag);
        return true;
    }
    void finish() {
        if (open)
            r.end_figure();
        open = false;
    }
    static int move(const FT_Vector *to, void *user) {
        auto &g = *static_cast<PlacedGlyph *>(user);
        if (g.open && g.r.points.size() == g.figure + 1) {
            g.r.points.pop_back();
            g.r.tags.pop_back();
        } else {
            g.finish();
        }
        g.figure = g.r.points.size();
        g.open = true;
        return g.add(to, FT_CURVE_TAG_ON) ? 0 : 1;
    }
    static int line(const FT_Vector *to, void *user) {
        auto &g = *static_cast<PlacedGlyph *>(user);
        return g.add(to, FT_CURVE_TAG_ON) ? 0 : 1;
    }
    static int conic(const FT_Vector *control, const FT_Vector *to, void *user) {
        auto &g = *static_cast<PlacedGlyph *>(user);
        return g.add(control, FT_CURVE_TAG_CONIC) && g.add(to, FT_CURVE_TAG_ON) ? 0 : 1;
    }
    static int cubic(const FT_Vector *a, const FT_Vector *b, const FT_Vector *to, void *user) {
        auto &g = *static_cast<PlacedGlyph *>(user);
        return g.add(a, FT_CURVE_TAG_CUBIC) && g.add(b, FT_CURVE_TAG_CUBIC) &&
                       g.add(to, FT_CURVE_TAG_ON)
                   ? 0
                   : 1;
    }
};

class OutlineRenderer {
public:
    // `shift` moves every point by that many 1/64 pixels in x and y.
    static bool render(const Outline &o, FillRule rule, const IntRect &clip, FT_SpanFunc span,
                       void *user, FT_Pos shift) {
        if (clip.empty() || o.points_.empty())
            return true;
        auto &ras = rasteriser();
        std::lock_guard guard(ras.lock);
        RasterOutline &r = ras.scratch;
        r.clear();
        r.points.reserve(o.points_.size());
        r.tags.reserve(o.points_.size());
        int first = 0;
        auto figure = [&](int last) {
            // Converted as it is read; a far-reaching figure is taken back and cut instead.
            size_t mark = r.points.size();
            bool tooLarge = r.too_large, far = false;
            for (int i = first; i <= last && !far; ++i) {
                far = out_of_range(o.points_[i]);
                r.add({to_26_6(o.points_[i].x), to_26_6(o.points_[i].y)}, o.tags_[i]);
            }
            if (far) {
                r.points.resize(std::min(mark, r.points.size()));
                r.tags.resize(r.points.size());
                r.too_large = tooLarge;
                add_cut_figure(r, &o.points_[first], &o.tags_[first], last - first + 1, clip);
            } else {
                r.end_figure();
            }
            first = last + 1;
        };
        for (int end : o.ends_)
            figure(end);
        if (first < int(o.points_.size()))
            figure(int(o.points_.size()) - 1);
        if (r.too_large)
            return false;
        if (r.points.empty())
            return true;
        if (shift != 0)
            for (auto &p : r.points) {
                p.x += shift;
                p.y += shift;
            }
        return draw(ras, r, rule, clip, span, user);
    }

    // A glyph of FreeType (26.6, y up) with its origin at `origin`: its decomposed points
    // placed and converted as they come, into the figures an Outline of them would give.
    // Nothing drawn and `placed` false when a point lies beyond the range the rasteriser takes.
    static bool render_glyph(const FT_Outline &glyph, PointF origin, const IntRect &clip,
                             FT_SpanFunc span, void *user, bool *placed) {
        *placed = true;
        if (clip.empty() || glyph.n_points <= 0)
            return true;
        auto &ras = rasteriser();
        std::lock_guard guard(ras.lock);
        RasterOutline &r = ras.scratch;
        r.clear();
        PlacedGlyph builder{origin, r};
        FT_Outline_Funcs funcs{
            PlacedGlyph::move, PlacedGlyph::line, PlacedGlyph::conic, PlacedGlyph::cubic, 0, 0};
        FT_Outline_Decompose(const_cast<FT_Outline *>(&glyph), &funcs, &builder);
        if (builder.far) {
            *placed = false;
            return false;
        }
        builder.finish();
        if (r.too_large)
            return false;
        if (r.points.empty())
            return true;
        return draw(ras, r, FillRule::Winding, clip, span, user);
    }

private:
    static bool draw(Rasteriser &ras, RasterOutline &r, FillRule rule, const IntRect &clip,
                     FT_SpanFunc span, void *user) {
        FT_Outline outline{};
        outline.n_points = short(r.points.size());
        outline.n_contours = short(r.ends.size());
        outline.points = r.points.data();
        outline.tags = r.tags.data();
        outline.contours = r.ends.data();
        outline.flags = rule == FillRule::Alternate ? FT_OUTLINE_EVEN_ODD_FILL : 0;

        FT_Raster_Params params{};
        params.source = &outline;
        params.flags = FT_RASTER_FLAG_AA | FT_RASTER_FLAG_DIRECT | FT_RASTER_FLAG_CLIP;
        params.gray_spans = span;
        params.user = user;
        params.clip_box = {clip.left, clip.top, clip.right, clip.bottom};
        return ras.library && FT_Outline_Render(ras.library, &outline, &params) == 0;
    }
};

namespace {
IntRect span_limits(const IntRect &clip) {
    return clip.intersected({SHRT_MIN, SHRT_MIN, SHRT_MAX, SHRT_MAX});
}
} // namespace

bool fill_runs(const Outline &outline, FillRule rule, const IntRect &clip, const RunSink &sink) {
    // Moving the outline up and left by 1/64 pixel lets a pixel split exactly in half by an
    // edge count as inside on the left and top edges only.
    return OutlineRenderer::render(outline, rule, span_limits(clip), emit_runs,
                                   const_cast<RunSink *>(&sink), -1);
}

bool render_coverage_spans(const Outline &outline, FillRule rule, const IntRect &clip,
                           FT_SpanFunc spans, void *user) {
    return OutlineRenderer::render(outline, rule, span_limits(clip), spans, user, 0);
}

GlyphFill render_glyph_coverage_spans(const FT_Outline &glyph, PointF origin, const IntRect &clip,
                                      FT_SpanFunc spans, void *user) {
    bool placed = true;
    bool drawn =
        OutlineRenderer::render_glyph(glyph, origin, span_limits(clip), spans, user, &placed);
    if (!placed)
        return GlyphFill::OutOfRange;
    return drawn ? GlyphFill::Drawn : GlyphFill::Failed;
}

} // namespace tvx::gdi::raster
