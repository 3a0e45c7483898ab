// Window hooks of the calling thread: the computer-based-training hook, which hears of each
// window the thread makes before the window's first message.
#include <algorithm>
#include <vector>

#include "win32/kernel32.h"
#include "window_manager.h"

namespace {

struct Hook {
    int kind;
    HOOKPROC proc;
};

// Newest first; only the thread that set a hook calls it.
thread_local std::vector<Hook> t_hooks;

} // namespace

namespace tvx::ui {

bool window_creation_allowed(HWND h, CREATESTRUCTA *cs, HWND insertAfter) {
    CBT_CREATEWNDA create{cs, insertAfter};
    std::vector<Hook> hooks = t_hooks; // a hook may unhook itself
    for (const Hook &hook : hooks)
        if (hook.kind == WH_CBT && hook.proc(HCBT_CREATEWND, reinterpret_cast<WPARAM>(h),
                                             reinterpret_cast<LPARAM>(&create)))
            return false;
    return true;
}

} // namespace tvx::ui

extern "C" {

TVX_EXPORT HHOOK WINAPI SetWindowsHookExA(int kind, HOOKPROC proc, HINSTANCE, DWORD thread) {
    if (kind != WH_CBT || !proc || (thread && thread != GetCurrentThreadId())) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return nullptr;
    }
    t_hooks.insert(t_hooks.begin(), Hook{kind, proc});
    return reinterpret_cast<HHOOK>(proc);
}

TVX_EXPORT BOOL WINAPI UnhookWindowsHookEx(HHOOK hook) {
    auto it = std::find_if(t_hooks.begin(), t_hooks.end(),
                           [&](const Hook &h) { return reinterpret_cast<HHOOK>(h.proc) == hook; });
    if (it == t_hooks.end())
        return FALSE;
    t_hooks.erase(it);
    return TRUE;
}

// Every hook of the thread is called in turn: there is no next one to call.
TVX_EXPORT LRESULT WINAPI CallNextHookEx(HHOOK, int, WPARAM, LPARAM) {
    return 0;
}

} // extern "C"
