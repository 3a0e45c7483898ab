// Blits with every ternary raster operation: PatBlt, BitBlt, StretchBlt, StretchDIBits and
// SetDIBitsToDevice, and single pixels.
#include <cmath>

#include "dib_format.h"
#include "drawing.h"
#include "raster/rop.h"

namespace tvx::gdi {
namespace {

// A logical rectangle in device pixels: the normalised rectangle and whether each axis runs
// backwards.
struct DeviceRect {
    raster::IntRect rect;
    // Putting the edges of `rect` in order loses their direction, which blit_onto() needs to
    // decide on mirroring.
    bool flip_x = false, flip_y = false;
};

// Maps two opposite corners, which describe the whole rectangle only while the axes stay parallel.
// At a scale of 2, x = 10 and w = -4 give the edges 20 and 12, so the rectangle spans 12 to 20
// with flip_x set. The flips compare the unrounded values.
DeviceRect device_rect(const Affine &m, double x, double y, double w, double h) {
    double x0 = m.x(x, y), y0 = m.y(x, y);
    double x1 = m.x(x + w, y + h), y1 = m.y(x + w, y + h);
    DeviceRect r;
    int l = round_to_long(x0), t = round_to_long(y0), rr = round_to_long(x1), b = round_to_long(y1);
    r.rect = {std::min(l, rr), std::min(t, b), std::max(l, rr), std::max(t, b)};
    r.flip_x = x1 < x0;
    r.flip_y = y1 < y0;
    return r;
}

// True for shears as well as rotations, since either turns a rectangle into something
// device_rect() cannot describe.
bool rotates(const Affine &m) {
    return m.m12 != 0 || m.m21 != 0;
}

raster::StretchMode stretch_mode_of(int mode) {
    switch (mode) {
    case WHITEONBLACK:
        return raster::StretchMode::WhiteOnBlack;
    case COLORONCOLOR:
        return raster::StretchMode::ColorOnColor;
    case HALFTONE:
        return raster::StretchMode::Halftone;
    // BLACKONWHITE arrives here, together with any value not listed.
    default:
        return raster::StretchMode::BlackOnWhite;
    }
}

// Gives the painter a pattern even when there is no brush. PatBlt() tests for a missing brush
// itself, because a fill with value 0 would draw something.
raster::Pattern pattern_or_zero(const DrawContext &c) {
    auto p = c.current_brush();
    return p ? std::move(*p) : raster::Pattern::solid(0);
}

// Draws `source` (a normalised area of its surface, flipped as given) onto a logical rectangle
// of the destination under the ternary operation. Colour meets a monochrome destination through
// the background colour of the source's DC, a monochrome source meets colour through the
// destination DC's text and background colours.
bool blit_onto(const DrawContext &c, double x, double y, double w, double h,
               const raster::Surface *source, DeviceRect area, uint8_t rop,
               const DcObject *sourceDc = nullptr) {
    DeviceRect target = device_rect(c.to_device(), x, y, w, h);
    // An empty target counts as success, since there is nothing to draw.
    if (target.rect.empty())
        return true;
    raster::Pattern pattern = pattern_or_zero(c);
    if (!source) {
        c.painter().blit(target.rect, nullptr, &pattern, rop);
        return true;
    }
    // The destination DC supplies the colours unless a colour source meets a monochrome
    // destination. StretchDIBits() has no source DC, so there the destination DC is used in that
    // case too.
    const DcObject *colorsFrom = &c.dc();
    if (sourceDc && c.surface().monochrome_device && !source->monochrome_device)
        colorsFrom = sourceDc;
    raster::BlitSource s;
    s.surface = source;
    s.area = area.rect;
    // Two reversals cancel out: the image is mirrored on an axis only when exactly one of source
    // and target runs backwards.
    s.mirror_x = area.flip_x != target.flip_x;
    s.mirror_y = area.flip_y != target.flip_y;
    s.mode = stretch_mode_of(c.state().stretch_mode);
    s.colors = mono_colors(*colorsFrom);
    c.painter().blit(target.rect, &s, &pattern, rop);
    return true;
}

// PatBlt under a rotating transform: the rectangle becomes a parallelogram.
bool pattern_fill_rotated(const DrawContext &c, int x, int y, int w, int h, uint8_t rop) {
    // The corners must go round the rectangle in order; swapping two neighbours would make the
    // outline cross itself.
    raster::PointF corners[4] = {c.device(x, y), c.device(x + w, y), c.device(x + w, y + h),
                                 c.device(x, y + h)};
    raster::Outline o;
    o.add_polygon(corners, 4);
    raster::Pattern pattern = pattern_or_zero(c);
    raster::Painter p = c.painter();
    // Only runs within the bounds of the clip are generated, so a huge parallelogram costs no more
    // rows than the clip has.
    return raster::fill_runs(o, raster::FillRule::Winding, c.clip().bounds(),
                             [&](int yy, int x0, int x1) { p.fill_run(yy, x0, x1, pattern, rop); });
}

bool stretch_blt(HDC hdc, int x, int y, int w, int h, HDC hsrc, int sx, int sy, int sw, int sh,
                 DWORD rop) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c)
        return false;
    uint8_t code = raster::rop3_index(rop);
    // Tested before the source DC is looked up, so operations such as BLACKNESS or PATCOPY work
    // with a null source handle.
    if (!raster::rop3_uses_source(code))
        return blit_onto(*c, x, y, w, h, nullptr, {}, code);
    auto src = find_dc(hsrc);
    auto pixels = src ? surface_of(*src) : std::nullopt;
    if (!pixels)
        return false;
    // The source rectangle goes through the source DC's own transform, independently of the
    // destination's.
    DeviceRect area = device_rect(world_to_device(src->state), sx, sy, sw, sh);
    if (area.rect.empty())
        return true;
    return blit_onto(*c, x, y, w, h, &*pixels, area, code, src.get());
}

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT BOOL WINAPI PatBlt(HDC hdc, int x, int y, int width, int height, DWORD rop) {
    std::lock_guard guard(gdi_lock());
    uint8_t code = raster::rop3_index(rop);
    // There is no source here, so an operation that needs one is refused before the DC is looked
    // up.
    if (raster::rop3_uses_source(code))
        return FALSE;
    auto c = DrawContext::of(hdc);
    if (!c)
        return FALSE;
    // Without a brush a pattern operation draws nothing and still succeeds; operations that ignore
    // the pattern, such as DSTINVERT, carry on.
    if (raster::rop3_uses_pattern(code) && !c->current_brush())
        return TRUE;
    if (rotates(c->to_device()))
        return pattern_fill_rotated(*c, x, y, width, height, code) ? TRUE : FALSE;
    return blit_onto(*c, x, y, width, height, nullptr, {}, code) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI BitBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sx,
                              int sy, DWORD rop) {
    // Equal logical sizes can still stretch, because the two DCs may scale differently: 10 x 10
    // units fill 20 x 20 pixels if only the destination scales by 2.
    return stretch_blt(hdc, x, y, width, height, source, sx, sy, width, height, rop) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI StretchBlt(HDC hdc, int x, int y, int width, int height, HDC source, int sx,
                                  int sy, int sourceWidth, int sourceHeight, DWORD rop) {
    return stretch_blt(hdc, x, y, width, height, source, sx, sy, sourceWidth, sourceHeight, rop)
               ? TRUE
               : FALSE;
}

TVX_EXPORT int WINAPI StretchDIBits(HDC hdc, int x, int y, int width, int height, int sx, int sy,
                                    int sourceWidth, int sourceHeight, const void *bits,
                                    const BITMAPINFO *info, UINT usage, DWORD rop) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c)
        return 0;
    uint8_t code = raster::rop3_index(rop);
    // The DIB is not examined when the operation ignores it, so `bits` and `info` may be null
    // here.
    if (!raster::rop3_uses_source(code))
        return blit_onto(*c, x, y, width, height, nullptr, {}, code) ? std::abs(sourceHeight) : 0;
    auto f = dib_format(info, usage, &c->dc());
    if (!f || !bits)
        return 0;
    raster::Surface source = f->view(bits);
    // Rows of a bottom-up DIB are counted from its bottom; as rows top-down they run backwards.
    int x0 = std::min(sx, sx + sourceWidth), x1 = std::max(sx, sx + sourceWidth);
    // A negative height extends upwards from sy: sy = 10 with -4 covers 6 to 10, and flip_y
    // remembers the direction.
    int y0 = std::min(sy, sy + sourceHeight), y1 = std::max(sy, sy + sourceHeight);
    DeviceRect area;
    area.flip_x = sourceWidth < 0;
    area.flip_y = sourceHeight < 0;
    area.rect = f->top_down ? raster::IntRect{x0, y0, x1, y1}
                            : raster::IntRect{x0, f->height - y1, x1, f->height - y0};
    if (area.rect.empty())
        return 0;
    blit_onto(*c, x, y, width, height, &source, area, code);
    // The result counts the source scan lines asked for, not the destination rows drawn.
    return y1 - y0;
}

TVX_EXPORT int WINAPI SetDIBitsToDevice(HDC hdc, int x, int y, DWORD width, DWORD height, int sx,
                                        int sy, UINT start, UINT lines, const void *bits,
                                        const BITMAPINFO *info, UINT usage) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    // The sizes are unsigned but are used as int below, where larger values would turn negative.
    if (!c || !bits || width > 0x7FFFFFFF || height > 0x7FFFFFFF)
        return 0;
    auto f = dib_format(info, usage, &c->dc());
    if (!f || start >= UINT(f->height))
        return 0;
    int count = int(std::min<UINT>(lines, UINT(f->height) - start));
    // The buffer holds `count` scan lines from `start`: a band of the whole image.
    raster::Surface band = f->view(bits);
    band.height = count;
    // With 100 bottom-up rows, start 20 and 30 lines, the band covers rows 50 to 80 from the top.
    // For sy = 0 and a height of 40 the wanted top is 60, so the area starts at row 10 of the
    // band. It then ends at row 50, beyond the 30 rows present, so the area may reach outside the
    // band.
    int bandTop = f->top_down ? int(start) : f->height - int(start) - count;
    int top = f->top_down ? sy : f->height - sy - int(height);
    DeviceRect area;
    area.rect = {sx, top - bandTop, sx + int(width), top - bandTop + int(height)};
    // Only the origin is transformed; width and height count device pixels, so the image keeps its
    // size under any scaling.
    raster::IntPoint origin = c->device_pixel(x, y);
    raster::BlitSource s;
    s.surface = &band;
    s.area = area.rect;
    s.mode = raster::StretchMode::ColorOnColor;
    raster::IntRect target{origin.x, origin.y, origin.x + int(width), origin.y + int(height)};
    // SRCCOPY uses no pattern, so none is passed.
    c->painter().blit(target, &s, nullptr, raster::rop3_index(SRCCOPY));
    return count;
}

TVX_EXPORT COLORREF WINAPI GetPixel(HDC hdc, int x, int y) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c)
        return CLR_INVALID;
    raster::IntPoint p = c->device_pixel(x, y);
    // The clip test must precede the read; a point outside it reports CLR_INVALID, which no RGB
    // colour equals.
    if (!c->clip().contains(p.x, p.y))
        return CLR_INVALID;
    return c->surface().color_of(c->surface().pixel(p.x, p.y));
}

TVX_EXPORT COLORREF WINAPI SetPixel(HDC hdc, int x, int y, COLORREF color) {
    std::lock_guard guard(gdi_lock());
    auto c = DrawContext::of(hdc);
    if (!c)
        return CLR_INVALID;
    raster::IntPoint p = c->device_pixel(x, y);
    if (!c->clip().contains(p.x, p.y))
        return CLR_INVALID;
    uint32_t value = c->value_of(color);
    c->surface().set_pixel(p.x, p.y, value);
    // Converting the stored value back returns the colour really set, which can differ from the
    // request: a 16-bit surface keeps only 5 bits of each 555 component.
    return c->surface().color_of(value);
}

} // extern "C"
