// The utility library's device-context layer: CGIDC records over Windows DCs, the layer's use
// count and compatibility mode, and the Cgi... calls that pass through to GDI, the drawing ones
// among them.
#include <atomic>
#include <cstdint>
#include <cstdlib>

#include "rounding.h"
#include "tvxplat/root.h"
#include "tvxplat/utl_testing.h"
#include "tvxutl/cgi.h"
#include "win32/winuser.h"

namespace {

// The mode the layer reports: metrics and font selection need MM_TEXT.
constexpr int kCompatibilityMode = 2;

std::atomic<int> init_count{0};
std::atomic<size_t> live_records{0};

// A test may ask for another mode; it holds until the platform root changes.
struct ModeOverride {
    std::atomic<int> mode{kCompatibilityMode};
    std::atomic<uint32_t> root_generation{0};
};

ModeOverride &mode_override() {
    static ModeOverride m;
    return m;
}

LPCGIDC wrap(HDC hdc, HWND window, int kind) {
    if (!hdc)
        return nullptr;
    ++live_records;
    return new CGIDC{hdc, window, kind};
}

// Deletes a record of the layer (not its Windows DC).
void forget(LPCGIDC dc) {
    --live_records;
    delete dc;
}

HDC hdc_of(LPCGIDC dc) {
    return dc ? dc->hdc : nullptr;
}

int magnitude(int32_t v) {
    return v == INT32_MIN ? INT32_MAX : std::abs(v);
}

// The device length of a logical one through the extents of the DC's mapping mode, across
// (vertical) or along the x axis.
int mapped_length(LPCGIDC dc, int length, bool vertical) {
    SIZE window{1, 1}, viewport{1, 1};
    if (!GetWindowExtEx(hdc_of(dc), &window) || !GetViewportExtEx(hdc_of(dc), &viewport))
        return magnitude(length);
    LONG w = vertical ? window.cy : window.cx, v = vertical ? viewport.cy : viewport.cx;
    if (w == 0)
        return magnitude(length);
    return magnitude(tvx::utl::round_to_long(double(length) * v / w));
}

} // namespace

extern "C" {

TVX_EXPORT BOOL WINAPI CgiInitialize(void) {
    ++init_count;
    return TRUE;
}

TVX_EXPORT void WINAPI CgiShutdown(void) {
    int count = init_count.load();
    while (count > 0 && !init_count.compare_exchange_weak(count, count - 1)) {
    }
}

TVX_EXPORT int WINAPI CgiGetCompatibilityMode(void) {
    auto &o = mode_override();
    return o.root_generation == TvxRootGeneration() ? o.mode.load() : kCompatibilityMode;
}

TVX_EXPORT LPCGIDC WINAPI CgiCreateIC(LPCSTR driver, LPCSTR device, LPCSTR output,
                                      const void *init) {
    return wrap(CreateICA(driver, device, output, init), nullptr, CGIDC_INFORMATION);
}

TVX_EXPORT LPCGIDC WINAPI CgiCreateCompatibleDC(LPCGIDC dc) {
    return wrap(CreateCompatibleDC(hdc_of(dc)), nullptr, CGIDC_MEMORY);
}

TVX_EXPORT LPCGIDC WINAPI CgiGetDC(HWND window) {
    return wrap(GetDC(window), window, CGIDC_WINDOW);
}

TVX_EXPORT int WINAPI CgiReleaseDC(HWND window, LPCGIDC dc) {
    if (!dc)
        return 0;
    int result = dc->kind == CGIDC_WINDOW ? ReleaseDC(window, dc->hdc) : DeleteDC(dc->hdc);
    forget(dc);
    return result;
}

TVX_EXPORT BOOL WINAPI CgiDeleteDC(LPCGIDC dc) {
    if (!dc)
        return FALSE;
    BOOL result =
        dc->kind == CGIDC_WINDOW ? ReleaseDC(dc->window, dc->hdc) != 0 : DeleteDC(dc->hdc);
    forget(dc);
    return result;
}

TVX_EXPORT int WINAPI CgiSaveDC(LPCGIDC dc) {
    return SaveDC(hdc_of(dc));
}
TVX_EXPORT BOOL WINAPI CgiRestoreDC(LPCGIDC dc, int level) {
    return RestoreDC(hdc_of(dc), level);
}

TVX_EXPORT int WINAPI CgiGetMapMode(LPCGIDC dc) {
    return GetMapMode(hdc_of(dc));
}
TVX_EXPORT int WINAPI CgiSetMapMode(LPCGIDC dc, int mode) {
    return SetMapMode(hdc_of(dc), mode);
}

TVX_EXPORT BOOL WINAPI CgiGetWindowExt(LPCGIDC dc, LPSIZE size) {
    return GetWindowExtEx(hdc_of(dc), size);
}
TVX_EXPORT BOOL WINAPI CgiSetWindowExt(LPCGIDC dc, int x, int y, LPSIZE previous) {
    return SetWindowExtEx(hdc_of(dc), x, y, previous);
}
TVX_EXPORT BOOL WINAPI CgiGetViewportExt(LPCGIDC dc, LPSIZE size) {
    return GetViewportExtEx(hdc_of(dc), size);
}
TVX_EXPORT BOOL WINAPI CgiSetViewportExt(LPCGIDC dc, int x, int y, LPSIZE previous) {
    return SetViewportExtEx(hdc_of(dc), x, y, previous);
}
TVX_EXPORT BOOL WINAPI CgiGetWindowOrg(LPCGIDC dc, LPPOINT point) {
    return GetWindowOrgEx(hdc_of(dc), point);
}
TVX_EXPORT BOOL WINAPI CgiSetWindowOrg(LPCGIDC dc, int x, int y, LPPOINT previous) {
    return SetWindowOrgEx(hdc_of(dc), x, y, previous);
}
TVX_EXPORT BOOL WINAPI CgiGetViewportOrg(LPCGIDC dc, LPPOINT point) {
    return GetViewportOrgEx(hdc_of(dc), point);
}
TVX_EXPORT BOOL WINAPI CgiSetViewportOrg(LPCGIDC dc, int x, int y, LPPOINT previous) {
    return SetViewportOrgEx(hdc_of(dc), x, y, previous);
}

TVX_EXPORT BOOL WINAPI CgiLPtoDP(LPCGIDC dc, LPPOINT points, int count) {
    return LPtoDP(hdc_of(dc), points, count);
}
TVX_EXPORT BOOL WINAPI CgiDPtoLP(LPCGIDC dc, LPPOINT points, int count) {
    return DPtoLP(hdc_of(dc), points, count);
}

TVX_EXPORT int WINAPI CgiGetDeviceCaps(LPCGIDC dc, int index) {
    return GetDeviceCaps(hdc_of(dc), index);
}
TVX_EXPORT int WINAPI CgiGetClipBox(LPCGIDC dc, LPRECT rect) {
    return GetClipBox(hdc_of(dc), rect);
}

TVX_EXPORT int WINAPI CgiGetHeightDP(LPCGIDC dc, int height) {
    return mapped_length(dc, height, true);
}

TVX_EXPORT int WINAPI CgiGetWidthDP(LPCGIDC dc, int width) {
    return mapped_length(dc, width, false);
}

TVX_EXPORT void TvxCgiSetCompatibilityMode(int mode) {
    auto &o = mode_override();
    o.mode = mode;
    o.root_generation = TvxRootGeneration();
}

TVX_EXPORT int TvxCgiInitializeCount(void) {
    return init_count.load();
}

TVX_EXPORT size_t TvxCgiLiveDCs(void) {
    return live_records.load();
}

TVX_EXPORT BOOL WINAPI CgiPatBlt(LPCGIDC dc, int x, int y, int width, int height, DWORD rop) {
    return PatBlt(hdc_of(dc), x, y, width, height, rop);
}

TVX_EXPORT BOOL WINAPI CgiStretchBlt(LPCGIDC dc, int x, int y, int width, int height,
                                     LPCGIDC source, int sx, int sy, int sourceWidth,
                                     int sourceHeight, DWORD rop) {
    return StretchBlt(hdc_of(dc), x, y, width, height, hdc_of(source), sx, sy, sourceWidth,
                      sourceHeight, rop);
}

TVX_EXPORT int WINAPI CgiStretchDIBits(LPCGIDC dc, int x, int y, int width, int height, int sx,
                                       int sy, int sourceWidth, int sourceHeight, const void *bits,
                                       const BITMAPINFO *info, UINT usage, DWORD rop) {
    return StretchDIBits(hdc_of(dc), x, y, width, height, sx, sy, sourceWidth, sourceHeight, bits,
                         info, usage, rop);
}

TVX_EXPORT BOOL WINAPI CgiTextOut(LPCGIDC dc, int x, int y, LPCSTR text, int count) {
    return TextOutA(hdc_of(dc), x, y, text, count);
}

TVX_EXPORT BOOL WINAPI CgiTavExtTextOut(LPCGIDC dc, int x, int y, UINT options, const RECT *rect,
                                        LPCSTR text, UINT count, const INT *dx) {
    return ExtTextOutA(hdc_of(dc), x, y, options, rect, text, count, dx);
}

TVX_EXPORT BOOL WINAPI CgiTavExtTextOutW(LPCGIDC dc, int x, int y, UINT options, const RECT *rect,
                                         LPCWSTR text, UINT count, const INT *dx) {
    return ExtTextOutW(hdc_of(dc), x, y, options, rect, text, count, dx);
}

TVX_EXPORT BOOL WINAPI CgiPolygon(LPCGIDC dc, const POINT *points, int count) {
    return Polygon(hdc_of(dc), points, count);
}

TVX_EXPORT BOOL WINAPI CgiPolyPolygon(LPCGIDC dc, const POINT *points, const INT *counts,
                                      int polygons) {
    return PolyPolygon(hdc_of(dc), points, counts, polygons);
}

} // extern "C"
