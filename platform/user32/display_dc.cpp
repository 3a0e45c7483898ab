// The display: the screen DC that GetDC gives for every window (no pixels are drawn for windows)
// and ReleaseDC, and the system parameters of fonts (the smoothing switch lives in gdi32, whose
// text output reads it).
#include <cstring>
#include <mutex>
#include <vector>

#include "tvxplat/font_smoothing.h"
#include "tvxplat/root.h"
#include "tvxplat/ui.h"
#include "win32/gdi32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

LOGFONTA system_font(LONG weight) {
    LOGFONTA f{};
    f.lfHeight = -11;
    f.lfWeight = weight;
    f.lfCharSet = DEFAULT_CHARSET;
    f.lfOutPrecision = OUT_DEFAULT_PRECIS;
    f.lfClipPrecision = CLIP_DEFAULT_PRECIS;
    f.lfQuality = DEFAULT_QUALITY;
    f.lfPitchAndFamily = DEFAULT_PITCH | FF_SWISS;
    std::strcpy(f.lfFaceName, "Tahoma");
    return f;
}

BOOL non_client_metrics(NONCLIENTMETRICSA *m) {
    if (!m || m->cbSize != sizeof(NONCLIENTMETRICSA))
        return FALSE;
    m->iBorderWidth = 1;
    m->iScrollWidth = m->iScrollHeight = 16;
    m->iCaptionWidth = m->iCaptionHeight = 18;
    m->lfCaptionFont = system_font(FW_BOLD);
    m->iSmCaptionWidth = m->iSmCaptionHeight = 15;
    m->lfSmCaptionFont = system_font(FW_BOLD);
    m->iMenuWidth = m->iMenuHeight = 18;
    m->lfMenuFont = m->lfStatusFont = m->lfMessageFont = system_font(FW_NORMAL);
    return TRUE;
}

BOOL system_parameters(UINT action, UINT uiParam, PVOID pvParam) {
    switch (action) {
    case SPI_GETNONCLIENTMETRICS:
        return non_client_metrics(static_cast<NONCLIENTMETRICSA *>(pvParam));
    case SPI_GETWORKAREA:
        if (!pvParam)
            return FALSE;
        *static_cast<RECT *>(pvParam) =
            RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        return TRUE;
    case SPI_GETFONTSMOOTHING:
        if (!pvParam)
            return FALSE;
        *static_cast<BOOL *>(pvParam) = TvxGdiGetFontSmoothing();
        return TRUE;
    case SPI_SETFONTSMOOTHING:
        TvxGdiSetFontSmoothing(uiParam != 0 ? TRUE : FALSE);
        return TRUE;
    default:
        return FALSE;
    }
}

struct FocusLog {
    std::mutex lock;
    std::vector<TvxFocusRect> rects;
};

FocusLog &focus_log() {
    static FocusLog log;
    return log;
}

} // namespace

namespace tvx::ui {
std::vector<TvxFocusRect> focus_rects() {
    std::lock_guard guard(focus_log().lock);
    return focus_log().rects;
}
void clear_focus_rects() {
    std::lock_guard guard(focus_log().lock);
    focus_log().rects.clear();
}
} // namespace tvx::ui

extern "C" {

TVX_EXPORT HDC WINAPI GetDC(HWND window) {
    if (window && window != GetDesktopWindow() && !IsWindow(window))
        return nullptr;
    return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
}

TVX_EXPORT int WINAPI ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc) ? 1 : 0;
}

TVX_EXPORT BOOL WINAPI DrawFocusRect(HDC dc, const RECT *rect) {
    if (!dc || !rect)
        return FALSE;
    {
        std::lock_guard guard(focus_log().lock);
        focus_log().rects.push_back({dc, *rect});
    }
    // Dotted lines are drawn by inverting; without a raster layer the call is only recorded.
    return TRUE;
}

TVX_EXPORT BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT) {
    return system_parameters(action, uiParam, pvParam);
}

TVX_EXPORT BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT) {
    return system_parameters(action, uiParam, pvParam);
}

} // extern "C"
