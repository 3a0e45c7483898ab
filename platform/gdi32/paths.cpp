// Paths: the bracket that collects figures, closing figures, filling and stroking the path,
// reading it back, and turning it into a region or the clip region.
#include <cmath>

#include "drawing.h"

namespace tvx::gdi {
namespace {

// Any mode other than WINDING counts as alternate.
raster::FillRule rule_of(const DcObject &dc) {
    return dc.state.raster.fill_mode == WINDING ? raster::FillRule::Winding
                                                : raster::FillRule::Alternate;
}

// The closed path of a DC, or null (an open bracket or no path at all).
PathRecord *closed_path(DcObject &dc) {
    return dc.path && !dc.path->open ? dc.path.get() : nullptr;
}

// Fills the outline and collects the runs as rectangles one row high. No value means that the fill
// failed, which is not the same as an empty region.
std::optional<raster::Region> region_of_path(const PathRecord &path, raster::FillRule rule) {
    // Without points the bounds below would keep their starting values of 1e300, which do not fit
    // an int.
    if (path.points.empty())
        return raster::Region();
    double l = 1e300, t = 1e300, r = -1e300, b = -1e300;
    for (const auto &p : path.points) {
        l = std::min(l, p.p.x);
        t = std::min(t, p.p.y);
        r = std::max(r, p.p.x);
        b = std::max(b, p.p.y);
    }
    // Rounds outwards and adds a pixel on each side, so that rounding cannot cut off an edge.
    // Points from x 2.3 to 7.6 give a box from 1 to 9.
    raster::IntRect box{int(std::floor(l)) - 1, int(std::floor(t)) - 1, int(std::ceil(r)) + 1,
                        int(std::ceil(b)) + 1};
    std::vector<raster::IntRect> runs;
    if (!raster::fill_runs(outline_of(path), rule, box, [&](int y, int x0, int x1) {
            runs.push_back({x0, y, x1, y + 1});
        }))
        return std::nullopt;
    return raster::Region::from_runs(std::move(runs));
}

// Fails without touching the path while the bracket is open. Once drawing starts the path is used
// up, even if a fill or stroke fails.
BOOL draw_path(HDC hdc, bool fill, bool stroke) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c)
        return FALSE;
    PathRecord *path = closed_path(c->dc());
    if (!path)
        return FALSE;
    bool ok = true;
    if (fill)
        ok = c->fill(outline_of(*path), rule_of(c->dc()));
    if (stroke)
        for (const auto &line : polylines_of(*path))
            ok = c->stroke(line.points, line.closed) && ok;
    c->dc().path.reset();
    return ok ? TRUE : FALSE;
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT BOOL WINAPI BeginPath(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    // Replaces any path the DC had, whether open or closed.
    dc->path = std::make_shared<PathRecord>();
    dc->path->open = true;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI EndPath(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || !dc->path || !dc->path->open)
        return FALSE;
    // From here closed_path returns the path, so it can be drawn, read or turned into a region,
    // and CloseFigure no longer accepts it.
    dc->path->open = false;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI CloseFigure(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    // A negative figure_start means that there is no figure to close.
    if (!dc || !dc->path || !dc->path->open || dc->path->figure_start < 0)
        return FALSE;
    path_close_figure(*dc->path);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI FillPath(HDC hdc) {
    return draw_path(hdc, true, false);
}

TVX_EXPORT BOOL WINAPI StrokePath(HDC hdc) {
    return draw_path(hdc, false, true);
}

// Unlike the calls that draw or convert the path, this leaves it in the DC, so a caller can ask
// for the number of points first and fetch them with a second call.
TVX_EXPORT int WINAPI GetPath(HDC hdc, LPPOINT points, LPBYTE types, int count) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    PathRecord *path = dc ? closed_path(*dc) : nullptr;
    if (!path)
        return -1;
    int n = int(path->points.size());
    if (count == 0)
        return n;
    // A buffer that is too small gets nothing at all, not the first part of the path.
    if (count < n || !points || !types)
        return -1;
    for (int i = 0; i < n; ++i) {
        points[i] = {round_to_long(path->points[size_t(i)].p.x),
                     round_to_long(path->points[size_t(i)].p.y)};
        types[i] = path->points[size_t(i)].type;
    }
    return n;
}

TVX_EXPORT HRGN WINAPI PathToRegion(HDC hdc) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    PathRecord *path = dc ? closed_path(*dc) : nullptr;
    if (!path)
        return nullptr;
    auto region = region_of_path(*path, rule_of(*dc));
    // The path is used up even when no region came of it. The local path pointer is dead from here
    // on; the region was built before and does not need it.
    dc->path.reset();
    if (!region)
        return nullptr;
    return static_cast<HRGN>(add_object(std::make_shared<RegionObject>(std::move(*region))));
}

} // extern "C"
