// The window manager's state: classes, windows, focus, capture, keys and per-thread queues.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

#include "win32/winuser.h"

namespace tvx::ui {

struct WindowClass {
    std::string name;
    WNDCLASSEXA info{};
    bool system = false;
};

// What a built-in control keeps besides the window itself.
struct ControlState {
    virtual ~ControlState() = default;
};

struct DialogState {
    DLGPROC proc = nullptr;
    LONG_PTR msgResult = 0;
    LONG_PTR user = 0;
    bool modal = false;
    bool ended = false;
    INT_PTR result = 0;
    int defaultId = IDOK;
    int baseX = 6, baseY = 13; // dialog base units of the dialog font
};

struct Window {
    HWND handle = nullptr;
    WindowClass *cls = nullptr;
    WNDPROC proc = nullptr;
    DWORD style = 0, exStyle = 0;
    HWND parent = nullptr, owner = nullptr;
    LONG_PTR id = 0;
    HINSTANCE instance = nullptr;
    RECT rect{}; // in the parent's client coordinates (the screen's for top-level windows)
    std::string text;
    std::vector<uint8_t> extra;
    LONG_PTR userData = 0;
    std::map<std::string, HANDLE> props;
    DWORD thread = 0;
    std::vector<HWND> children; // in z-order, first on top
    HANDLE font = nullptr;
    bool destroying = false;
    std::unique_ptr<ControlState> control;
    std::unique_ptr<DialogState> dialog;
};

struct Timer {
    HWND hwnd;
    UINT_PTR id;
    UINT elapse;
    TIMERPROC proc;
    uint64_t due;
};

struct SentMessage {
    MSG msg;
    LRESULT result = 0;
    bool done = false;
};

struct ThreadQueue {
    std::deque<MSG> posted;
    std::deque<std::shared_ptr<SentMessage>> sent;
    std::vector<Timer> timers;
    bool quit = false;
    int quitCode = 0;
    std::condition_variable_any changed;
};

class WindowManager {
public:
    static WindowManager &the();

    std::recursive_mutex lock;
    std::map<std::string, WindowClass> classes; // by folded name
    std::map<HWND, std::unique_ptr<Window>> windows;
    std::vector<HWND> topLevel; // creation order
    std::map<DWORD, ThreadQueue> queues;
    std::vector<HWND> modalDialogs; // innermost last
    HWND focus = nullptr, capture = nullptr, active = nullptr;
    HCURSOR cursor = nullptr;
    POINT cursorPos{0, 0};
    uint8_t keys[256]{};
    uintptr_t nextHandle = 0x10010;

    Window *find(HWND h) {
        auto it = windows.find(h);
        return it == windows.end() || it->second->destroying ? nullptr : it->second.get();
    }
    WindowClass *find_class(const std::string &name);
    ThreadQueue &queue_of(DWORD thread) { return queues[thread]; }
};

// Registers the built-in control classes once.
void register_system_classes();
// Window procedures of the built-in classes.
LRESULT CALLBACK button_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK edit_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK static_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK listbox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK combobox_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK scrollbar_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK updown_proc(HWND, UINT, WPARAM, LPARAM);
LRESULT CALLBACK dialog_class_proc(HWND, UINT, WPARAM, LPARAM);

// Sends a WM_COMMAND notification from a control to its parent.
void notify_parent(HWND control, UINT code);
// The control state of a built-in control, made on first use.
template <class T> T *control_state(HWND h) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(h);
    if (!w)
        return nullptr;
    if (!w->control)
        w->control = std::make_unique<T>();
    return static_cast<T *>(w->control.get());
} // extern "C"
DialogState *dialog_state(HWND h);
// Runs a modal loop until the dialog ends; returns its result.
INT_PTR run_modal_loop(HWND dialog);
// Copies text into a caller's buffer of `size` characters: truncated and terminated.
LRESULT copy_text(const std::string &text, WPARAM size, LPARAM buffer);
// A name that may be an integer id (MAKEINTRESOURCE) as a key: "#id", else the name folded.
std::string name_key(LPCSTR name);

} // namespace tvx::ui

// Calls the built-in controls and dialogs make of each other that no module outside this
// library makes: they keep their Windows names but are not exported.
extern "C" {
HWND WINAPI GetFocus(void);
HWND WINAPI GetWindow(HWND hwnd, UINT relation);
BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data);
HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name);
BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text);
int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int size);
void WINAPI PostQuitMessage(int code);
SHORT WINAPI GetKeyState(int key);
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg);
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
} // extern "C"
