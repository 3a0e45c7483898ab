// Mapping modes, window and viewport origins and extents, the graphics mode, world transforms,
// and the conversions between logical and device points.
#include "coordinates.h"

#include <cmath>
#include <cstdlib>

namespace tvx::gdi {
namespace {

// The fixed mapping modes at 96 dpi: logical units per inch-based window extent against the
// viewport's pixels; y grows upwards.
struct FixedMode {
    int mode;
    LONG window; // logical units for `viewport` pixels
};
constexpr FixedMode kFixedModes[] = {
    {MM_LOMETRIC, 254},   {MM_HIMETRIC, 2540}, {MM_LOENGLISH, 100},
    {MM_HIENGLISH, 1000}, {MM_TWIPS, 1440},
};
constexpr LONG kPixelsPerInch = 96;

bool is_scalable(int mode) {
    return mode == MM_ISOTROPIC || mode == MM_ANISOTROPIC;
}

// In MM_ISOTROPIC one logical unit is as long on both axes: the viewport extent of the axis
// that would map larger is shrunk to the other's scale.
void keep_isotropic(DcState &s) {
    if (s.map_mode != MM_ISOTROPIC)
        return;
    double xr = std::fabs(double(s.viewport_ext.cx) / s.window_ext.cx);
    double yr = std::fabs(double(s.viewport_ext.cy) / s.window_ext.cy);
    // Replaces the size of the extent and keeps its sign, so a flipped axis stays flipped. The
    // floor of 1 stops a tiny ratio from rounding to a zero extent, which would leave the map
    // without an inverse.
    auto shrink = [](LONG &ext, LONG window, double ratio) {
        LONG magnitude = std::max<LONG>(1, round_to_long(std::fabs(window * ratio)));
        ext = ext < 0 ? -magnitude : magnitude;
    };
    // With a window of 100 by 100 and a viewport of 200 by 300 the ratios are 2 and 3, so the
    // viewport height shrinks to 200. Equal ratios change nothing.
    if (xr < yr)
        shrink(s.viewport_ext.cy, s.window_ext.cy, xr);
    else if (yr < xr)
        shrink(s.viewport_ext.cx, s.window_ext.cx, yr);
}

Affine from_xform(const XFORM &x) {
    return {x.eM11, x.eM12, x.eM21, x.eM22, x.eDx, x.eDy};
}

XFORM to_xform(const Affine &a) {
    return {FLOAT(a.m11), FLOAT(a.m12), FLOAT(a.m21), FLOAT(a.m22), FLOAT(a.dx), FLOAT(a.dy)};
}

// Converts the points in place with one combined map. The checks come before the first write, so a
// failed call leaves the array as it was; a count of zero succeeds even with a null array.
bool transform_points(HDC hdc, LPPOINT points, int count, bool toDevice) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || count < 0 || (count > 0 && !points))
        return false;
    Affine map = world_to_device(dc->state);
    if (!toDevice) {
        auto inverse = map.inverse();
        if (!inverse)
            return false;
        map = *inverse;
    }
    for (int i = 0; i < count; ++i) {
        // Both coordinates are read before either is written, since under a rotation or shear the
        // new y also depends on the old x. Rounding happens once, after the whole map.
        double x = points[i].x, y = points[i].y;
        points[i].x = round_to_long(map.x(x, y));
        points[i].y = round_to_long(map.y(x, y));
    }
    return true;
}

template <class T> void store(T *out, const T &value) {
    if (out)
        *out = value;
}

// Runs `change` on a DC's state; the DC's realised font is dropped when the state changes.
template <class F> BOOL with_state(HDC hdc, F change) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    BOOL ok = change(dc->state) ? TRUE : FALSE;
    // The reset does not depend on `ok`: the font is dropped after a refused change too.
    dc->realized.reset();
    return ok;
}

// Leaves the realised font in place. On an unknown handle `read` does not run, so the getters that
// return a mode fall back to their initial 0.
template <class F> BOOL read_state(HDC hdc, F read) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc)
        return FALSE;
    read(dc->state);
    return TRUE;
}

} // namespace

// Order matters, because this map's offset also passes through t's matrix. Scaling by 2 and then
// moving by 10 gives dx 10; moving first gives dx 10 * 2 = 20.
Affine Affine::followed_by(const Affine &t) const {
    return {m11 * t.m11 + m12 * t.m21,      m11 * t.m12 + m12 * t.m22,
            m21 * t.m11 + m22 * t.m21,      m21 * t.m12 + m22 * t.m22,
            dx * t.m11 + dy * t.m21 + t.dx, dx * t.m12 + dy * t.m22 + t.dy};
}

std::optional<Affine> Affine::inverse() const {
    double det = m11 * m22 - m12 * m21;
    if (det == 0 || !std::isfinite(det))
        return std::nullopt;
    Affine r{m22 / det, -m12 / det, -m21 / det, m11 / det, 0, 0};
    // The offset is undone through the inverted matrix, so r's four factors must be set first. For
    // a scale of 2 on both axes and dx 10, r.m11 is 0.5 and r.dx is -5, and device 14 maps back to
    // 2.
    r.dx = -(dx * r.m11 + dy * r.m21);
    r.dy = -(dx * r.m12 + dy * r.m22);
    return r;
}

// The origins fold into the offset: with scale 2, window origin 10 and viewport origin 5, dx is 5
// - 10 * 2 = -15, so logical 10 lands on device 5. The casts to double avoid an integer division
// of the extents.
Affine page_to_device(const DcState &s) {
    double sx = double(s.viewport_ext.cx) / s.window_ext.cx;
    double sy = double(s.viewport_ext.cy) / s.window_ext.cy;
    return {sx,
            0,
            0,
            sy,
            s.viewport_org.x - s.window_org.x * sx,
            s.viewport_org.y - s.window_org.y * sy};
}

Affine world_to_device(const DcState &s) {
    Affine page = page_to_device(s);
    if (s.graphics_mode != GM_ADVANCED)
        return page;
    return from_xform(s.world).followed_by(page);
}

} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT int WINAPI SetMapMode(HDC hdc, int mode) {
    if (mode < MM_TEXT || mode > MM_ANISOTROPIC)
        return 0;
    int previous = 0;
    BOOL ok = with_state(hdc, [&](DcState &s) {
        previous = s.map_mode;
        s.map_mode = mode;
        if (mode == MM_TEXT) {
            s.window_ext = s.viewport_ext = {1, 1};
        } else if (!is_scalable(mode)) {
            for (const auto &f : kFixedModes)
                if (f.mode == mode) {
                    s.window_ext = {f.window, f.window};
                    s.viewport_ext = {kPixelsPerInch, -kPixelsPerInch};
                }
        }
        // Acts only for MM_ISOTROPIC, which, like MM_ANISOTROPIC, starts from the extents already
        // in the state; if their scales differ, the viewport is evened out here.
        keep_isotropic(s);
        return true;
    });
    return ok ? previous : 0;
}

TVX_EXPORT int WINAPI GetMapMode(HDC hdc) {
    int mode = 0;
    read_state(hdc, [&](const DcState &s) { mode = s.map_mode; });
    return mode;
}

TVX_EXPORT BOOL WINAPI SetWindowExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return with_state(hdc, [&](DcState &s) {
        // Stored before the checks, so the caller receives the old extent even when the new one is
        // ignored, as in the fixed modes, or refused for a zero.
        store(previous, s.window_ext);
        if (!is_scalable(s.map_mode))
            return true;
        if (x == 0 || y == 0)
            return false;
        s.window_ext = {x, y};
        // This adjusts the viewport, not the window, and it only shrinks. In MM_ISOTROPIC with a
        // viewport of 200 by 200, a window of 100 by 50 makes it 200 by 100, and a window of 100
        // by 100 then makes it 100 by 100. Callers therefore set the window extent first and the
        // viewport extent after it.
        keep_isotropic(s);
        return true;
    });
}

TVX_EXPORT BOOL WINAPI GetWindowExtEx(HDC hdc, LPSIZE size) {
    return read_state(hdc, [&](const DcState &s) { store(size, s.window_ext); });
}

TVX_EXPORT BOOL WINAPI SetViewportExtEx(HDC hdc, int x, int y, LPSIZE previous) {
    return with_state(hdc, [&](DcState &s) {
        store(previous, s.viewport_ext);
        if (!is_scalable(s.map_mode))
            return true;
        if (x == 0 || y == 0)
            return false;
        s.viewport_ext = {x, y};
        keep_isotropic(s);
        return true;
    });
}

TVX_EXPORT BOOL WINAPI GetViewportExtEx(HDC hdc, LPSIZE size) {
    return read_state(hdc, [&](const DcState &s) { store(size, s.viewport_ext); });
}

TVX_EXPORT BOOL WINAPI SetWindowOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return with_state(hdc, [&](DcState &s) {
        store(previous, s.window_org);
        s.window_org = {x, y};
        return true;
    });
}

TVX_EXPORT BOOL WINAPI GetWindowOrgEx(HDC hdc, LPPOINT point) {
    return read_state(hdc, [&](const DcState &s) { store(point, s.window_org); });
}

TVX_EXPORT BOOL WINAPI SetViewportOrgEx(HDC hdc, int x, int y, LPPOINT previous) {
    return with_state(hdc, [&](DcState &s) {
        store(previous, s.viewport_org);
        s.viewport_org = {x, y};
        return true;
    });
}

TVX_EXPORT BOOL WINAPI GetViewportOrgEx(HDC hdc, LPPOINT point) {
    return read_state(hdc, [&](const DcState &s) { store(point, s.viewport_org); });
}

// GM_ADVANCED does not exist on the older platform; GM_COMPATIBLE needs the identity first.
TVX_EXPORT int WINAPI SetGraphicsMode(HDC hdc, int mode) {
    if (mode != GM_COMPATIBLE && mode != GM_ADVANCED)
        return 0;
    if (mode == GM_ADVANCED && older_platform())
        return 0;
    int previous = 0;
    BOOL ok = with_state(hdc, [&](DcState &s) {
        const XFORM &w = s.world;
        bool identity =
            w.eM11 == 1 && w.eM12 == 0 && w.eM21 == 0 && w.eM22 == 1 && w.eDx == 0 && w.eDy == 0;
        // The identity test is exact, so a transform that is off by a rounding error is refused;
        // ModifyWorldTransform with MWT_IDENTITY restores the exact values.
        if (mode == GM_COMPATIBLE && !identity)
            return false;
        previous = s.graphics_mode;
        s.graphics_mode = mode;
        return true;
    });
    return ok ? previous : 0;
}

TVX_EXPORT int WINAPI GetGraphicsMode(HDC hdc) {
    int mode = 0;
    read_state(hdc, [&](const DcState &s) { mode = s.graphics_mode; });
    return mode;
}

TVX_EXPORT BOOL WINAPI SetWorldTransform(HDC hdc, const XFORM *xform) {
    if (!xform)
        return FALSE;
    return with_state(hdc, [&](DcState &s) {
        // A transform without an inverse would make DPtoLP and GetClipBox fail, so it is refused
        // before it reaches the state.
        if (s.graphics_mode != GM_ADVANCED || !from_xform(*xform).inverse())
            return false;
        s.world = *xform;
        return true;
    });
}

TVX_EXPORT BOOL WINAPI GetWorldTransform(HDC hdc, LPXFORM xform) {
    if (!xform)
        return FALSE;
    return read_state(hdc, [&](const DcState &s) { *xform = s.world; });
}

TVX_EXPORT BOOL WINAPI ModifyWorldTransform(HDC hdc, const XFORM *xform, DWORD mode) {
    return with_state(hdc, [&](DcState &s) {
        if (s.graphics_mode != GM_ADVANCED)
            return false;
        // `result` starts as the identity, which is all MWT_IDENTITY needs; that case therefore
        // accepts a null xform.
        Affine current = from_xform(s.world), result;
        switch (mode) {
        case MWT_IDENTITY:
            break;
        case MWT_LEFTMULTIPLY:
            if (!xform)
                return false;
            // Left-multiplying applies the new transform before the current one; the
            // right-multiply case applies it after.
            result = from_xform(*xform).followed_by(current);
            break;
        case MWT_RIGHTMULTIPLY:
            if (!xform)
                return false;
            result = current.followed_by(from_xform(*xform));
            break;
        default:
            return false;
        }
        if (!result.inverse())
            return false;
        s.world = to_xform(result);
        return true;
    });
}

TVX_EXPORT BOOL WINAPI LPtoDP(HDC hdc, LPPOINT points, int count) {
    return transform_points(hdc, points, count, true) ? TRUE : FALSE;
}

TVX_EXPORT BOOL WINAPI DPtoLP(HDC hdc, LPPOINT points, int count) {
    return transform_points(hdc, points, count, false) ? TRUE : FALSE;
}

} // extern "C"
