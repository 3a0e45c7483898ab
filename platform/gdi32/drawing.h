// What a drawing call works on: a DC's surface and clip, its transform to device pixels, and
// the colours, pens and brushes it realises on that surface; plus the painting of outlines and
// lines through them. Everything here runs under gdi_lock().
#pragma once

#include <optional>
#include <vector>

#include "coordinates.h"
#include "gdi_objects.h"
#include "raster/fill.h"
#include "raster/line.h"
#include "raster/paint.h"
#include "raster_objects.h"

namespace tvx::gdi {

// A DC's pixels: the selected bitmap of a memory DC, the screen of a display DC; none for
// information contexts. Colour device bitmaps of the palette display show the system palette.
std::optional<raster::Surface> surface_of(const DcObject &dc);
raster::Surface surface_of(const BitmapPixels &pixels);
// The surface's bounds cut by the DC's clip region.
raster::Region visible_region(const DcObject &dc, const raster::Surface &surface);

// The colour of a COLORREF on a DC: PALETTEINDEX(i) is entry i of the DC's palette, PALETTERGB
// the colour itself.
COLORREF resolve_color(const DcObject &dc, COLORREF color);
raster::MonoColors mono_colors(const DcObject &dc);

class DrawContext {
public:
    // Null for an invalid handle and for DCs without pixels.
    static std::optional<DrawContext> of(HDC hdc);

    DcObject &dc() const { return *dc_; }
    const raster::Surface &surface() const { return surface_; }
    const raster::Region &clip() const { return clip_; }
    const Affine &to_device() const { return to_device_; }
    raster::Painter painter() const { return raster::Painter(surface_, clip_); }

    raster::PointF device(double x, double y) const {
        return {to_device_.x(x, y), to_device_.y(x, y)};
    }
    // Device points keep sixteenths of a pixel, as GDI's fixed-point device space does.
    raster::PointF device_fixed(double x, double y) const;
    raster::IntPoint device_pixel(double x, double y) const;

    uint32_t value_of(COLORREF color) const;
    uint8_t rop2_code() const;
    // The brush's pixels on this surface; none for a null brush.
    std::optional<raster::Pattern> brush_pattern(HGDIOBJ brush) const;
    std::optional<raster::Pattern> current_brush() const { return brush_pattern(state().brush); }
    const RasterState &state() const { return dc_->state.raster; }

    // Inside a path bracket figures go to the path.
    PathRecord *recording() const;

    // Fills an outline with the DC's brush (or `brush`) under the ROP2 code.
    bool fill(const raster::Outline &outline, raster::FillRule rule,
              std::optional<HGDIOBJ> brush = std::nullopt) const;
    // Draws connected device points with the DC's pen; `closed` joins the last to the first.
    bool stroke(const std::vector<raster::PointF> &points, bool closed) const;
    // Device width of the pen (0 for a cosmetic pen of width 0 or 1); -1 for a null pen.
    double pen_device_width() const;

private:
    explicit DrawContext(std::shared_ptr<DcObject> dc) : dc_(std::move(dc)) {}
    std::shared_ptr<DcObject> dc_;
    raster::Surface surface_;
    raster::Region clip_;
    Affine to_device_;
};

// The figures of a path as an outline (each figure closed), and as polylines with Bezier
// pieces flattened.
raster::Outline outline_of(const PathRecord &path);
struct Polyline {
    std::vector<raster::PointF> points;
    bool closed = false;
};
std::vector<Polyline> polylines_of(const PathRecord &path);

// Adds a figure of device points to a path: a move and lines.
void path_add_figure(PathRecord &path, const std::vector<raster::PointF> &points, bool closed);
// Continues the open figure (or starts one at `from`) with points of one type: PT_LINETO, or
// PT_BEZIERTO in threes.
void path_continue(PathRecord &path, raster::PointF from, const std::vector<raster::PointF> &points,
                   BYTE type);
void path_close_figure(PathRecord &path);

} // namespace tvx::gdi
