// The display: the screen DC that GetDC gives for every window (no pixels are drawn for windows)
// and ReleaseDC, the system parameters of fonts (the smoothing switch lives in gdi32, whose text
// output reads it), and the drawing and help calls that are only recorded.
#include <cstring>
#include <mutex>
#include <vector>

#include "tvxplat/font_smoothing.h"
#include "tvxplat/root.h"
#include "tvxplat/ui.h"
#include "win32/gdi32.h"
#include "win32/user32.h"
#include "win32/winuser.h"
#include "window_manager.h"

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

// The calls that draw nothing here but that tests want to see, in order.
template <class Call> class CallLog {
public:
    void add(Call call) {
        std::lock_guard guard(lock_);
        calls_.push_back(std::move(call));
    }
    std::vector<Call> read() {
        std::lock_guard guard(lock_);
        return calls_;
    }
    void clear() {
        std::lock_guard guard(lock_);
        calls_.clear();
    }

private:
    std::mutex lock_;
    std::vector<Call> calls_;
};

CallLog<TvxFocusRect> focus_log;
CallLog<TvxIconDraw> icon_log;
CallLog<TvxHelpCall> help_log;

} // namespace

namespace tvx::ui {
std::vector<TvxFocusRect> focus_rects() {
    return focus_log.read();
}
std::vector<TvxIconDraw> drawn_icons() {
    return icon_log.read();
}
std::vector<TvxHelpCall> help_calls() {
    return help_log.read();
}
void clear_focus_rects() {
    focus_log.clear();
}
void clear_call_logs() {
    focus_log.clear();
    icon_log.clear();
    help_log.clear();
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
    focus_log.add({dc, *rect});
    // Dotted lines are drawn by inverting; without a raster layer the call is only recorded.
    return TRUE;
}

TVX_EXPORT BOOL WINAPI DrawIcon(HDC dc, int x, int y, HICON icon) {
    if (!dc || !icon)
        return FALSE;
    icon_log.add({dc, x, y, icon});
    return TRUE;
}

// There is no help viewer: the request is recorded.
TVX_EXPORT BOOL WINAPI WinHelpA(HWND window, LPCSTR file, UINT command, ULONG_PTR data) {
    help_log.add({window, file ? file : "", command, data});
    return TRUE;
}

TVX_EXPORT BOOL WINAPI SystemParametersInfoA(UINT action, UINT uiParam, PVOID pvParam, UINT) {
    return system_parameters(action, uiParam, pvParam);
}

TVX_EXPORT BOOL WINAPI SystemParametersInfoW(UINT action, UINT uiParam, PVOID pvParam, UINT) {
    return system_parameters(action, uiParam, pvParam);
}

} // extern "C"
