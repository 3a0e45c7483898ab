// The window manager's state: classes, windows, focus, capture, keys and per-thread queues,
// behind the calls that lock, find and change it.
#pragma once

#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <type_traits>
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
    HICON icons[2] = {nullptr, nullptr}; // ICON_SMALL, ICON_BIG
    bool needsPaint = false;             // invalidated since it was last painted
    // Shared with the control's procedure while it runs, which may outlive the window.
    std::shared_ptr<ControlState> control;
    std::unique_ptr<DialogState> dialog;

    HWND parent_or_owner() const { return (style & WS_CHILD) ? parent : owner; }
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

// Where the user's input goes: the focus, the capture, the active window and the modal dialogs.
struct InputState {
    HWND focus = nullptr, capture = nullptr, active = nullptr;
    std::vector<HWND> modalDialogs; // innermost last
    HCURSOR cursor = nullptr;
    POINT cursorPos{0, 0};
};

// The live windows by handle, with the top-level ones in creation order. Only the window
// manager's doors hand it out, to logic that needs a window's relatives.
class WindowTable {
public:
    Window *find(HWND h) const {
        auto it = byHandle_.find(h);
        return it == byHandle_.end() ? nullptr : it->second.get();
    }
    const std::vector<HWND> &top_level() const { return topLevel_; }
    template <class Fn> void for_each(Fn &&fn) const {
        for (const auto &[handle, window] : byHandle_)
            fn(*window);
    }
    // Where the client area of `h` starts on the screen.
    POINT screen_origin(HWND h) const;

private:
    friend class WindowManager;
    std::map<HWND, std::unique_ptr<Window>> byHandle_;
    std::vector<HWND> topLevel_; // creation order
    uintptr_t nextHandle_ = 0x10010;
};

// A window just made: its handle, or null with the error that refused it.
struct NewWindow {
    HWND handle = nullptr;
    DWORD error = 0;
};

namespace detail {
template <class Fn> constexpr bool kWantsTable = std::is_invocable_v<Fn &, Window &, WindowTable &>;
template <class Fn> auto window_fn_result() {
    if constexpr (kWantsTable<Fn>)
        return std::type_identity<std::invoke_result_t<Fn &, Window &, WindowTable &>>{};
    else
        return std::type_identity<std::invoke_result_t<Fn &, Window &>>{};
}
template <class Fn> using WindowFnResult = typename decltype(window_fn_result<Fn>())::type;
// The doors that take `none` need a result to give: those for logic returning nothing are
// overloads of their own.
template <class R> using IfVoid = std::enable_if_t<std::is_void_v<R>, int>;
} // namespace detail

// The process-wide state of the window manager. Every call locks, finds and runs its logic
// under one recursive lock, so doors may nest; what is found stays inside. No window procedure
// runs and no message is sent from inside a door.
class WindowManager {
public:
    static WindowManager &the();

    // Registers an application class under its folded name (a built-in class of that name
    // gives way); its atom, or 0 when an application class of that name exists.
    ATOM add_class(WindowClass c);
    // Removes an application class that no window uses; false otherwise.
    bool remove_class(const std::string &name);

    // Makes `w` a live window of class `className`: a child of `w.parent` with WS_CHILD, else
    // a top-level window owned by `w.owner`.
    NewWindow add_window(LPCSTR className, Window w);
    // Takes a window out of every table: focus, capture, activation, its thread's timers, its
    // parent's children and the top-level order.
    void remove_window(HWND h);
    std::vector<HWND> top_level();

    // Runs fn(window), or fn(window, table) for logic that needs the window's relatives, on the
    // live window `h`: fn's result, or `none` when there is no such window.
    template <class Fn, class R = detail::WindowFnResult<Fn>>
    R with_window(HWND h, Fn &&fn, std::type_identity_t<R> none = R{}) {
        std::lock_guard guard(lock_);
        Window *w = windows_.find(h);
        if (!w)
            return none;
        if constexpr (detail::kWantsTable<Fn>)
            return fn(*w, windows_);
        else
            return fn(*w);
    }
    // The same for logic that returns nothing: whether there was such a window.
    template <class Fn, detail::IfVoid<detail::WindowFnResult<Fn>> = 0>
    bool with_window(HWND h, Fn &&fn) {
        return with_window(
            h,
            [&](Window &w, WindowTable &all) {
                if constexpr (detail::kWantsTable<Fn>)
                    fn(w, all);
                else
                    fn(w);
                return true;
            },
            false);
    }
    // Runs fn(dialog state) on the dialog `h`: fn's result, or `none` when h is no dialog.
    template <class Fn, class R = std::invoke_result_t<Fn &, DialogState &>>
    R with_dialog(HWND h, Fn &&fn, std::type_identity_t<R> none = R{}) {
        return with_window(
            h, [&](Window &w) -> R { return w.dialog ? R(fn(*w.dialog)) : none; }, none);
    }
    // The same for logic that returns nothing: whether there was such a dialog.
    template <class Fn, detail::IfVoid<std::invoke_result_t<Fn &, DialogState &>> = 0>
    bool with_dialog(HWND h, Fn &&fn) {
        return with_dialog(
            h,
            [&](DialogState &d) {
                fn(d);
                return true;
            },
            false);
    }

    // Runs fn(queue) on the queue of `thread`, made on first use: fn's result.
    template <class Fn> auto with_queue(DWORD thread, Fn &&fn) {
        std::lock_guard guard(lock_);
        return fn(queues_[thread]);
    }
    // Runs fn(queue) on each thread's queue until it returns true; whether it did.
    template <class Fn> bool any_queue(Fn &&fn) {
        std::lock_guard guard(lock_);
        for (auto &[thread, q] : queues_)
            if (fn(q))
                return true;
        return false;
    }
    // Unless ready(queue) holds for the queue of `thread`, waits up to `timeout` for it to
    // change; whether it held.
    bool wait_for_queue(DWORD thread, std::chrono::milliseconds timeout,
                        const std::function<bool(ThreadQueue &)> &ready);
    // Marks a message another thread sent as answered and wakes the threads that wait.
    void answered(SentMessage &item);
    void drop_queue(DWORD thread);

    // Runs fn(input state): fn's result.
    template <class Fn> auto with_input(Fn &&fn) {
        std::lock_guard guard(lock_);
        return fn(input_);
    }

    // The keyboard state as GetKeyState reports it.
    bool key_down(int vk);
    void set_key(int vk, bool down);
    void release_keys();

private:
    WindowManager();
    void add_system_class(const char *name, WNDPROC proc, HCURSOR cursor);
    WindowClass *find_class(const std::string &name);

    std::recursive_mutex lock_;
    std::map<std::string, WindowClass> classes_; // by folded name
    ATOM nextAtom_ = 0xC000;
    WindowTable windows_;
    std::map<DWORD, ThreadQueue> queues_;
    InputState input_;
    uint8_t keys_[256]{};
};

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
// The control state of a built-in control, made on first use; null when h is no window. The
// procedure holds it while it runs, so a control destroyed meanwhile leaves it whole.
template <class T> std::shared_ptr<T> control_state(HWND h) {
    return WindowManager::the().with_window(
        h,
        [](Window &w) {
            if (!w.control)
                w.control = std::make_shared<T>();
            return std::static_pointer_cast<T>(w.control);
        },
        nullptr);
}
// Asks the calling thread's hooks whether the window just made may be; false refuses it.
bool window_creation_allowed(HWND h, CREATESTRUCTA *cs, HWND insertAfter);
// Forgets the recorded focus rectangles, icon draws and help calls.
void clear_call_logs();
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
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg);
HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous);
} // extern "C"
