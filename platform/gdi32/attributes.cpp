// The drawing attributes of a DC: text and background colours, background mode, ROP2 code,
// polygon fill mode, stretch mode and text alignment.
#include "gdi_objects.h"

namespace tvx::gdi {
namespace {

// Swaps one attribute of a DC's drawing state; `fail` comes back for an invalid DC.
template <class T, class Valid>
T exchange(HDC hdc, T RasterState::*field, T value, T fail, Valid valid) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    if (!dc || !valid(value))
        return fail;
    T previous = dc->state.raster.*field;
    dc->state.raster.*field = value;
    return previous;
}

template <class T> T read(HDC hdc, T RasterState::*field, T fail) {
    std::lock_guard guard(gdi_lock());
    auto dc = find_dc(hdc);
    return dc ? dc->state.raster.*field : fail;
}

auto any = [](auto) { return true; };

} // namespace
} // namespace tvx::gdi

using namespace tvx::gdi;

extern "C" {

TVX_EXPORT COLORREF WINAPI SetTextColor(HDC dc, COLORREF color) {
    return exchange(dc, &RasterState::text_color, color, COLORREF(CLR_INVALID), any);
}

TVX_EXPORT COLORREF WINAPI GetTextColor(HDC dc) {
    return read(dc, &RasterState::text_color, COLORREF(CLR_INVALID));
}

TVX_EXPORT COLORREF WINAPI SetBkColor(HDC dc, COLORREF color) {
    return exchange(dc, &RasterState::bk_color, color, COLORREF(CLR_INVALID), any);
}

TVX_EXPORT int WINAPI SetBkMode(HDC dc, int mode) {
    return exchange(dc, &RasterState::bk_mode, mode, 0,
                    [](int m) { return m == TRANSPARENT || m == OPAQUE; });
}

TVX_EXPORT int WINAPI SetROP2(HDC dc, int rop2) {
    return exchange(dc, &RasterState::rop2, rop2, 0,
                    [](int r) { return r >= R2_BLACK && r <= R2_WHITE; });
}

TVX_EXPORT int WINAPI GetROP2(HDC dc) {
    return read(dc, &RasterState::rop2, 0);
}

TVX_EXPORT int WINAPI SetPolyFillMode(HDC dc, int mode) {
    return exchange(dc, &RasterState::fill_mode, mode, 0,
                    [](int m) { return m == ALTERNATE || m == WINDING; });
}

TVX_EXPORT int WINAPI SetStretchBltMode(HDC dc, int mode) {
    return exchange(dc, &RasterState::stretch_mode, mode, 0,
                    [](int m) { return m >= BLACKONWHITE && m <= HALFTONE; });
}

TVX_EXPORT UINT WINAPI SetTextAlign(HDC dc, UINT align) {
    return exchange(dc, &RasterState::text_align, align, UINT(GDI_ERROR), any);
}

} // extern "C"
