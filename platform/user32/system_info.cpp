// Cursors and icons as ids, system metrics of a 1024 x 768 screen, and the classic colours.
#include <map>
#include <mutex>
#include <utility>

#include "tvxplat/ui.h"
#include "win32/kernel32.h"
#include "window_manager.h"

namespace {

// A cursor or icon handle stands for (module, id); the same pair gives the same handle.
HANDLE handle_for(HINSTANCE instance, LPCSTR name, int kind) {
    // Names are keyed by name_key, so letter case does not matter, and kind keeps a cursor and an
    // icon of one name apart. Entries are never removed, so a handle keeps its meaning for the
    // life of the process.
    static std::map<std::tuple<HINSTANCE, std::string, int>, uintptr_t> handles;
    static uintptr_t next = 0x20000;
    static std::mutex lock;
    std::lock_guard guard(lock);
    std::string key = tvx::ui::name_key(name);
    // emplace leaves an existing entry as it is; only a new one uses up a value, so the first two
    // handles are 0x20000 and 0x20004.
    auto [it, added] = handles.emplace(std::make_tuple(instance, key, kind), next);
    if (added)
        next += 4;
    return reinterpret_cast<HANDLE>(it->second);
}

// Colours of the classic scheme.
const COLORREF kColors[] = {
    RGB(212, 208, 200), RGB(58, 110, 165),  RGB(10, 36, 106),   RGB(128, 128, 128),
    RGB(212, 208, 200), RGB(255, 255, 255), RGB(0, 0, 0),       RGB(0, 0, 0),
    RGB(0, 0, 0),       RGB(255, 255, 255), RGB(212, 208, 200), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(10, 36, 106),   RGB(255, 255, 255), RGB(212, 208, 200),
    RGB(128, 128, 128), RGB(128, 128, 128), RGB(0, 0, 0),       RGB(212, 208, 200),
    RGB(255, 255, 255), RGB(64, 64, 64),    RGB(212, 208, 200), RGB(0, 0, 0),
    RGB(255, 255, 225)};

} // namespace

extern "C" {

TVX_EXPORT HCURSOR WINAPI LoadCursorA(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    return static_cast<HCURSOR>(handle_for(instance, name, 1));
}

// Stores the handle in the input state and returns the one it replaces.
TVX_EXPORT HCURSOR WINAPI SetCursor(HCURSOR cursor) {
    return tvx::ui::WindowManager::the().with_input(
        [&](tvx::ui::InputState &in) { return std::exchange(in.cursor, cursor); });
}

TVX_EXPORT HCURSOR WINAPI GetCursor(void) {
    return tvx::ui::WindowManager::the().with_input(
        [](tvx::ui::InputState &in) { return in.cursor; });
}

// Other code builds on these numbers: GetWindowRect takes the desktop's size from SM_CXSCREEN and
// SM_CYSCREEN, so changing them changes the desktop rectangle. An index not listed gives 0.
TVX_EXPORT int WINAPI GetSystemMetrics(int index) {
    switch (index) {
    case SM_CXSCREEN:
        return 1024;
    case SM_CYSCREEN:
        return 768;
    case SM_CXVSCROLL:
    case SM_CYHSCROLL:
    case SM_CYVSCROLL:
    case SM_CXHSCROLL:
        return 16;
    case SM_CYCAPTION:
        return 19;
    case SM_CXBORDER:
    case SM_CYBORDER:
        return 1;
    case SM_CXDLGFRAME:
    case SM_CYDLGFRAME:
        return 3;
    case SM_CXFRAME:
    case SM_CYFRAME:
        return 4;
    case SM_CXEDGE:
    case SM_CYEDGE:
        return 2;
    case SM_CXICON:
    case SM_CYICON:
    case SM_CXCURSOR:
    case SM_CYCURSOR:
        return 32;
    case SM_CXSMICON:
    case SM_CYSMICON:
        return 16;
    case SM_CYMENU:
        return 19;
    case SM_CXDOUBLECLK:
    case SM_CYDOUBLECLK:
        return 4;
    case SM_CXDRAG:
    case SM_CYDRAG:
        return 4;
    case SM_CMONITORS:
        return 1;
    default:
        return 0;
    }
}

// A brush of a system colour: a stable handle per index of the classic scheme.
TVX_EXPORT DWORD WINAPI GetSysColor(int index) {
    // The table holds 25 colours, so 0 to 24 are valid. The 0 for other indexes is also the value
    // of black, so a caller can't tell the two apart.
    if (index < 0 || index >= int(sizeof kColors / sizeof kColors[0]))
        return 0;
    return kColors[index];
}

TVX_EXPORT HBRUSH WINAPI GetSysColorBrush(int index) {
    if (index < 0 || index >= int(sizeof kColors / sizeof kColors[0]))
        return nullptr;
    // The handle is computed, not allocated: index 5 gives 0x30000 + 20 = 0x30014.
    return reinterpret_cast<HBRUSH>(uintptr_t(0x30000 + 4 * index));
}

TVX_EXPORT HICON WINAPI LoadIconA(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    return static_cast<HICON>(handle_for(instance, name, 2));
}

} // extern "C"
