// Lines and shapes: the current position, LineTo and the polylines, Bezier curves, polygons,
// rectangles and ellipses, drawn with the pen and filled with the brush, or added to the path.
#include <cmath>

#include "drawing.h"

namespace tvx::gdi {
namespace {

// 4/3 (sqrt 2 - 1): the control distance of a quarter circle drawn as one cubic piece.
constexpr double kKappa = 0.5522847498307936;

// Any fill mode other than WINDING counts as alternate. The ellipse and the compatible rectangle
// don't ask, since each fills a single simple figure.
raster::FillRule rule_of(const DrawContext &c) {
    return c.state().fill_mode == WINDING ? raster::FillRule::Winding : raster::FillRule::Alternate;
}

std::vector<raster::PointF> device_points(const DrawContext &c, const POINT *points, size_t n) {
    std::vector<raster::PointF> out;
    out.reserve(n);
    for (size_t i = 0; i < n; ++i)
        out.push_back(c.device_fixed(points[i].x, points[i].y));
    return out;
}

// The current position is stored in logical units and mapped at each use, so a transform changed
// after MoveToEx applies to the next line.
raster::PointF current_device(const DrawContext &c) {
    POINT cp = c.state().current;
    return c.device_fixed(cp.x, cp.y);
}

// Flattens cubic pieces that follow `start` (points in threes) for the pen.
std::vector<raster::PointF> flatten_beziers(raster::PointF start,
                                            const std::vector<raster::PointF> &pieces) {
    // Uses a temporary path so that curves drawn directly are flattened by the same code as
    // recorded ones. The pieces continue from one start and form one figure, so the first polyline
    // is the whole curve.
    PathRecord path;
    path_continue(path, start, pieces, PT_BEZIERTO);
    auto lines = polylines_of(path);
    return lines.empty() ? std::vector<raster::PointF>{} : lines.front().points;
}

// Takes device points. While a path is being recorded they go into it and no pixel changes;
// otherwise the pen draws them as an open line.
bool draw_polyline(const DrawContext &c, std::vector<raster::PointF> pts, bool fromCurrent) {
    if (PathRecord *path = c.recording()) {
        // Points that follow the current position extend the figure under way, while Polyline's
        // points form an open figure of their own.
        if (fromCurrent)
            path_continue(*path, current_device(c), pts, PT_LINETO);
        else
            path_add_figure(*path, pts, false);
        return true;
    }
    // LineTo passes just its end point, so the start has to be put in front to give the pen a line
    // of two points.
    if (fromCurrent)
        pts.insert(pts.begin(), current_device(c));
    return c.stroke(pts, false);
}

// Fills polygons of device points with the brush and outlines each with the pen.
bool draw_polygons(const DrawContext &c, const std::vector<std::vector<raster::PointF>> &polys) {
    if (PathRecord *path = c.recording()) {
        for (const auto &poly : polys)
            path_add_figure(*path, poly, true);
        return true;
    }
    // The polygons share one outline so that the fill rule sees their overlap. A small square
    // inside a large one leaves a hole under the alternate rule, which filling them one by one
    // would cover.
    raster::Outline o;
    for (const auto &poly : polys)
        o.add_polygon(poly.data(), int(poly.size()));
    // The fill comes first so that the pen's outline lies on top of it. In the loop the stroke
    // stands before "&& ok", so a failure does not stop the later outlines.
    bool ok = c.fill(o, rule_of(c));
    for (const auto &poly : polys)
        ok = c.stroke(poly, true) && ok;
    return ok;
}

std::optional<DrawContext> context(HDC hdc) {
    return DrawContext::of(hdc);
}

// True for scaling, mirroring and moving. A quarter turn fails, because it has its factors in m12
// and m21.
bool axis_aligned(const Affine &m) {
    return m.m12 == 0 && m.m21 == 0;
}

// The compatible-mode rectangle: the pen's frame on the outermost pixels inside the right and
// bottom edges, the brush inside it; without a pen the brush covers one pixel less each way.
bool compatible_rectangle(const DrawContext &c, int left, int top, int right, int bottom) {
    raster::IntPoint a = c.device_pixel(left, top), b = c.device_pixel(right, bottom);
    // The corners are ordered after mapping, because a mirrored axis can swap them.
    int l = std::min(a.x, b.x), r = std::max(a.x, b.x), t = std::min(a.y, b.y),
        btm = std::max(a.y, b.y);
    // A rectangle that covers no pixel in one direction draws nothing, and that counts as success.
    if (r - l < 1 || btm - t < 1)
        return true;
    double pen = c.pen_device_width();
    auto box = [](double x0, double y0, double x1, double y1) {
        raster::Outline o;
        raster::PointF pts[4] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        o.add_polygon(pts, 4);
        return o;
    };
    // A negative width means there is no pen. For (0, 0, 10, 10) in pixels the brush gets the box
    // from 0 to 9 each way.
    if (pen < 0)
        return c.fill(box(l, t, r - 1, btm - 1), raster::FillRule::Winding);
    if (pen > 1) {
        // A wide pen is centred on the frame; the brush fills inside the frame's middle.
        bool ok = c.fill(box(l, t, r - 1, btm - 1), raster::FillRule::Winding);
        std::vector<raster::PointF> frame{{double(l), double(t)},
                                          {double(r - 1), double(t)},
                                          {double(r - 1), double(btm - 1)},
                                          {double(l), double(btm - 1)}};
        return c.stroke(frame, true) && ok;
    }
    bool ok = true;
    // A thin frame takes one pixel on each side, so there is an inside only above two pixels each
    // way. For 0 to 10 the frame runs along 0 and 9 and the brush fills from 1 up to 9.
    if (r - l > 2 && btm - t > 2)
        ok = c.fill(box(l + 1, t + 1, r - 1, btm - 1), raster::FillRule::Winding);
    std::vector<raster::PointF> frame{{double(l), double(t)},
                                      {double(r - 1), double(t)},
                                      {double(r - 1), double(btm - 1)},
                                      {double(l), double(btm - 1)}};
    return c.stroke(frame, true) && ok;
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT BOOL WINAPI MoveToEx(HDC hdc, int x, int y, LPPOINT previous) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    // The old position has to be handed out before the next line overwrites it.
    if (previous)
        *previous = dc->state.raster.current;
    dc->state.raster.current = {x, y};
    // Ends the figure under way in an open path, so the next line starts a new one at the new
    // position.
    if (dc->path && dc->path->open)
        dc->path->figure_start = -1;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetCurrentPositionEx(HDC hdc, LPPOINT point) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || !point)
        return FALSE;
    *point = dc->state.raster.current;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI LineTo(HDC hdc, int x, int y) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    if (!c)
        return FALSE;
    // The line must be drawn before the position changes, because draw_polyline reads the old
    // position as its start. The position then moves even if drawing failed.
    bool ok = draw_polyline(*c, {c->device_fixed(x, y)}, true);
    c->dc().state.raster.current = {x, y};
    return ok ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI Polyline(HDC hdc, const POINT *points, int count) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    // Two points are the least that make a line. The current position is neither used nor changed
    // here.
    if (!c || !points || count < 2)
        return FALSE;
    return draw_polyline(*c, device_points(*c, points, size_t(count)), false) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI PolyBezierTo(HDC hdc, const POINT *points, DWORD count) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    // Each curve takes two control points and an end point: 6 points give two curves, and 7 are
    // refused.
    if (!c || !points || count < 3 || count % 3 != 0)
        return FALSE;
    auto pieces = device_points(*c, points, count);
    raster::PointF start = current_device(*c);
    bool ok = true;
    if (PathRecord *path = c->recording())
        path_continue(*path, start, pieces, PT_BEZIERTO);
    else
        ok = c->stroke(flatten_beziers(start, pieces), false);
    // The last end point becomes the position, in logical units as given. The check above makes
    // sure that there is one.
    c->dc().state.raster.current = points[count - 1];
    return ok ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI Polygon(HDC hdc, const POINT *points, int count) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    if (!c || !points || count < 2)
        return FALSE;
    return draw_polygons(*c, {device_points(*c, points, size_t(count))}) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI PolyPolygon(HDC hdc, const POINT *points, const INT *counts, int polygons) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    if (!c || !points || !counts || polygons <= 0)
        return FALSE;
    std::vector<std::vector<raster::PointF>> polys;
    size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        // The counts are checked while the polygons are collected, so a bad count fails the call
        // before anything is drawn or recorded.
        if (counts[i] < 2)
            return FALSE;
        polys.push_back(device_points(*c, points + at, size_t(counts[i])));
        // Holds the index of the next polygon's first point: counts of 3 and 4 start at 0 and 3.
        at += size_t(counts[i]);
    }
    return draw_polygons(*c, polys) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI Rectangle(HDC hdc, int left, int top, int right, int bottom) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    if (!c)
        return FALSE;
    bool compatible = c->dc().state.graphics_mode != GM_ADVANCED;
    // The pixel-exact frame works on upright device rectangles, so a turned or sheared one,
    // advanced mode and path recording take the polygon route below.
    if (compatible && axis_aligned(c->to_device()) && !c->recording())
        return compatible_rectangle(*c, left, top, right, bottom) ? TRUE : FALSE;
    // The corners go round the rectangle in turn, so the outline doesn't cross itself, and they
    // stay right when the transform turns them.
    std::vector<raster::PointF> corners{c->device_fixed(left, top), c->device_fixed(right, top),
                                        c->device_fixed(right, bottom),
                                        c->device_fixed(left, bottom)};
    return draw_polygons(*c, {corners}) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI Ellipse(HDC hdc, int left, int top, int right, int bottom) {
    std::lock_guard guard(gdi_lock());
    auto c = context(hdc);
    if (!c)
        return FALSE;
    // The centre and half axes in logical units: (0, 0, 10, 6) gives centre (5, 3) and radii 5 and
    // 3. Swapped sides make a radius negative, which mirrors the same curve.
    double cx = (left + right) / 2.0, cy = (top + bottom) / 2.0;
    double rx = (right - left) / 2.0, ry = (bottom - top) / 2.0;
    // Takes a point of the unit circle to the logical ellipse and then to device pixels, so a
    // rotated or sheared DC gets the right curve.
    auto at = [&](double x, double y) { return c->device(cx + x * rx, cy + y * ry); };
    double k = kKappa;
    PathRecord figure;
    // Four quarter arcs, each of two control points and an end point, that start and finish at (1,
    // 0).
    path_continue(figure, at(1, 0),
                  {at(1, k), at(k, 1), at(0, 1), at(-k, 1), at(-1, k), at(-1, 0), at(-1, -k),
                   at(-k, -1), at(0, -1), at(k, -1), at(1, -k), at(1, 0)},
                  PT_BEZIERTO);
    path_close_figure(figure);
    if (PathRecord *path = c->recording()) {
        // The finished figure is added to the path as it is. Clearing figure_start keeps a later
        // line from continuing the ellipse.
        path->points.insert(path->points.end(), figure.points.begin(), figure.points.end());
        path->figure_start = -1;
        return TRUE;
    }
    // The figure is filled first so that the pen's line lies over the brush.
    bool ok = c->fill(outline_of(figure), raster::FillRule::Winding);
    for (const auto &line : polylines_of(figure))
        ok = c->stroke(line.points, true) && ok;
    return ok ? TRUE : FALSE;
}

} // extern "C"
