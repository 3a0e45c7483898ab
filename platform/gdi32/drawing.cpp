// Drawing contexts: a DC's surface, clip and transform; colours, brushes and pens realised on
// the surface; outlines filled and lines drawn through them; and the conversion of paths.
#include "drawing.h"

#include <cmath>

#include "display.h"
#include "raster/rop.h"

namespace tvx::gdi {
namespace {

// On and off lengths of the cosmetic pen styles, in pixels along the line's major axis.
std::vector<int> style_lengths(int style) {
    // Even positions are drawn and odd ones are gaps, as StyleWalker reads them, so a new pattern
    // needs an even number of lengths. With an odd number the wrap would join two drawn stretches.
    // An empty list means a solid line.
    switch (style) {
    case PS_DASH:
        return {18, 6};
    case PS_DOT:
        return {3, 3};
    case PS_DASHDOT:
        return {9, 6, 3, 6};
    case PS_DASHDOTDOT:
        return {9, 3, 3, 3, 3, 3};
    default:
        return {};
    }
}

// Walks a style pattern pixel by pixel across the segments of one polyline.
class StyleWalker {
public:
    // One walker serves a whole stroke() call. Its position carries over from segment to segment,
    // so a dash that starts before a corner goes on after it.
    explicit StyleWalker(std::vector<int> lengths) : lengths_(std::move(lengths)) {}
    // Whether the next pixel is drawn in the pen colour.
    bool next() {
        // The answer is taken before the position moves on. With {3, 3} the first three calls
        // return true, the third also steps to index 1, and the next three return false.
        if (lengths_.empty())
            return true;
        bool on = index_ % 2 == 0;
        if (++position_ >= lengths_[index_]) {
            position_ = 0;
            index_ = (index_ + 1) % lengths_.size();
        }
        return on;
    }
    bool solid() const { return lengths_.empty(); }

private:
    std::vector<int> lengths_;
    size_t index_ = 0;
    int position_ = 0;
};

// The round cap and join are the zero values of their style bits, so a pen that sets neither gets
// round ends and corners through the defaults.
raster::StrokeStyle stroke_style_of(const PenObject &pen, double width) {
    raster::StrokeStyle s;
    s.width = width;
    switch (pen.style & PS_ENDCAP_MASK) {
    case PS_ENDCAP_SQUARE:
        s.cap = raster::LineCap::Square;
        break;
    case PS_ENDCAP_FLAT:
        s.cap = raster::LineCap::Flat;
        break;
    default:
        s.cap = raster::LineCap::Round;
    }
    switch (pen.style & PS_JOIN_MASK) {
    case PS_JOIN_BEVEL:
        s.join = raster::LineJoin::Bevel;
        break;
    case PS_JOIN_MITER:
        s.join = raster::LineJoin::Miter;
        break;
    default:
        s.join = raster::LineJoin::Round;
    }
    return s;
}

// The four weights sum to 1 for any t. At t = 1 the first three are exactly 0, so a flattened
// curve ends on p3 itself and the next piece joins without a gap.
raster::PointF cubic_at(raster::PointF p0, raster::PointF c1, raster::PointF c2, raster::PointF p3,
                        double t) {
    double u = 1 - t;
    double a = u * u * u, b = 3 * u * u * t, c = 3 * u * t * t, d = t * t * t;
    return {a * p0.x + b * c1.x + c * c2.x + d * p3.x, a * p0.y + b * c1.y + c * c2.y + d * p3.y};
}

// Enough straight pieces that each spans about two pixels, at most 256.
int pieces_of(raster::PointF p0, raster::PointF c1, raster::PointF c2, raster::PointF p3) {
    // The length of the control polygon is never less than that of the curve, so it serves as a
    // cheap upper estimate. A length of 100 gives 50 pieces, 0 gives 1, and 1000 would give 500
    // but is cut to 256.
    double net = std::hypot(c1.x - p0.x, c1.y - p0.y) + std::hypot(c2.x - c1.x, c2.y - c1.y) +
                 std::hypot(p3.x - c2.x, p3.y - c2.y);
    // An infinite or NaN length has no int value, so the curve becomes one straight piece.
    if (!std::isfinite(net))
        return 1;
    return std::clamp(int(std::ceil(net / 2)), 1, 256);
}

} // namespace

raster::Surface surface_of(const BitmapPixels &pixels) {
    raster::Surface s = pixels.surface;
    // The colour table is put in at each call, so the bitmap shows the system palette as it is now
    // and not as it was when the bitmap was made.
    if (pixels.system_palette)
        s.colors = display().system_palette;
    return s;
}

std::optional<raster::Surface> surface_of(const DcObject &dc) {
    switch (dc.kind) {
    case DcKind::Memory: {
        auto bitmap = find_as<BitmapObject>(dc.state.bitmap);
        if (!bitmap || !bitmap->pixels)
            return std::nullopt;
        return surface_of(*bitmap->pixels);
    }
    case DcKind::Display: {
        Display &d = display();
        raster::Surface s = d.screen.surface();
        s.colors = d.system_palette;
        return s;
    }
    case DcKind::Information:
        break;
    }
    return std::nullopt;
}

// A DC without a clip region sees the whole surface. That differs from an empty clip region, which
// leaves nothing visible.
raster::Region visible_region(const DcObject &dc, const raster::Surface &surface) {
    raster::Region all({0, 0, surface.width, surface.height});
    const auto &clip = dc.state.raster.clip;
    return clip ? all.combined(*clip, raster::RegionOp::And) : all;
}

COLORREF resolve_color(const DcObject &dc, COLORREF color) {
    // The top byte 0x01 marks a palette index held in the low 16 bits: 0x01000005 is entry 5. An
    // index past the end takes entry 0, and a missing or empty palette gives black. For other
    // values the top byte is dropped.
    if ((color >> 24) == 0x01) {
        auto palette = find_as<PaletteObject>(dc.state.raster.palette);
        if (!palette || palette->entries.empty())
            return 0;
        size_t i = color & 0xFFFF;
        const PALETTEENTRY &e = palette->entries[i < palette->entries.size() ? i : 0];
        return RGB(e.peRed, e.peGreen, e.peBlue);
    }
    return color & 0xFFFFFF;
}

raster::MonoColors mono_colors(const DcObject &dc) {
    return {resolve_color(dc, dc.state.raster.text_color),
            resolve_color(dc, dc.state.raster.bk_color)};
}

// The surface, clip and transform are taken once here, while state() reads the DC live. After a
// change of bitmap, clip or transform a new context is needed. The shared pointer keeps the DC
// object alive as long as the context.
std::optional<DrawContext> DrawContext::of(HDC hdc) {
    auto dc = find_dc(hdc);
    if (!dc)
        return std::nullopt;
    auto surface = surface_of(*dc);
    if (!surface)
        return std::nullopt;
    DrawContext c(dc);
    c.surface_ = *surface;
    c.clip_ = visible_region(*dc, c.surface_);
    c.to_device_ = world_to_device(dc->state);
    return c;
}

raster::PointF DrawContext::device_fixed(double x, double y) const {
    raster::PointF p = device(x, y);
    // For example 10.3 * 16 = 164.8 rounds to 165, which gives 10.3125.
    return {std::round(p.x * 16) / 16, std::round(p.y * 16) / 16};
}

raster::IntPoint DrawContext::device_pixel(double x, double y) const {
    raster::PointF p = device(x, y);
    return {round_to_long(p.x), round_to_long(p.y)};
}

uint32_t DrawContext::value_of(COLORREF color) const {
    return surface_.value_of(resolve_color(*dc_, color));
}

uint8_t DrawContext::rop2_code() const {
    return raster::rop2_as_rop3(state().rop2);
}

// Colours are converted to values of this surface at each call, so a pattern belongs to the
// surface it was made for. The brush origin shifts hatches and bitmaps; a solid brush has no use
// for it.
std::optional<raster::Pattern> DrawContext::brush_pattern(HGDIOBJ handle) const {
    auto brush = find_as<BrushObject>(handle);
    if (!brush)
        return std::nullopt;
    const LOGBRUSH &lb = brush->logbrush;
    POINT org = state().brush_org;
    switch (lb.lbStyle) {
    case BS_SOLID:
        return raster::Pattern::solid(value_of(lb.lbColor));
    case BS_HATCHED:
        return raster::hatch_pattern(surface_, int(lb.lbHatch), resolve_color(*dc_, lb.lbColor),
                                     resolve_color(*dc_, state().bk_color),
                                     state().bk_mode == TRANSPARENT, org.x, org.y);
    case BS_PATTERN:
    case BS_DIBPATTERN:
    case BS_DIBPATTERNPT:
        if (!brush->pattern)
            return std::nullopt;
        return raster::bitmap_pattern(surface_, surface_of(*brush->pattern), mono_colors(*dc_),
                                      org.x, org.y);
    default:
        return std::nullopt;
    }
}

// A DC may hold a path that is no longer open. Only an open one is returned.
PathRecord *DrawContext::recording() const {
    return dc_->path && dc_->path->open ? dc_->path.get() : nullptr;
}

bool DrawContext::fill(const raster::Outline &outline, raster::FillRule rule,
                       std::optional<HGDIOBJ> brush) const {
    auto pattern = brush_pattern(brush.value_or(state().brush));
    // Having no brush to paint with counts as success, so a null brush does not make the drawing
    // call fail.
    if (!pattern)
        return true;
    raster::Painter p = painter();
    uint8_t rop = rop2_code();
    // The clip's bounds only limit which runs are produced. The painter holds the region itself
    // and is built with it.
    return raster::fill_runs(outline, rule, clip_.bounds(),
                             [&](int y, int x0, int x1) { p.fill_run(y, x0, x1, *pattern, rop); });
}

// Results fall into three groups that stroke() tells apart: -1 draws nothing, 0 up to 1 gives a
// line one pixel wide, and anything above 1 is filled as an outline.
double DrawContext::pen_device_width() const {
    auto pen = find_as<PenObject>(state().pen);
    if (!pen || pen->kind() == PS_NULL)
        return -1;
    bool geometric = (pen->style & PS_TYPE_MASK) == PS_GEOMETRIC;
    if (!geometric && pen->width() <= 1)
        return 0;
    // PS_COSMETIC is 0, so simple pens carry that type as well. The object type separates them: an
    // extended cosmetic pen stays thin, while a simple pen of width 5 scales with the transform.
    if ((pen->style & PS_TYPE_MASK) == PS_COSMETIC && pen->type == OBJ_EXTPEN)
        return 0;
    const Affine &m = to_device_;
    // The square root of the determinant is the mean scale of both axes. Scaling by 2 across and 8
    // down gives 16 and so 4, which makes a pen of width 3 12 pixels wide.
    double scale = std::sqrt(std::fabs(m.m11 * m.m22 - m.m12 * m.m21));
    double width = pen->width() * scale;
    // A simple pen of width 3 at scale 0.25 comes to 0.75 and turns into a thin line (0); a
    // geometric pen is held at 1.
    return width <= 1 && !geometric ? 0 : std::max(width, 1.0);
}

bool DrawContext::stroke(const std::vector<raster::PointF> &points, bool closed) const {
    auto pen = find_as<PenObject>(state().pen);
    double width = pen_device_width();
    if (!pen || width < 0 || points.empty())
        return true;
    raster::Painter p = painter();
    uint8_t rop = rop2_code();
    raster::Pattern ink = raster::Pattern::solid(value_of(pen->logpen.lopnColor));
    if (width > 1) {
        // Lines run through pixel centres: a point (x, y) stands for the middle of pixel (x, y).
        raster::Outline o = raster::stroke_polyline(points, closed, stroke_style_of(*pen, width));
        o.translate(0.5, 0.5);
        // The winding rule keeps pixels filled where the stroke overlaps itself, at corners or
        // crossings. The alternate rule could leave holes there.
        return raster::fill_runs(o, raster::FillRule::Winding, clip_.bounds(),
                                 [&](int y, int x0, int x1) { p.fill_run(y, x0, x1, ink, rop); });
    }
    StyleWalker style(style_lengths(pen->kind()));
    raster::Pattern gap = raster::Pattern::solid(value_of(state().bk_color));
    bool opaque = state().bk_mode == OPAQUE;
    auto pixel = [&](raster::PointF q) {
        return raster::IntPoint{round_to_long(q.x), round_to_long(q.y)};
    };
    size_t n = points.size();
    // Three points make two segments when open and three when closed, the last one running back to
    // the first through the % n below. The points are known not to be empty here, so n - 1 cannot
    // wrap.
    size_t segments = closed ? n : n - 1;
    for (size_t i = 0; i < segments; ++i) {
        raster::IntPoint a = pixel(points[i]), b = pixel(points[(i + 1) % n]);
        raster::cosmetic_line(a, b, [&](int y, int x0, int x1) {
            if (style.solid()) {
                p.fill_run(y, x0, x1, ink, rop);
                return;
            }
            // Runs come in drawing order only along x; walk them in the line's direction.
            bool backwards = b.x < a.x;
            for (int k = 0; k < x1 - x0; ++k) {
                // For a line drawn right to left, a run from 4 to 7 is visited as 6, 5, 4, so the
                // dashes keep the order in which the line is drawn.
                int x = backwards ? x1 - 1 - k : x0 + k;
                // The walker must move on for every pixel, including gaps that a transparent
                // background leaves unpainted, or the pattern would lose its place.
                bool on = style.next();
                if (on || opaque)
                    p.fill_run(y, x, x + 1, on ? ink : gap, rop);
            }
        });
    }
    return true;
}

raster::Outline outline_of(const PathRecord &path) {
    raster::Outline o;
    const auto &pts = path.points;
    for (size_t i = 0; i < pts.size(); ++i) {
        // The close flag shares the byte with the point type and has to be masked off before
        // comparing. It needs no handling here because an outline closes its figures anyway.
        BYTE type = pts[i].type & ~PT_CLOSEFIGURE;
        if (type == PT_MOVETO) {
            o.move_to(pts[i].p);
        } else if (type == PT_BEZIERTO && i + 2 < pts.size()) {
            o.cubic_to(pts[i].p, pts[i + 1].p, pts[i + 2].p);
            // A curve takes three entries: two control points and the end. The loop's own step
            // passes the third. Curve points without a full triple are added as lines.
            i += 2;
        } else {
            o.line_to(pts[i].p);
        }
    }
    return o;
}

std::vector<Polyline> polylines_of(const PathRecord &path) {
    std::vector<Polyline> out;
    const auto &pts = path.points;
    for (size_t i = 0; i < pts.size(); ++i) {
        BYTE type = pts[i].type & ~PT_CLOSEFIGURE;
        // A path whose first point is not a move still starts a polyline, so out.back() is valid
        // in the branches below.
        if (type == PT_MOVETO || out.empty()) {
            out.push_back({{pts[i].p}, false});
        } else if (type == PT_BEZIERTO && i + 2 < pts.size()) {
            // The start point is copied because push_back may move the vector's storage while the
            // curve is being added.
            raster::PointF p0 = out.back().points.back();
            int n = pieces_of(p0, pts[i].p, pts[i + 1].p, pts[i + 2].p);
            for (int k = 1; k <= n; ++k)
                out.back().points.push_back(
                    cubic_at(p0, pts[i].p, pts[i + 1].p, pts[i + 2].p, double(k) / n));
            i += 2;
        } else {
            out.back().points.push_back(pts[i].p);
        }
        // After a curve, i already stands on its end point, which is where path_close_figure()
        // puts the flag.
        if (pts[i].type & PT_CLOSEFIGURE)
            out.back().closed = true;
    }
    return out;
}

// The new figure starts with its own move even when another is still open. If it is not closed, it
// stays the open figure and path_continue() adds to it.
void path_add_figure(PathRecord &path, const std::vector<raster::PointF> &points, bool closed) {
    if (points.empty())
        return;
    path.figure_start = int(path.points.size());
    path.points.push_back({points[0], PT_MOVETO});
    for (size_t i = 1; i < points.size(); ++i)
        path.points.push_back({points[i], PT_LINETO});
    if (closed)
        path_close_figure(path);
}

void path_continue(PathRecord &path, raster::PointF from, const std::vector<raster::PointF> &points,
                   BYTE type) {
    // A negative figure_start means that no figure is open. Only then is `from` stored; otherwise
    // the path's last point is already the start of the new piece.
    if (path.figure_start < 0) {
        path.figure_start = int(path.points.size());
        path.points.push_back({from, PT_MOVETO});
    }
    for (const auto &p : points)
        path.points.push_back({p, type});
}

void path_close_figure(PathRecord &path) {
    if (path.figure_start < 0 || path.points.empty())
        return;
    path.points.back().type |= PT_CLOSEFIGURE;
    // With no figure open, the next path_continue() begins with a move, and a second close in a
    // row does nothing.
    path.figure_start = -1;
}

} // namespace tvx::gdi
