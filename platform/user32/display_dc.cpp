// The display: the screen DC that GetDC gives for every window (no pixels are drawn for windows)
// and ReleaseDC, and the system parameters of fonts.
#include <atomic>

#include "tvxplat/root.h"
#include "win32/gdi32.h"
#include "win32/user32.h"
#include "win32/winuser.h"

namespace {

struct FontSmoothing {
    std::atomic<bool> on{true};
    std::atomic<uint32_t> root_generation{0};

    // A new platform root is a fresh machine, with smoothing on.
    bool get() { return root_generation == TvxRootGeneration() ? on.load() : true; }
    void set(bool value) {
        on = value;
        root_generation = TvxRootGeneration();
    }
};

FontSmoothing &smoothing() {
    static FontSmoothing s;
    return s;
}

BOOL system_parameters(UINT action, UINT uiParam, PVOID pvParam) {
    switch (action) {
    case SPI_GETFONTSMOOTHING:
        if (!pvParam)
            return FALSE;
        *static_cast<BOOL *>(pvParam) = smoothing().get() ? TRUE : FALSE;
        return TRUE;
    case SPI_SETFONTSMOOTHING:
        smoothing().set(uiParam != 0);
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
