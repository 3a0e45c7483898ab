// Regions and clipping: rectangle and polygon regions, their combinations and tests, filling
// regions, and the DC's clip region with the calls that set and query it.
#include <cmath>

#include "drawing.h"
#include "raster/rop.h"

namespace tvx::gdi {
namespace {

// The extent of a clip region on a DC without pixels.
constexpr int kBig = 1 << 28;

// Gives the result code that the region calls return: no pixels is NULLREGION, one rectangle is
// SIMPLEREGION, two or more are COMPLEXREGION.
int complexity(const raster::Region &r) {
    if (r.empty())
        return NULLREGION;
    return r.rects().size() == 1 ? SIMPLEREGION : COMPLEXREGION;
}

// Puts two opposite corners in order, since callers may pass them either way round: (10, 5, 2, 8)
// becomes (2, 5, 10, 8).
raster::IntRect normalised(int l, int t, int r, int b) {
    return {std::min(l, r), std::min(t, b), std::max(l, r), std::max(t, b)};
}

HRGN add_region(raster::Region r) {
    return static_cast<HRGN>(add_object(std::make_shared<RegionObject>(std::move(r))));
}

std::shared_ptr<RegionObject> region_of(HRGN handle) {
    return find_as<RegionObject>(handle);
}

// RGN_OR and any unlisted mode end in the default. Both callers range-check the mode and deal with
// RGN_COPY first, because here it would turn into a union.
raster::RegionOp op_of(int mode) {
    switch (mode) {
    case RGN_AND:
        return raster::RegionOp::And;
    case RGN_XOR:
        return raster::RegionOp::Xor;
    case RGN_DIFF:
        return raster::RegionOp::Diff;
    default:
        return raster::RegionOp::Or;
    }
}

// The region inside polygons of points, by the fill mode.
std::optional<raster::Region> polygon_region(const POINT *points, const INT *counts, int polygons,
                                             int fillMode) {
    if (!points || !counts || polygons <= 0 || (fillMode != ALTERNATE && fillMode != WINDING))
        return std::nullopt;
    raster::Outline o;
    // The box starts inside out, so the first point sets all four sides. It then grows with each
    // point and bounds the fill below.
    raster::IntRect box{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    size_t at = 0;
    for (int i = 0; i < polygons; ++i) {
        // A negative count fails the whole call before it can be cast to a huge size_t and push
        // the index out of the array.
        if (counts[i] < 0)
            return std::nullopt;
        std::vector<raster::PointF> pts;
        for (int k = 0; k < counts[i]; ++k) {
            const POINT &p = points[at + size_t(k)];
            pts.push_back({double(p.x), double(p.y)});
            box = {std::min(box.left, int(p.x)), std::min(box.top, int(p.y)),
                   std::max(box.right, int(p.x)), std::max(box.bottom, int(p.y))};
        }
        // The index moves on even when the polygon is too short to be added, so the next one still
        // starts at its own points.
        at += size_t(counts[i]);
        // Fewer than three points enclose no area, so they add nothing to the outline, though they
        // have already widened the box.
        if (pts.size() >= 3)
            o.add_polygon(pts.data(), int(pts.size()));
    }
    std::vector<raster::IntRect> runs;
    raster::FillRule rule =
        fillMode == WINDING ? raster::FillRule::Winding : raster::FillRule::Alternate;
    // The fill reports runs of pixels, and each becomes a rectangle one row high: row 4 from x 2
    // to 7 gives (2, 4, 7, 5). A failed fill gives no region at all.
    if (!raster::fill_runs(o, rule, box, [&](int y, int x0, int x1) {
            runs.push_back({x0, y, x1, y + 1});
        }))
        return std::nullopt;
    return raster::Region::from_runs(std::move(runs));
}

// A region of logical coordinates in device pixels (rectangle by rectangle).
raster::Region to_device(const raster::Region &r, const Affine &m) {
    // A move by whole pixels keeps every rectangle's shape, so a shifted copy is enough and the
    // rounding and unions below are skipped.
    if (m.m11 == 1 && m.m22 == 1 && m.m12 == 0 && m.m21 == 0 && m.dx == std::round(m.dx) &&
        m.dy == std::round(m.dy)) {
        raster::Region moved = r;
        moved.offset(int(m.dx), int(m.dy));
        return moved;
    }
    raster::Region out;
    for (const auto &rect : r.rects()) {
        // Opposite corners are mapped and rounded one by one. Under a scale of 2, x from 1 to 3
        // becomes 2 to 6. A mirrored axis swaps the corners, which is why the result goes through
        // normalised.
        int x0 = round_to_long(m.x(rect.left, rect.top)),
            y0 = round_to_long(m.y(rect.left, rect.top));
        int x1 = round_to_long(m.x(rect.right, rect.bottom)),
            y1 = round_to_long(m.y(rect.right, rect.bottom));
        // After scaling or mirroring, the pieces may overlap or come in another order, so they are
        // joined by a union and not stored as a ready list.
        out = out.combined(raster::Region(normalised(x0, y0, x1, y1)), raster::RegionOp::Or);
    }
    return out;
}

// Paints a region (logical coordinates) with a pattern under a ternary operation.
BOOL paint_region(HDC hdc, HRGN handle, std::optional<HGDIOBJ> brush, bool useRop2, uint8_t rop) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    auto region = region_of(handle);
    if (!c || !region)
        return FALSE;
    std::optional<raster::Pattern> pattern;
    // InvertRgn passes no brush. When a brush is given but yields no pattern, the call fails
    // before a pixel changes.
    if (brush) {
        pattern = c->brush_pattern(*brush);
        if (!pattern)
            return FALSE;
    }
    // Stands in when there is no brush. DSTINVERT uses the destination alone, so the value of this
    // pattern does not reach the pixels.
    raster::Pattern none = raster::Pattern::solid(0);
    uint8_t code = useRop2 ? c->rop2_code() : rop;
    raster::Painter p = c->painter();
    for (const auto &rect : to_device(region->region, c->to_device()).rects())
        p.blit(rect, nullptr, pattern ? &*pattern : &none, code);
    return TRUE;
}

// The DC's clip is kept in device pixels while the callers get logical coordinates, so the
// rectangle is mapped here before it is combined with the clip.
raster::Region logical_rect_region(const DcObject &dc, int l, int t, int r, int b) {
    Affine m = world_to_device(dc.state);
    return to_device(raster::Region(normalised(l, t, r, b)), m);
}

} // namespace

// Replaces the DC's clip region. The shared region is const and a new one is built for each
// change, so another holder of the old pointer keeps the old clip. A null region removes the clip
// under RGN_COPY and is an error in the other modes.
int select_clip_region(DcObject &dc, const raster::Region *region, int mode) {
    auto &clip = dc.state.raster.clip;
    if (mode == RGN_COPY) {
        if (region)
            clip = std::make_shared<const raster::Region>(*region);
        else
            clip.reset();
    } else {
        // The range check must come before op_of, which would treat an unknown mode as a union.
        if (!region || mode < RGN_AND || mode > RGN_DIFF)
            return ERROR;
        // The clip needs a starting shape before it can be combined. On a surface of 100 by 50
        // with no clip, excluding (0, 0, 10, 50) leaves (10, 0, 100, 50).
        auto surface = surface_of(dc);
        // Without a clip region the whole surface is the clip.
        raster::Region current = clip ? *clip
                                      : raster::Region({0, 0, surface ? surface->width : kBig,
                                                        surface ? surface->height : kBig});
        clip = std::make_shared<const raster::Region>(current.combined(*region, op_of(mode)));
    }
    auto surface = surface_of(dc);
    // No clip region means that the whole surface, one rectangle, can be drawn on. A DC without
    // pixels has nothing to draw on.
    if (!clip)
        return surface ? SIMPLEREGION : NULLREGION;
    // With a surface, the code returned describes the visible region and not the stored clip, so
    // the two may differ in complexity.
    return surface ? complexity(visible_region(dc, *surface)) : complexity(*clip);
}

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT HRGN WINAPI CreateRectRgn(int left, int top, int right, int bottom) {
    return add_region(raster::Region(normalised(left, top, right, bottom)));
}

static HRGN WINAPI CreatePolyPolygonRgn(const POINT *points, const INT *counts, int polygons,
                                        int fillMode) {
    auto r = polygon_region(points, counts, polygons, fillMode);
    return r ? add_region(std::move(*r)) : nullptr;
}

// Passes the single count as an array of one. polygon_region refuses a negative count, and the
// caller then gets a null handle.
TVX_EXPORT HRGN WINAPI CreatePolygonRgn(const POINT *points, int count, int fillMode) {
    INT counts[1] = {count};
    return CreatePolyPolygonRgn(points, counts, 1, fillMode);
}

// The result is built in full before it is assigned, so the destination may be the same region as
// either source. On an error the destination keeps its old contents.
TVX_EXPORT int WINAPI CombineRgn(HRGN destination, HRGN first, HRGN second, int mode) {
    std::lock_guard guard(gdi_lock());
    auto d = region_of(destination), a = region_of(first);
    if (!d || !a || mode < RGN_AND || mode > RGN_COPY)
        return ERROR;
    // A copy returns before the second handle is looked up, so that handle may be null in this
    // mode.
    if (mode == RGN_COPY) {
        d->region = a->region;
        return complexity(d->region);
    }
    auto b = region_of(second);
    if (!b)
        return ERROR;
    d->region = a->region.combined(b->region, op_of(mode));
    return complexity(d->region);
}

TVX_EXPORT int WINAPI OffsetRgn(HRGN handle, int dx, int dy) {
    std::lock_guard guard(gdi_lock());
    auto region = region_of(handle);
    if (!region)
        return ERROR;
    region->region.offset(dx, dy);
    return complexity(region->region);
}

TVX_EXPORT int WINAPI GetRgnBox(HRGN handle, LPRECT rect) {
    std::lock_guard guard(gdi_lock());
    auto region = region_of(handle);
    if (!region || !rect)
        return ERROR;
    raster::IntRect b = region->region.bounds();
    *rect = {b.left, b.top, b.right, b.bottom};
    return complexity(region->region);
}

// A handle that finds no region gives FALSE, the same answer as a point outside.
TVX_EXPORT BOOL WINAPI PtInRegion(HRGN handle, int x, int y) {
    std::lock_guard guard(gdi_lock());
    auto region = region_of(handle);
    return region && region->region.contains(x, y) ? TRUE : FALSE;
}

// The rectangle's sides are put in order first, so a mirrored one tests the same area.
TVX_EXPORT BOOL WINAPI RectInRegion(HRGN handle, const RECT *rect) {
    std::lock_guard guard(gdi_lock());
    auto region = region_of(handle);
    if (!region || !rect)
        return FALSE;
    return region->region.overlaps(normalised(rect->left, rect->top, rect->right, rect->bottom))
               ? TRUE
               : FALSE;
}

TVX_EXPORT BOOL WINAPI EqualRgn(HRGN first, HRGN second) {
    std::lock_guard guard(gdi_lock());
    auto a = region_of(first), b = region_of(second);
    // ERROR is 0, so a bad handle reads as FALSE to the caller.
    if (!a || !b)
        return ERROR;
    return a->region == b->region ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI FillRgn(HDC dc, HRGN region, HBRUSH brush) {
    return paint_region(dc, region, brush, false, raster::rop3_index(PATCOPY));
}

// The destination bits are flipped, so a second call on the same region and clip restores the
// pixels.
TVX_EXPORT BOOL WINAPI InvertRgn(HDC dc, HRGN region) {
    return paint_region(dc, region, std::nullopt, false, raster::rop3_index(DSTINVERT));
}

static int WINAPI ExtSelectClipRgn(HDC hdc, HRGN handle, int mode) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return ERROR;
    auto region = region_of(handle);
    // Tells a null handle, which asks for no clip region, from a handle that finds no region.
    // Without this test a stale handle would remove the clip.
    if (handle && !region)
        return ERROR;
    return select_clip_region(*dc, region ? &region->region : nullptr, mode);
}

TVX_EXPORT int WINAPI SelectClipRgn(HDC hdc, HRGN handle) {
    return ExtSelectClipRgn(hdc, handle, RGN_COPY);
}

TVX_EXPORT int WINAPI IntersectClipRect(HDC hdc, int left, int top, int right, int bottom) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return ERROR;
    raster::Region r = logical_rect_region(*dc, left, top, right, bottom);
    // An intersection can shrink the clip but not widen it.
    return select_clip_region(*dc, &r, RGN_AND);
}

TVX_EXPORT int WINAPI ExcludeClipRect(HDC hdc, int left, int top, int right, int bottom) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return ERROR;
    raster::Region r = logical_rect_region(*dc, left, top, right, bottom);
    return select_clip_region(*dc, &r, RGN_DIFF);
}

// Returns -1 for a bad DC or region, 0 when the DC has no clip region, and 1 after a copy. In the
// first two cases the caller's region is left as it was.
TVX_EXPORT int WINAPI GetClipRgn(HDC hdc, HRGN handle) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    auto region = region_of(handle);
    if (!dc || !region)
        return -1;
    if (!dc->state.raster.clip)
        return 0;
    // Copies the contents, so later changes to the caller's region do not reach the DC's clip.
    region->region = *dc->state.raster.clip;
    return 1;
}

TVX_EXPORT BOOL WINAPI PtVisible(HDC hdc, int x, int y) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c)
        return FALSE;
    // The point is logical and the clip is in device pixels, so it has to be mapped before the
    // test.
    raster::IntPoint p = c->device_pixel(x, y);
    return c->clip().contains(p.x, p.y) ? TRUE : FALSE;
}

} // extern "C"
