// The display: the screen DC that GetDC gives for every window (no pixels are drawn for windows)
// and ReleaseDC, and the system parameters of fonts (the smoothing switch lives in gdi32, whose
// text output reads it).
#include "tvxplat/font_smoothing.h"
#include "win32/gdi32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

BOOL system_parameters(UINT action, UINT uiParam, PVOID pvParam) {
    switch (action) {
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

} // namespace

extern "C" {

TVX_EXPORT HDC WINAPI GetDC(HWND window) {
    if (window && window != GetDesktopWindow() && !IsWindow(window))
        return nullptr;
    return CreateDCA("DISPLAY", nullptr, nullptr, nullptr);
}

TVX_EXPORT int WINAPI ReleaseDC(HWND, HDC dc) {
    return DeleteDC(dc) ? 1 : 0;
}

TVX_EXPORT BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT) {
    return system_parameters(action, uiParam, pvParam);
}

TVX_EXPORT BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT) {
    return system_parameters(action, uiParam, pvParam);
}

} // extern "C"
