// Window classes, windows and their relations, window longs, text, visibility, rectangles,
// focus and capture.
#include "window_manager.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <utility>

#include "tvxplat/ascii_case.h"
#include "tvxplat/ui.h"
#include "win32/kernel32.h"

namespace tvx::ui {

// The one manager, built on first use. Its constructor must not come back here, since re-entering
// the initialisation of a local static is undefined; LoadCursorA, which it calls, keeps its
// handles apart from the manager.
WindowManager &WindowManager::the() {
    static WindowManager wm;
    return wm;
}

WindowManager::WindowManager() {
    HCURSOR arrow = LoadCursorA(nullptr, IDC_ARROW);
    add_system_class("Button", button_proc, arrow);
    add_system_class("Edit", edit_proc, LoadCursorA(nullptr, IDC_IBEAM));
    add_system_class("Static", static_proc, arrow);
    add_system_class("ListBox", listbox_proc, arrow);
    add_system_class("ComboBox", combobox_proc, arrow);
    add_system_class("ScrollBar", scrollbar_proc, arrow);
    add_system_class(UPDOWN_CLASSA, updown_proc, arrow);
    add_system_class("#32770", dialog_class_proc, arrow);
}

// `system` marks the class as one that remove_class refuses and that add_class may replace. The
// name lives in c.name, so info carries no pointer to it.
void WindowManager::add_system_class(const char *name, WNDPROC proc, HCURSOR cursor) {
    WindowClass c;
    c.name = name;
    c.info.cbSize = sizeof(WNDCLASSEXA);
    c.info.lpfnWndProc = proc;
    c.info.hCursor = cursor;
    c.info.lpszClassName = nullptr;
    c.system = true;
    classes_[tvx::ascii::folded(name)] = c;
}

WindowClass *WindowManager::find_class(const std::string &name) {
    auto it = classes_.find(tvx::ascii::folded(name));
    return it == classes_.end() ? nullptr : &it->second;
}

// Gives 0 when an application class of that name, in whatever letter case, exists. A system class
// of that name is overwritten instead, so an application can put its own in its place.
ATOM WindowManager::add_class(WindowClass c) {
    std::lock_guard guard(lock_);
    std::string key = tvx::ascii::folded(c.name);
    if (auto it = classes_.find(key); it != classes_.end() && !it->second.system)
        return 0;
    classes_[key] = std::move(c);
    return nextAtom_++;
}

bool WindowManager::remove_class(const std::string &name) {
    std::lock_guard guard(lock_);
    auto it = classes_.find(tvx::ascii::folded(name));
    if (it == classes_.end() || it->second.system)
        return false;
    bool used = false;
    // Each window points at its class entry, so erasing an entry in use would leave those pointers
    // dangling. Search and erase share one lock, so no window of the class can be added in
    // between.
    windows_.for_each([&](const Window &w) { used = used || w.cls == &it->second; });
    if (used)
        return false; // ERROR_CLASS_HAS_WINDOWS
    classes_.erase(it);
    return true;
}

// Checks class and parent, then enters the window and links it to its parent or to the top level,
// all under one lock. Nothing is changed on failure; the result then has a null handle and the
// error for the caller to set. No messages are sent from here.
NewWindow WindowManager::add_window(LPCSTR className, Window w) {
    std::lock_guard guard(lock_);
    WindowClass *cls = className && !IS_INTRESOURCE(className) ? find_class(className) : nullptr;
    if (!cls)
        return {nullptr, ERROR_CANNOT_FIND_WND_CLASS};
    bool child = w.style & WS_CHILD;
    HWND parent = w.parent_or_owner();
    // A child needs a live parent; a top-level window may have no owner, HWND_DESKTOP, or a live
    // one.
    if (child && !windows_.find(parent))
        return {nullptr, ERROR_TLW_WITH_WSCHILD};
    if (parent && parent != HWND_DESKTOP && !windows_.find(parent))
        return {nullptr, ERROR_INVALID_HANDLE};
    HWND h = reinterpret_cast<HWND>(windows_.nextHandle_);
    windows_.nextHandle_ += 4;
    w.handle = h;
    w.cls = cls;
    // The window gets its own copy of the procedure, so subclassing one window leaves the class
    // and its other windows alone.
    w.proc = cls->info.lpfnWndProc;
    w.extra.assign(size_t(std::max(0, cls->info.cbWndExtra)), 0);
    windows_.byHandle_[h] = std::make_unique<Window>(std::move(w));
    // Appending keeps siblings in order of creation, which GetWindow reports as first, next,
    // previous and last.
    if (child)
        windows_.find(parent)->children.push_back(h);
    else
        windows_.topLevel_.push_back(h);
    return {h, 0};
}

// destroy_tree calls this last: it takes the handle out of the input state, the timers and the
// window lists, then frees the window.
void WindowManager::remove_window(HWND h) {
    std::lock_guard guard(lock_);
    Window *w = windows_.find(h);
    if (!w)
        return;
    for (HWND *held : {&input_.focus, &input_.capture, &input_.active})
        if (*held == h)
            *held = nullptr;
    // Timers live in the queue of the window's thread and would otherwise stay behind with a dead
    // handle.
    std::erase_if(queues_[w->thread].timers, [&](const Timer &t) { return t.hwnd == h; });
    if (Window *p = w->parent ? windows_.find(w->parent) : nullptr)
        std::erase(p->children, h);
    std::erase(windows_.topLevel_, h);
    // This frees the window, so it comes after the last use of w.
    windows_.byHandle_.erase(h);
}

// Returns a copy, so the caller can walk it without the lock while windows come and go.
std::vector<HWND> WindowManager::top_level() {
    std::lock_guard guard(lock_);
    return windows_.topLevel_;
}

// Adds up rect corners from the window to its top-level window, as a child's rect is relative to
// its parent: a child at (10, 20) in a window at (100, 50) is at (110, 70). An owner's position
// does not count. An unknown handle gives (0, 0).
POINT WindowTable::screen_origin(HWND h) const {
    POINT p{0, 0};
    for (Window *w = find(h); w; w = w->parent ? find(w->parent) : nullptr) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        if (!(w->style & WS_CHILD))
            break;
    }
    return p;
}

// True only when `ready` holds at once. After waiting it returns false without testing again, even
// if woken, so the caller has to call anew. `ready` runs under the lock, and the wait gives the
// lock up in one step, so a change made and announced under the lock can't slip by in between.
bool WindowManager::wait_for_queue(DWORD thread, std::chrono::milliseconds timeout,
                                   const std::function<bool(ThreadQueue &)> &ready) {
    std::unique_lock guard(lock_);
    ThreadQueue &q = queues_[thread];
    if (ready(q))
        return true;
    q.changed.wait_for(guard, timeout);
    return false;
}

void WindowManager::answered(SentMessage &item) {
    std::lock_guard guard(lock_);
    item.done = true;
    // Every queue is woken, so the thread that waits for this answer need not be known here.
    for (auto &[thread, q] : queues_)
        q.changed.notify_all();
}

void WindowManager::drop_queue(DWORD thread) {
    std::lock_guard guard(lock_);
    queues_.erase(thread);
}

bool WindowManager::key_down(int vk) {
    std::lock_guard guard(lock_);
    return vk >= 0 && vk < 256 && keys_[vk];
}

void WindowManager::set_key(int vk, bool down) {
    std::lock_guard guard(lock_);
    if (vk >= 0 && vk < 256)
        keys_[vk] = down;
}

void WindowManager::release_keys() {
    std::lock_guard guard(lock_);
    std::memset(keys_, 0, sizeof keys_);
}

// Size counts the terminator: "Hello" with size 4 gives "Hel" and the length 3. The test for size
// 0 must come first, as size - 1 would wrap to a huge count.
LRESULT copy_text(const std::string &text, WPARAM size, LPARAM buffer) {
    char *out = reinterpret_cast<char *>(buffer);
    if (!out || size == 0)
        return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

// A number passed as a name turns into text, 5 into "#5", so both kinds fit one key type; the
// string "#5" yields the same key. Other names are folded, so their case does not matter.
std::string name_key(LPCSTR name) {
    return IS_INTRESOURCE(name) ? "#" + std::to_string(uintptr_t(name)) : tvx::ascii::folded(name);
}

void notify_parent(HWND control, UINT code) {
    HWND parent = GetParent(control);
    if (parent)
        SendMessageA(parent, WM_COMMAND, MAKEWPARAM(GetDlgCtrlID(control), code),
                     reinterpret_cast<LPARAM>(control));
}

namespace {

// The windows that go when a window is destroyed: its children and the windows it owns.
struct Dependents {
    // Copies of the handles, since the window's own lists shrink as its dependents go.
    std::vector<HWND> children, owned;
};

// Owned windows go first. Then WM_DESTROY reaches the window while its children still exist, the
// children go, and only after them is WM_NCDESTROY sent and the window taken out of the table.
void destroy_tree(HWND h) {
    auto &wm = WindowManager::the();
    // The handles are gathered within with_window and the messages sent after it, as handlers call
    // back into the manager and may destroy windows on the way.
    std::optional<Dependents> dependents = wm.with_window(
        h,
        [&](Window &w, WindowTable &all) {
            Dependents d{w.children, {}};
            all.for_each([&](const Window &other) {
                if (other.owner == h)
                    d.owned.push_back(other.handle);
            });
            return std::optional(d);
        },
        std::nullopt);
    if (!dependents)
        return;
    for (HWND o : dependents->owned)
        DestroyWindow(o);
    SendMessageA(h, WM_DESTROY, 0, 0);
    for (HWND c : dependents->children)
        destroy_tree(c);
    SendMessageA(h, WM_NCDESTROY, 0, 0);
    wm.remove_window(h);
}

// A long of a window, a dialog or a class: how to read it and, unless it is read-only, how to
// change it.
template <class Owner, class Value> struct LongField {
    int index;
    Value (*get)(const Owner &);
    // Null marks a long that can be read but not set; set_class_long checks for it.
    void (*set)(Owner &, LONG_PTR);
};

template <class Field, size_t N> const Field *field_at(const Field (&table)[N], int index) {
    for (const Field &f : table)
        if (f.index == index)
            return &f;
    return nullptr;
}

// Handles and procedures as the longs that hold them.
template <class T> LONG_PTR as_long(T p) {
    return reinterpret_cast<LONG_PTR>(p);
}
template <class T> ULONG_PTR as_ulong(T p) {
    return reinterpret_cast<ULONG_PTR>(p);
}
template <class T> T from_long(LONG_PTR v) {
    return reinterpret_cast<T>(v);
}

// The longs with negative indexes. Styles pass through LONG so that the sign carries over:
// 0x80000000 reads as -2147483648, and DWORD(v) restores the bits. Setting one changes the field
// alone; unlike ShowWindow or EnableWindow it sends no message.
const LongField<Window, LONG_PTR> kWindowLongs[] = {
    {GWLP_WNDPROC, [](const Window &w) { return as_long(w.proc); },
     [](Window &w, LONG_PTR v) { w.proc = from_long<WNDPROC>(v); }},
    {GWLP_HINSTANCE, [](const Window &w) { return as_long(w.instance); },
     [](Window &w, LONG_PTR v) { w.instance = from_long<HINSTANCE>(v); }},
    {GWLP_HWNDPARENT, [](const Window &w) { return as_long(w.parent_or_owner()); },
     [](Window &w, LONG_PTR v) { w.owner = from_long<HWND>(v); }},
    {GWLP_ID, [](const Window &w) { return w.id; }, [](Window &w, LONG_PTR v) { w.id = v; }},
    {GWL_STYLE, [](const Window &w) { return LONG_PTR(LONG(w.style)); },
     [](Window &w, LONG_PTR v) { w.style = DWORD(v); }},
    {GWL_EXSTYLE, [](const Window &w) { return LONG_PTR(LONG(w.exStyle)); },
     [](Window &w, LONG_PTR v) { w.exStyle = DWORD(v); }},
    {GWLP_USERDATA, [](const Window &w) { return w.userData; },
     [](Window &w, LONG_PTR v) { w.userData = v; }},
};

// A dialog's longs stand at the start of its extra bytes.
const LongField<DialogState, LONG_PTR> kDialogLongs[] = {
    {DWLP_MSGRESULT, [](const DialogState &d) { return d.msgResult; },
     [](DialogState &d, LONG_PTR v) { d.msgResult = v; }},
    {DWLP_DLGPROC, [](const DialogState &d) { return as_long(d.proc); },
     [](DialogState &d, LONG_PTR v) { d.proc = from_long<DLGPROC>(v); }},
    {DWLP_USER, [](const DialogState &d) { return d.user; },
     [](DialogState &d, LONG_PTR v) { d.user = v; }},
};

// These live in the entry that the windows of a class share, so a change is not limited to one
// window. A new GCLP_WNDPROC affects later windows only, since add_window copies the procedure
// into each.
const LongField<WNDCLASSEXA, ULONG_PTR> kClassLongs[] = {
    {GCLP_HCURSOR, [](const WNDCLASSEXA &i) { return as_ulong(i.hCursor); },
     [](WNDCLASSEXA &i, LONG_PTR v) { i.hCursor = from_long<HCURSOR>(v); }},
    {GCLP_HICON, [](const WNDCLASSEXA &i) { return as_ulong(i.hIcon); },
     [](WNDCLASSEXA &i, LONG_PTR v) { i.hIcon = from_long<HICON>(v); }},
    {GCLP_HICONSM, [](const WNDCLASSEXA &i) { return as_ulong(i.hIconSm); },
     [](WNDCLASSEXA &i, LONG_PTR v) { i.hIconSm = from_long<HICON>(v); }},
    {GCLP_HBRBACKGROUND, [](const WNDCLASSEXA &i) { return as_ulong(i.hbrBackground); },
     [](WNDCLASSEXA &i, LONG_PTR v) { i.hbrBackground = from_long<HBRUSH>(v); }},
    {GCLP_HMODULE, [](const WNDCLASSEXA &i) { return as_ulong(i.hInstance); }, nullptr},
    {GCLP_WNDPROC, [](const WNDCLASSEXA &i) { return as_ulong(i.lpfnWndProc); },
     [](WNDCLASSEXA &i, LONG_PTR v) { i.lpfnWndProc = from_long<WNDPROC>(v); }},
    {GCL_STYLE, [](const WNDCLASSEXA &i) { return ULONG_PTR(i.style); },
     [](WNDCLASSEXA &i, LONG_PTR v) { i.style = UINT(v); }},
    {GCL_CBWNDEXTRA, [](const WNDCLASSEXA &i) { return ULONG_PTR(i.cbWndExtra); }, nullptr},
    {GCL_CBCLSEXTRA, [](const WNDCLASSEXA &i) { return ULONG_PTR(i.cbClsExtra); }, nullptr},
};

// The window's extra bytes at `index`, where a dialog keeps its own longs; 0 outside them.
LONG_PTR extra_long(const Window &w, int index) {
    // The dialog's own longs come first and hide the extra bytes at the same indexes.
    if (const auto *f = w.dialog ? field_at(kDialogLongs, index) : nullptr)
        return f->get(*w.dialog);
    // The whole value must fit: with 8 extra bytes and an 8-byte LONG_PTR, index 0 works, while
    // index 4 needs 12 bytes and gives 0.
    if (size_t(index) + sizeof(LONG_PTR) > w.extra.size())
        return 0;
    LONG_PTR v;
    // Copied bytewise because the index need not be aligned for a LONG_PTR.
    std::memcpy(&v, &w.extra[size_t(index)], sizeof v);
    return v;
}

// The sign of the index chooses: negative ones name fields in kWindowLongs, the others are offsets
// into the extra bytes.
LONG_PTR window_long(const Window &w, int index) {
    if (index >= 0)
        return extra_long(w, index);
    const auto *f = field_at(kWindowLongs, index);
    return f ? f->get(w) : 0;
}

// Sets the window's extra bytes at `index`; false outside them.
bool set_extra_long(Window &w, int index, LONG_PTR value) {
    if (const auto *f = w.dialog ? field_at(kDialogLongs, index) : nullptr) {
        f->set(*w.dialog, value);
        return true;
    }
    if (size_t(index) + sizeof(LONG_PTR) > w.extra.size())
        return false;
    std::memcpy(&w.extra[size_t(index)], &value, sizeof value);
    return true;
}

// The value that was at `index`, or 0 when there is no such long.
LONG_PTR set_window_long(Window &w, int index, LONG_PTR value) {
    LONG_PTR old = window_long(w, index);
    if (index >= 0)
        return set_extra_long(w, index, value) ? old : 0;
    const auto *f = field_at(kWindowLongs, index);
    if (!f)
        return 0;
    f->set(w, value);
    return old;
}

// The value that was at `index`, or 0 when it cannot be set.
ULONG_PTR set_class_long(WNDCLASSEXA &i, int index, LONG_PTR value) {
    const auto *f = field_at(kClassLongs, index);
    if (!f || !f->set)
        return 0;
    ULONG_PTR old = f->get(i);
    f->set(i, value);
    return old;
}

// Moves a window to (x, y) and sizes it to cx by cy as the flags allow; whether its size changed.
bool place(Window &w, int x, int y, int cx, int cy, UINT flags) {
    bool sized = false;
    RECT r = w.rect;
    if (!(flags & SWP_NOMOVE)) {
        // Right and bottom shift by the same distance before left and top are overwritten: (10,
        // 10, 110, 60) moved to (30, 40) becomes (30, 40, 130, 90), the size unchanged.
        r.right += x - r.left;
        r.bottom += y - r.top;
        r.left = x;
        r.top = y;
    }
    if (!(flags & SWP_NOSIZE)) {
        // A call that repeats the current size does not count, which spares SetWindowPos a
        // WM_SIZE.
        sized = cx != r.right - r.left || cy != r.bottom - r.top;
        r.right = r.left + cx;
        r.bottom = r.top + cy;
    }
    w.rect = r;
    if (flags & SWP_SHOWWINDOW)
        w.style |= WS_VISIBLE;
    // Tested second, so hiding wins if both flags are given.
    if (flags & SWP_HIDEWINDOW)
        w.style &= ~DWORD(WS_VISIBLE);
    return sized;
}

// Offsets a point by the screen origin of a window's client area, `sign` times.
BOOL offset_by_origin(HWND hwnd, LPPOINT point, int sign) {
    if (!point)
        return FALSE;
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &, WindowTable &all) {
            POINT o = all.screen_origin(hwnd);
            point->x += sign * o.x;
            point->y += sign * o.y;
            return TRUE;
        },
        FALSE);
}

// Sets a style bit of a window; the state it had before, or nullopt when there is no window.
// `changed` runs under the lock when the state changes.
template <class Fn> std::optional<bool> set_style_bit(HWND hwnd, DWORD bit, bool on, Fn &&changed) {
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &w) -> std::optional<bool> {
            bool was = w.style & bit;
            if (was == on)
                return was;
            w.style = on ? w.style | bit : w.style & ~bit;
            changed();
            return was;
        },
        std::nullopt);
}

// Gives the focus to `hwnd` (null: to no window) unless it is no enabled window; the window that
// had it, or nullopt when refused.
std::optional<HWND> move_focus(HWND hwnd) {
    // The optional tells a refusal from a null handle: nullopt means the focus did not move, a
    // null inside it that no window had it.
    auto &wm = WindowManager::the();
    auto take = [&] {
        return wm.with_input([&](InputState &in) { return std::exchange(in.focus, hwnd); });
    };
    if (!hwnd)
        return take();
    // Test and exchange both happen inside with_window, so the window can't be disabled or removed
    // between them.
    return wm.with_window(
        hwnd,
        [&](Window &w) -> std::optional<HWND> {
            if (w.style & WS_DISABLED)
                return std::nullopt;
            return take();
        },
        std::nullopt);
}

} // namespace
} // namespace tvx::ui

using namespace tvx::ui;

extern "C" {

static ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    WindowClass c;
    c.name = wc->lpszClassName;
    c.info = *wc;
    // The structure is copied but its name pointer dropped, because the string belongs to the
    // caller; c.name holds the copy.
    c.info.lpszClassName = nullptr;
    ATOM atom = WindowManager::the().add_class(std::move(c));
    if (!atom)
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
    return atom;
}

TVX_EXPORT ATOM WINAPI RegisterClassA(const WNDCLASSA *wc) {
    if (!wc)
        return 0;
    WNDCLASSEXA ex{sizeof ex,         wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,    wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

// The instance is ignored, as classes are kept by name alone. The answer is also FALSE while a
// window of the class exists.
TVX_EXPORT BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
    if (!name || IS_INTRESOURCE(name))
        return FALSE;
    return WindowManager::the().remove_class(name);
}

TVX_EXPORT int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int size) {
    if (!name || size <= 0)
        return 0;
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &w) {
            return int(copy_text(w.cls->name, WPARAM(size), reinterpret_cast<LPARAM>(name)));
        },
        0);
}

TVX_EXPORT HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                       DWORD style, int x, int y, int width, int height,
                                       HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    Window w;
    w.style = style;
    w.exStyle = exStyle;
    if (style & WS_CHILD) {
        w.parent = parent;
        w.id = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
    } else {
        w.owner = parent;
    }
    w.instance = instance;
    // The default position is (0, 0) and the default size 640 by 480; a default x also overrides
    // y, and a default width the height.
    if (x == CW_USEDEFAULT) {
        x = y = 0;
    }
    if (width == CW_USEDEFAULT) {
        width = 640;
        height = 480;
    }
    w.rect = RECT{x, y, x + width, y + height};
    w.thread = GetCurrentThreadId();
    // The window is in the table before a message goes out, since its handlers may already look it
    // up or create children of it.
    NewWindow made = WindowManager::the().add_window(className, std::move(w));
    if (!made.handle) {
        SetLastError(made.error);
        return nullptr;
    }
    HWND h = made.handle;
    // Members run in the structure's own order, height before width and y before x, with the
    // defaults already resolved. The window name is not stored here: it reaches the window's text
    // when WM_NCCREATE comes to DefWindowProcA.
    CREATESTRUCTA cs{param, instance, menu,        parent,     height,    width,
                     y,     x,        LONG(style), windowName, className, exStyle};
    // Tried left to right, stopping at the first refusal: false from window_creation_allowed or
    // WM_NCCREATE, or -1 from WM_CREATE. DestroyWindow then sends WM_DESTROY and WM_NCDESTROY even
    // to a window that got no WM_CREATE.
    if (!window_creation_allowed(h, &cs, HWND_TOP) ||
        !SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
        SendMessageA(h, WM_CREATE, 0, reinterpret_cast<LPARAM>(&cs)) == -1) {
        DestroyWindow(h);
        return nullptr;
    }
    if (style & WS_CHILD)
        if (!(exStyle & WS_EX_NOPARENTNOTIFY))
            SendMessageA(parent, WM_PARENTNOTIFY, MAKEWPARAM(WM_CREATE, LOWORD(uintptr_t(menu))),
                         reinterpret_cast<LPARAM>(h));
    return h;
}

TVX_EXPORT BOOL WINAPI DestroyWindow(HWND hwnd) {
    if (!IsWindow(hwnd)) {
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
        return FALSE;
    }
    destroy_tree(hwnd);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI IsWindow(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd, [](Window &) { return TRUE; }, FALSE);
}

// For a top-level window this gives the owner, and null only if it has none.
TVX_EXPORT HWND WINAPI GetParent(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd, [](Window &w) { return w.parent_or_owner(); }, nullptr);
}

TVX_EXPORT BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &w, WindowTable &all) {
            // Climbs from the window through its parents, so descendants at any depth count. A
            // window is not its own child, and an owned top-level window is not a child of its
            // owner.
            for (Window *c = &w; c && (c->style & WS_CHILD); c = all.find(c->parent))
                if (c->parent == parent)
                    return TRUE;
            return FALSE;
        },
        FALSE);
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation) {
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &w, WindowTable &all) -> HWND {
            if (relation == GW_CHILD)
                return w.children.empty() ? nullptr : w.children.front();
            if (relation == GW_OWNER)
                return w.owner;
            // This relies on a child's parent being in the table: add_window checks it, and
            // destroy_tree takes children out before their parent.
            const std::vector<HWND> &siblings =
                (w.style & WS_CHILD) ? all.find(w.parent)->children : all.top_level();
            auto it = std::find(siblings.begin(), siblings.end(), hwnd);
            switch (relation) {
            case GW_HWNDFIRST:
                return siblings.front();
            case GW_HWNDLAST:
                return siblings.back();
            case GW_HWNDNEXT:
                return it + 1 < siblings.end() ? *(it + 1) : nullptr;
            case GW_HWNDPREV:
                return it > siblings.begin() ? *(it - 1) : nullptr;
            default:
                return nullptr;
            }
        },
        nullptr);
}

// A fixed handle that is recognised by value: GetWindowRect gives it the screen rectangle, and
// MapWindowPoints takes it as screen coordinates.
TVX_EXPORT HWND WINAPI GetDesktopWindow(void) {
    return reinterpret_cast<HWND>(uintptr_t(0x10004));
}

TVX_EXPORT HWND WINAPI GetDlgItem(HWND dialog, int id) {
    std::optional<HWND> item = WindowManager::the().with_window(
        dialog,
        [&](Window &w, WindowTable &all) -> std::optional<HWND> {
            // Direct children only, in order of creation; with duplicate ids the first one wins.
            for (HWND c : w.children)
                if (Window *child = all.find(c); child && int(child->id) == id)
                    return c;
            return HWND(nullptr);
        },
        std::nullopt);
    if (!item)
        return nullptr;
    if (!*item)
        SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return *item;
}

TVX_EXPORT int WINAPI GetDlgCtrlID(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd, [](Window &w) { return (w.style & WS_CHILD) ? int(w.id) : 0; }, 0);
}

TVX_EXPORT LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    return WindowManager::the().with_window(
        hwnd, [&](Window &w) { return window_long(w, index); }, 0);
}

TVX_EXPORT LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    return WindowManager::the().with_window(
        hwnd, [&](Window &w) { return set_window_long(w, index, value); }, 0);
}

TVX_EXPORT LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    // Keeps the low 32 bits, so where pointers are wider, handles and procedures need the LongPtr
    // form.
    return LONG(GetWindowLongPtrA(hwnd, index));
}
TVX_EXPORT LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtrA(hwnd, index, value));
}

TVX_EXPORT DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
    return DWORD(WindowManager::the().with_window(
        hwnd, [&](Window &w) { return set_class_long(w.cls->info, index, value); }, 0));
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    if (!name)
        return FALSE;
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &w) {
            w.props[name_key(name)] = data;
            return TRUE;
        },
        FALSE);
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
    if (!name)
        return nullptr;
    return WindowManager::the().with_window(
        hwnd,
        [&](Window &w) -> HANDLE {
            auto it = w.props.find(name_key(name));
            return it == w.props.end() ? nullptr : it->second;
        },
        nullptr);
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    // Sent as a message, so a control's own procedure can deal with its text; DefWindowProcA
    // stores it in the window.
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int size) {
    if (!text || size <= 0 || !IsWindow(hwnd))
        return 0;
    return int(SendMessageA(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
}

TVX_EXPORT BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    auto &wm = WindowManager::the();
    // Focus is taken from the window in the same locked step that disables it, so a disabled
    // window is not left holding it.
    std::optional<bool> wasDisabled = set_style_bit(hwnd, WS_DISABLED, !enable, [&] {
        if (!enable)
            wm.with_input([&](InputState &in) {
                if (in.focus == hwnd)
                    in.focus = nullptr;
            });
    });
    if (!wasDisabled)
        return FALSE;
    // One flag says disabled and the other enabled, so equality means a change: a window that was
    // disabled (true) and is now enabled (true) gets WM_ENABLE, one that stays enabled (false,
    // true) does not.
    if (*wasDisabled == bool(enable))
        SendMessageA(hwnd, WM_ENABLE, WPARAM(enable != 0), 0);
    return *wasDisabled;
}

TVX_EXPORT BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd, [](Window &w) { return !(w.style & WS_DISABLED); }, false);
}

namespace {

// What a show command does to WS_MINIMIZE: set, cleared, or left as it is.
std::optional<bool> minimized_by(int command) {
    switch (command) {
    case SW_MINIMIZE:
    case SW_SHOWMINIMIZED:
    case SW_SHOWMINNOACTIVE:
        return true;
    case SW_RESTORE:
    case SW_SHOWNORMAL:
    case SW_SHOWMAXIMIZED:
        return false;
    default:
        return std::nullopt;
    }
}

} // namespace

// Every command but SW_HIDE makes the window visible, the minimizing ones included. The result is
// the former visibility, and WM_SHOWWINDOW goes out only when that changed.
TVX_EXPORT BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    bool show = command != SW_HIDE;
    std::optional<bool> wasVisible = set_style_bit(hwnd, WS_VISIBLE, show, [] {});
    if (!wasVisible)
        return FALSE;
    if (std::optional<bool> minimized = minimized_by(command))
        set_style_bit(hwnd, WS_MINIMIZE, *minimized, [] {});
    if (*wasVisible != show)
        SendMessageA(hwnd, WM_SHOWWINDOW, WPARAM(show), 0);
    return *wasVisible;
}

TVX_EXPORT BOOL WINAPI IsIconic(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd, [](Window &w) { return (w.style & WS_MINIMIZE) ? TRUE : FALSE; }, FALSE);
}

TVX_EXPORT BOOL WINAPI IsWindowVisible(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd,
        [](Window &w, WindowTable &all) {
            // The window and its parents up to the top level must all be visible; the climb ends
            // at the first window that is not a child.
            for (Window *c = &w; c; c = (c->style & WS_CHILD) ? all.find(c->parent) : nullptr)
                if (!(c->style & WS_VISIBLE))
                    return FALSE;
            return TRUE;
        },
        FALSE);
}

// A window that was invalidated gets WM_PAINT, then its children that were.
TVX_EXPORT BOOL WINAPI UpdateWindow(HWND hwnd) {
    // The mark and the child list are copied out first, as a WM_PAINT handler may change both. The
    // mark itself is cleared by BeginPaint, so a handler that does not call it gets WM_PAINT again
    // on the next call.
    std::optional<std::pair<bool, std::vector<HWND>>> marked = WindowManager::the().with_window(
        hwnd, [](Window &w) { return std::optional(std::pair(w.needsPaint, w.children)); },
        std::nullopt);
    if (!marked)
        return FALSE;
    if (marked->first)
        SendMessageA(hwnd, WM_PAINT, 0, 0);
    for (HWND child : marked->second)
        UpdateWindow(child);
    return TRUE;
}

// The whole client area is what needs painting: no part of a window is painted alone.
TVX_EXPORT BOOL WINAPI InvalidateRect(HWND hwnd, const RECT *, BOOL) {
    if (!hwnd)
        return TRUE;
    return WindowManager::the().with_window(hwnd, [](Window &w) { w.needsPaint = true; });
}

TVX_EXPORT HDC WINAPI BeginPaint(HWND hwnd, LPPAINTSTRUCT paint) {
    if (!paint)
        return nullptr;
    *paint = PAINTSTRUCT{};
    bool found = WindowManager::the().with_window(hwnd, [&](Window &w) {
        // fErase passes on whether the window was marked, so the mark is read before it is
        // cleared.
        paint->fErase = w.needsPaint;
        w.needsPaint = false;
    });
    if (!found)
        return nullptr;
    GetClientRect(hwnd, &paint->rcPaint);
    paint->hdc = GetDC(hwnd);
    return paint->hdc;
}

TVX_EXPORT BOOL WINAPI EndPaint(HWND hwnd, const PAINTSTRUCT *paint) {
    if (!paint)
        return FALSE;
    if (paint->hdc)
        ReleaseDC(hwnd, paint->hdc);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    if (!rect)
        return FALSE;
    bool found = WindowManager::the().with_window(
        hwnd,
        [&](Window &w, WindowTable &all) {
            POINT o = all.screen_origin(hwnd);
            *rect = RECT{o.x, o.y, o.x + (w.rect.right - w.rect.left),
                         o.y + (w.rect.bottom - w.rect.top)};
            return true;
        },
        false);
    if (found)
        return TRUE;
    if (hwnd != GetDesktopWindow())
        return FALSE;
    *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    return TRUE;
}

// Windows have no frame here: the client area is the whole window.
TVX_EXPORT BOOL WINAPI GetClientRect(HWND hwnd, LPRECT rect) {
    RECT r;
    if (!rect || !GetWindowRect(hwnd, &r))
        return FALSE;
    *rect = RECT{0, 0, r.right - r.left, r.bottom - r.top};
    return TRUE;
}

TVX_EXPORT BOOL WINAPI SetWindowPos(HWND hwnd, HWND, int x, int y, int cx, int cy, UINT flags) {
    std::optional<bool> sized = WindowManager::the().with_window(
        hwnd, [&](Window &w) { return std::optional(place(w, x, y, cx, cy, flags)); },
        std::nullopt);
    if (!sized)
        return FALSE;
    // WM_SIZE follows only a changed size and goes out after with_window has returned. The
    // insert-after handle is unused: the order of windows stays as it was.
    if (*sized) {
        RECT c;
        GetClientRect(hwnd, &c);
        SendMessageA(hwnd, WM_SIZE, 0, MAKELPARAM(c.right, c.bottom));
    }
    return TRUE;
}

TVX_EXPORT BOOL WINAPI MoveWindow(HWND hwnd, int x, int y, int width, int height, BOOL) {
    return SetWindowPos(hwnd, nullptr, x, y, width, height, SWP_NOZORDER);
}

TVX_EXPORT BOOL WINAPI ClientToScreen(HWND hwnd, LPPOINT point) {
    return offset_by_origin(hwnd, point, 1);
}

TVX_EXPORT BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    return offset_by_origin(hwnd, point, -1);
}

TVX_EXPORT int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && from != GetDesktopWindow())
        ClientToScreen(from, &a);
    if (to && to != GetDesktopWindow())
        ClientToScreen(to, &b);
    // The shift from one origin to the other: from a client area at (100, 50) to one at (30, 20)
    // it is (70, 30), so (5, 5) becomes (75, 35). Null and the desktop both stand for the origin
    // (0, 0).
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(dx), WORD(dy));
}

TVX_EXPORT HWND WINAPI SetFocus(HWND hwnd) {
    // The state changes before either message, so a handler that asks GetFocus already sees the
    // new window. WM_KILLFOCUS goes ahead of WM_SETFOCUS, and each names the other window.
    std::optional<HWND> old = move_focus(hwnd);
    if (!old)
        return nullptr;
    // Already focused: no messages, which also keeps a WM_SETFOCUS handler that sets the focus to
    // its own window from looping.
    if (*old == hwnd)
        return hwnd;
    if (*old && IsWindow(*old))
        SendMessageA(*old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd)
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(*old), 0);
    return *old;
}

HWND WINAPI GetFocus(void) {
    return WindowManager::the().with_input([](InputState &in) { return in.focus; });
}

TVX_EXPORT HWND WINAPI GetActiveWindow(void) {
    return WindowManager::the().with_input([](InputState &in) { return in.active; });
}

TVX_EXPORT HWND WINAPI SetCapture(HWND hwnd) {
    auto &wm = WindowManager::the();
    // A handle that is no window leaves the capture empty.
    HWND old = wm.with_input(
        [&](InputState &in) { return std::exchange(in.capture, IsWindow(hwnd) ? hwnd : nullptr); });
    if (old && old != hwnd)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

TVX_EXPORT BOOL WINAPI ReleaseCapture(void) {
    HWND old = WindowManager::the().with_input(
        [](InputState &in) { return std::exchange(in.capture, nullptr); });
    if (old)
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

TVX_EXPORT HWND WINAPI GetCapture(void) {
    return WindowManager::the().with_input([](InputState &in) { return in.capture; });
}

TVX_EXPORT LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    switch (msg) {
    case WM_NCCREATE: {
        auto *cs = reinterpret_cast<CREATESTRUCTA *>(lp);
        if (cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            wm.with_window(hwnd, [&](Window &w) { w.text = cs->lpszName; });
        return TRUE;
    }
    case WM_SETTEXT:
        wm.with_window(hwnd,
                       [&](Window &w) { w.text = lp ? reinterpret_cast<const char *>(lp) : ""; });
        return TRUE;
    case WM_GETTEXT:
        return wm.with_window(
            hwnd, [&](Window &w) { return copy_text(w.text, wp, lp); }, 0);
    case WM_GETTEXTLENGTH:
        return wm.with_window(
            hwnd, [](Window &w) { return LRESULT(w.text.size()); }, 0);
    case WM_SETFONT:
        wm.with_window(hwnd, [&](Window &w) { w.font = reinterpret_cast<HANDLE>(wp); });
        return 0;
    case WM_GETFONT:
        return wm.with_window(
            hwnd, [](Window &w) { return reinterpret_cast<LRESULT>(w.font); }, 0);
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_PAINT: {
        PAINTSTRUCT ps;
        // Nothing is drawn, but BeginPaint must run to clear the mark, or UpdateWindow would send
        // WM_PAINT again.
        BeginPaint(hwnd, &ps);
        EndPaint(hwnd, &ps);
        return 0;
    }
    case WM_ICONERASEBKGND:
        return TRUE; // nothing to erase: no pixels are drawn for windows
    case WM_SETICON:
        return wm.with_window(
            hwnd,
            [&](Window &w) {
                // The comparison serves as index: 1 for ICON_BIG, 0 for other values. The icon
                // replaced is returned.
                return reinterpret_cast<LRESULT>(
                    std::exchange(w.icons[wp == ICON_BIG], reinterpret_cast<HICON>(lp)));
            },
            0);
    case WM_GETICON:
        return wm.with_window(
            hwnd, [&](Window &w) { return reinterpret_cast<LRESULT>(w.icons[wp == ICON_BIG]); }, 0);
    case WM_HELP:
    case WM_CONTEXTMENU:
    case WM_SETCURSOR: {
        // A child passes these on to its parent.
        HWND parent = (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
        // The parent's procedure may end up here too, so the message climbs until a window handles
        // it or one without WS_CHILD is reached, where the answer is 0.
        return parent ? SendMessageA(parent, msg, wp, lp) : 0;
    }
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_WINDOW));
    case WM_CTLCOLORSTATIC:
        return reinterpret_cast<LRESULT>(GetSysColorBrush(COLOR_BTNFACE));
    default:
        return 0;
    }
}

} // extern "C"
