// Dialog helpers: the control look, centring, and context help through the dialog's help map.
// Help is recorded (file and context) rather than shown: there is no help viewer here.
#include <algorithm>
#include <mutex>
#include <vector>

#include "tvxplat/utl_testing.h"
#include "tvxutl/dialogs.h"
#include "win32/bytes.h"
#include "win32/windows.h"

namespace {

struct HelpLog {
    std::mutex lock;
    std::vector<TvxHelpRecord> requests;
    std::vector<std::pair<HWND, BOOL>> looks;
    static HelpLog &the() {
        static HelpLog log;
        return log;
    }
};

// The context id of a control in a help map, or 0.
DWORD help_context(HINSTANCE module, UINT dialogId, int controlId) {
    HRSRC r = FindResourceA(module, MAKEINTRESOURCEA(dialogId), MAKEINTRESOURCEA(4096));
    if (!r)
        return 0;
    const auto *bytes = static_cast<const uint8_t *>(LockResource(LoadResource(module, r)));
    DWORD size = SizeofResource(module, r);
    for (DWORD at = 0; bytes && at + 8 <= size; at += 8) {
        DWORD id = tvx::bytes::get_u32(bytes + at), context = tvx::bytes::get_u32(bytes + at + 4);
        if (id == 0 && context == 0)
            break;
        if (int(id) == controlId)
            return context;
    }
    return 0;
}

BOOL open_help(HWND dialog, int controlId, LPCSTR helpFile, UINT dialogId, UINT command) {
    auto module = reinterpret_cast<HINSTANCE>(GetWindowLongPtrA(dialog, GWLP_HINSTANCE));
    DWORD context = help_context(module, dialogId, controlId);
    if (!context)
        return FALSE;
    auto &log = HelpLog::the();
    std::lock_guard guard(log.lock);
    log.requests.push_back({dialog, helpFile ? helpFile : "", context, command});
    return TRUE;
}

} // namespace

namespace tvx::utl {
std::vector<TvxHelpRecord> help_requests() {
    auto &log = HelpLog::the();
    std::lock_guard guard(log.lock);
    return log.requests;
}
std::vector<std::pair<HWND, BOOL>> control_looks() {
    auto &log = HelpLog::the();
    std::lock_guard guard(log.lock);
    return log.looks;
}
void reset_help_records() {
    auto &log = HelpLog::the();
    std::lock_guard guard(log.lock);
    log.requests.clear();
    log.looks.clear();
}
} // namespace tvx::utl

extern "C" {

TVX_EXPORT BOOL WINAPI CTLCLASS_RedefineControlClasses(HWND dialog, BOOL look3D) {
    if (!IsWindow(dialog))
        return FALSE;
    auto &log = HelpLog::the();
    std::lock_guard guard(log.lock);
    log.looks.emplace_back(dialog, look3D);
    return TRUE;
}

TVX_EXPORT HBRUSH WINAPI CTLCLASS_SetControlColorEx(HWND, UINT message, WPARAM, LPARAM,
                                                    BOOL look3D) {
    bool face = message == WM_CTLCOLORDLG || message == WM_CTLCOLORSTATIC ||
                message == WM_CTLCOLORBTN || message == WM_CTLCOLORMSGBOX;
    return GetSysColorBrush(look3D && face ? COLOR_BTNFACE : COLOR_WINDOW);
}

TVX_EXPORT int WINAPI CTLCLASS_GetDialogFontHeight(void) {
    return 13;
}

TVX_EXPORT BOOL WINAPI UTLCenterWindowOnParent(HWND window) {
    RECT self, area{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    if (!GetWindowRect(window, &self))
        return FALSE;
    HWND parent = GetParent(window);
    if (parent && parent != GetDesktopWindow())
        GetWindowRect(parent, &area);
    int w = self.right - self.left, h = self.bottom - self.top;
    int x = area.left + (area.right - area.left - w) / 2;
    int y = area.top + (area.bottom - area.top - h) / 2;
    x = std::clamp(x, 0, std::max(0, GetSystemMetrics(SM_CXSCREEN) - w));
    y = std::clamp(y, 0, std::max(0, GetSystemMetrics(SM_CYSCREEN) - h));
    if (GetWindowLongA(window, GWL_STYLE) & WS_CHILD) {
        POINT p{x, y};
        ScreenToClient(GetParent(window), &p);
        x = p.x;
        y = p.y;
    }
    return SetWindowPos(window, nullptr, x, y, 0, 0, SWP_NOSIZE | SWP_NOZORDER | SWP_NOACTIVATE);
}

TVX_EXPORT BOOL WINAPI UTLStandardHelp(HWND dialog, LPARAM helpInfo, LPCSTR helpFile,
                                       UINT dialogId) {
    const auto *info = reinterpret_cast<const HELPINFO *>(helpInfo);
    if (!info || info->iContextType != HELPINFO_WINDOW)
        return FALSE;
    return open_help(dialog, info->iCtrlId, helpFile, dialogId, TVX_HELP_WM_HELP);
}

TVX_EXPORT BOOL WINAPI UTLStandardContextMenu(HWND dialog, WPARAM control, LPARAM, LPCSTR helpFile,
                                              UINT dialogId) {
    HWND item = reinterpret_cast<HWND>(control);
    if (!item || item == dialog || !IsChild(dialog, item))
        return FALSE;
    return open_help(dialog, GetDlgCtrlID(item), helpFile, dialogId, TVX_HELP_CONTEXTMENU);
}

} // extern "C"
