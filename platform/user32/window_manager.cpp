// Window classes, windows and their relations, window longs, text, visibility, rectangles,
// focus and capture.
#include "window_manager.h"

#include <algorithm>
#include <cstring>

#include "tvxplat/ascii_case.h"
#include "tvxplat/ui.h"
#include "win32/kernel32.h"

namespace tvx::ui {

WindowManager &WindowManager::the() {
    static WindowManager wm;
    return wm;
}

WindowClass *WindowManager::find_class(const std::string &name) {
    register_system_classes();
    auto it = classes.find(tvx::ascii::folded(name));
    return it == classes.end() ? nullptr : &it->second;
}

namespace {

ATOM next_atom = 0xC000;

void add_system_class(const char *name, WNDPROC proc, HCURSOR cursor) {
    WindowClass c;
    c.name = name;
    c.info.cbSize = sizeof(WNDCLASSEXA);
    c.info.lpfnWndProc = proc;
    c.info.hCursor = cursor;
    c.info.lpszClassName = nullptr;
    c.system = true;
    WindowManager::the().classes[tvx::ascii::folded(name)] = c;
}

void destroy_tree(HWND h);

} // namespace

void register_system_classes() {
    static bool done = false;
    if (done)
        return;
    done = true;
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

DialogState *dialog_state(HWND h) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(h);
    return w ? w->dialog.get() : nullptr;
}

LRESULT copy_text(const std::string &text, WPARAM size, LPARAM buffer) {
    char *out = reinterpret_cast<char *>(buffer);
    if (!out || size == 0)
        return 0;
    size_t n = std::min<size_t>(text.size(), size - 1);
    std::memcpy(out, text.data(), n);
    out[n] = 0;
    return LRESULT(n);
}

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

void destroy_tree(HWND h) {
    auto &wm = WindowManager::the();
    std::vector<HWND> children, owned;
    {
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(h);
        if (!w)
            return;
        children = w->children;
        for (auto &[handle, other] : wm.windows)
            if (other->owner == h && !other->destroying)
                owned.push_back(handle);
    }
    for (HWND o : owned)
        DestroyWindow(o);
    SendMessageA(h, WM_DESTROY, 0, 0);
    for (HWND c : children)
        destroy_tree(c);
    SendMessageA(h, WM_NCDESTROY, 0, 0);
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(h);
    if (!w)
        return;
    w->destroying = true;
    if (wm.focus == h)
        wm.focus = nullptr;
    if (wm.capture == h)
        wm.capture = nullptr;
    if (wm.active == h)
        wm.active = nullptr;
    auto &q = wm.queue_of(w->thread);
    q.timers.erase(std::remove_if(q.timers.begin(), q.timers.end(),
                                  [&](const Timer &t) { return t.hwnd == h; }),
                   q.timers.end());
    if (Window *p = w->parent ? wm.find(w->parent) : nullptr)
        p->children.erase(std::remove(p->children.begin(), p->children.end(), h),
                          p->children.end());
    wm.topLevel.erase(std::remove(wm.topLevel.begin(), wm.topLevel.end(), h), wm.topLevel.end());
    wm.windows.erase(h);
}

POINT screen_origin(HWND h) {
    auto &wm = WindowManager::the();
    POINT p{0, 0};
    for (Window *w = wm.find(h); w; w = w->parent ? wm.find(w->parent) : nullptr) {
        p.x += w->rect.left;
        p.y += w->rect.top;
        if (!(w->style & WS_CHILD))
            break;
    }
    return p;
}

} // namespace
} // namespace tvx::ui

using namespace tvx::ui;

extern "C" {

static ATOM WINAPI RegisterClassExA(const WNDCLASSEXA *wc) {
    if (!wc || !wc->lpszClassName || !wc->lpfnWndProc)
        return 0;
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    register_system_classes();
    std::string key = tvx::ascii::folded(wc->lpszClassName);
    if (auto it = wm.classes.find(key); it != wm.classes.end() && !it->second.system) {
        SetLastError(ERROR_CLASS_ALREADY_EXISTS);
        return 0;
    }
    WindowClass c;
    c.name = wc->lpszClassName;
    c.info = *wc;
    c.info.lpszClassName = nullptr;
    wm.classes[key] = c;
    return next_atom++;
}

TVX_EXPORT ATOM WINAPI RegisterClassA(const WNDCLASSA *wc) {
    if (!wc)
        return 0;
    WNDCLASSEXA ex{sizeof ex,         wc->style,        wc->lpfnWndProc,   wc->cbClsExtra,
                   wc->cbWndExtra,    wc->hInstance,    wc->hIcon,         wc->hCursor,
                   wc->hbrBackground, wc->lpszMenuName, wc->lpszClassName, nullptr};
    return RegisterClassExA(&ex);
}

TVX_EXPORT BOOL WINAPI UnregisterClassA(LPCSTR name, HINSTANCE) {
    if (!name || IS_INTRESOURCE(name))
        return FALSE;
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    auto it = wm.classes.find(tvx::ascii::folded(name));
    if (it == wm.classes.end() || it->second.system)
        return FALSE;
    for (auto &[h, w] : wm.windows)
        if (w->cls == &it->second && !w->destroying)
            return FALSE; // ERROR_CLASS_HAS_WINDOWS
    wm.classes.erase(it);
    return TRUE;
}

TVX_EXPORT int WINAPI GetClassNameA(HWND hwnd, LPSTR name, int size) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w || !name || size <= 0)
        return 0;
    return int(copy_text(w->cls->name, WPARAM(size), reinterpret_cast<LPARAM>(name)));
}

TVX_EXPORT HWND WINAPI CreateWindowExA(DWORD exStyle, LPCSTR className, LPCSTR windowName,
                                       DWORD style, int x, int y, int width, int height,
                                       HWND parent, HMENU menu, HINSTANCE instance, LPVOID param) {
    auto &wm = WindowManager::the();
    HWND h;
    {
        std::lock_guard guard(wm.lock);
        WindowClass *cls =
            className && !IS_INTRESOURCE(className) ? wm.find_class(className) : nullptr;
        if (!cls) {
            SetLastError(ERROR_CANNOT_FIND_WND_CLASS);
            return nullptr;
        }
        if ((style & WS_CHILD) && !wm.find(parent)) {
            SetLastError(ERROR_TLW_WITH_WSCHILD);
            return nullptr;
        }
        if (parent && parent != HWND_DESKTOP && !wm.find(parent)) {
            SetLastError(ERROR_INVALID_HANDLE);
            return nullptr;
        }
        auto w = std::make_unique<Window>();
        h = reinterpret_cast<HWND>(wm.nextHandle);
        wm.nextHandle += 4;
        w->handle = h;
        w->cls = cls;
        w->proc = cls->info.lpfnWndProc;
        w->style = style;
        w->exStyle = exStyle;
        if (style & WS_CHILD) {
            w->parent = parent;
            w->id = LONG_PTR(reinterpret_cast<uintptr_t>(menu));
        } else {
            w->owner = parent;
        }
        w->instance = instance;
        if (x == CW_USEDEFAULT) {
            x = y = 0;
        }
        if (width == CW_USEDEFAULT) {
            width = 640;
            height = 480;
        }
        w->rect = RECT{x, y, x + width, y + height};
        w->extra.assign(size_t(std::max(0, cls->info.cbWndExtra)), 0);
        w->thread = GetCurrentThreadId();
        wm.windows[h] = std::move(w);
        if (style & WS_CHILD)
            wm.find(parent)->children.push_back(h);
        else
            wm.topLevel.push_back(h);
    }
    CREATESTRUCTA cs{param, instance, menu,        parent,     height,    width,
                     y,     x,        LONG(style), windowName, className, exStyle};
    if (!SendMessageA(h, WM_NCCREATE, 0, reinterpret_cast<LPARAM>(&cs)) ||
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
    auto &wm = WindowManager::the();
    {
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
    }
    destroy_tree(hwnd);
    return TRUE;
}

TVX_EXPORT BOOL WINAPI IsWindow(HWND hwnd) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    return wm.find(hwnd) != nullptr;
}

TVX_EXPORT HWND WINAPI GetParent(HWND hwnd) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return nullptr;
    return (w->style & WS_CHILD) ? w->parent : w->owner;
}

TVX_EXPORT BOOL WINAPI IsChild(HWND parent, HWND hwnd) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    for (Window *w = wm.find(hwnd); w && (w->style & WS_CHILD); w = wm.find(w->parent))
        if (w->parent == parent)
            return TRUE;
    return FALSE;
}

HWND WINAPI GetWindow(HWND hwnd, UINT relation) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return nullptr;
    if (relation == GW_CHILD)
        return w->children.empty() ? nullptr : w->children.front();
    if (relation == GW_OWNER)
        return w->owner;
    const std::vector<HWND> &siblings =
        (w->style & WS_CHILD) ? wm.find(w->parent)->children : wm.topLevel;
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
}

TVX_EXPORT HWND WINAPI GetDesktopWindow(void) {
    return reinterpret_cast<HWND>(uintptr_t(0x10004));
}

TVX_EXPORT HWND WINAPI GetDlgItem(HWND dialog, int id) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(dialog);
    if (!w)
        return nullptr;
    for (HWND c : w->children)
        if (Window *child = wm.find(c); child && int(child->id) == id)
            return c;
    SetLastError(ERROR_CONTROL_ID_NOT_FOUND);
    return nullptr;
}

TVX_EXPORT int WINAPI GetDlgCtrlID(HWND hwnd) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    return w && (w->style & WS_CHILD) ? int(w->id) : 0;
}

TVX_EXPORT LONG_PTR WINAPI GetWindowLongPtrA(HWND hwnd, int index) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return 0;
    if (index >= 0) {
        if (w->dialog) {
            switch (index) {
            case DWLP_MSGRESULT:
                return w->dialog->msgResult;
            case DWLP_DLGPROC:
                return reinterpret_cast<LONG_PTR>(w->dialog->proc);
            case DWLP_USER:
                return w->dialog->user;
            }
        }
        if (size_t(index) + sizeof(LONG_PTR) > w->extra.size())
            return 0;
        LONG_PTR v;
        std::memcpy(&v, &w->extra[size_t(index)], sizeof v);
        return v;
    }
    switch (index) {
    case GWLP_WNDPROC:
        return reinterpret_cast<LONG_PTR>(w->proc);
    case GWLP_HINSTANCE:
        return reinterpret_cast<LONG_PTR>(w->instance);
    case GWLP_HWNDPARENT:
        return reinterpret_cast<LONG_PTR>((w->style & WS_CHILD) ? w->parent : w->owner);
    case GWLP_ID:
        return w->id;
    case GWL_STYLE:
        return LONG(w->style);
    case GWL_EXSTYLE:
        return LONG(w->exStyle);
    case GWLP_USERDATA:
        return w->userData;
    default:
        return 0;
    }
}

TVX_EXPORT LONG_PTR WINAPI SetWindowLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return 0;
    LONG_PTR old = GetWindowLongPtrA(hwnd, index);
    if (index >= 0) {
        if (w->dialog) {
            switch (index) {
            case DWLP_MSGRESULT:
                w->dialog->msgResult = value;
                return old;
            case DWLP_DLGPROC:
                w->dialog->proc = reinterpret_cast<DLGPROC>(value);
                return old;
            case DWLP_USER:
                w->dialog->user = value;
                return old;
            }
        }
        if (size_t(index) + sizeof(LONG_PTR) > w->extra.size())
            return 0;
        std::memcpy(&w->extra[size_t(index)], &value, sizeof value);
        return old;
    }
    switch (index) {
    case GWLP_WNDPROC:
        w->proc = reinterpret_cast<WNDPROC>(value);
        break;
    case GWLP_HINSTANCE:
        w->instance = reinterpret_cast<HINSTANCE>(value);
        break;
    case GWLP_HWNDPARENT:
        w->owner = reinterpret_cast<HWND>(value);
        break;
    case GWLP_ID:
        w->id = value;
        break;
    case GWL_STYLE:
        w->style = DWORD(value);
        break;
    case GWL_EXSTYLE:
        w->exStyle = DWORD(value);
        break;
    case GWLP_USERDATA:
        w->userData = value;
        break;
    default:
        return 0;
    }
    return old;
}

TVX_EXPORT LONG WINAPI GetWindowLongA(HWND hwnd, int index) {
    return LONG(GetWindowLongPtrA(hwnd, index));
}
TVX_EXPORT LONG WINAPI SetWindowLongA(HWND hwnd, int index, LONG value) {
    return LONG(SetWindowLongPtrA(hwnd, index, value));
}

static ULONG_PTR WINAPI GetClassLongPtrA(HWND hwnd, int index) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return 0;
    const auto &i = w->cls->info;
    switch (index) {
    case GCLP_HCURSOR:
        return reinterpret_cast<ULONG_PTR>(i.hCursor);
    case GCLP_HICON:
        return reinterpret_cast<ULONG_PTR>(i.hIcon);
    case GCLP_HICONSM:
        return reinterpret_cast<ULONG_PTR>(i.hIconSm);
    case GCLP_HBRBACKGROUND:
        return reinterpret_cast<ULONG_PTR>(i.hbrBackground);
    case GCLP_HMODULE:
        return reinterpret_cast<ULONG_PTR>(i.hInstance);
    case GCLP_WNDPROC:
        return reinterpret_cast<ULONG_PTR>(i.lpfnWndProc);
    case GCL_STYLE:
        return i.style;
    case GCL_CBWNDEXTRA:
        return ULONG_PTR(i.cbWndExtra);
    case GCL_CBCLSEXTRA:
        return ULONG_PTR(i.cbClsExtra);
    default:
        return 0;
    }
}

static ULONG_PTR WINAPI SetClassLongPtrA(HWND hwnd, int index, LONG_PTR value) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return 0;
    ULONG_PTR old = GetClassLongPtrA(hwnd, index);
    auto &i = w->cls->info;
    switch (index) {
    case GCLP_HCURSOR:
        i.hCursor = reinterpret_cast<HCURSOR>(value);
        break;
    case GCLP_HICON:
        i.hIcon = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HICONSM:
        i.hIconSm = reinterpret_cast<HICON>(value);
        break;
    case GCLP_HBRBACKGROUND:
        i.hbrBackground = reinterpret_cast<HBRUSH>(value);
        break;
    case GCLP_WNDPROC:
        i.lpfnWndProc = reinterpret_cast<WNDPROC>(value);
        break;
    case GCL_STYLE:
        i.style = UINT(value);
        break;
    default:
        return 0;
    }
    return old;
}

TVX_EXPORT DWORD WINAPI SetClassLongA(HWND hwnd, int index, LONG value) {
    return DWORD(SetClassLongPtrA(hwnd, index, value));
}

BOOL WINAPI SetPropA(HWND hwnd, LPCSTR name, HANDLE data) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w || !name)
        return FALSE;
    w->props[name_key(name)] = data;
    return TRUE;
}

HANDLE WINAPI GetPropA(HWND hwnd, LPCSTR name) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w || !name)
        return nullptr;
    auto it = w->props.find(name_key(name));
    return it == w->props.end() ? nullptr : it->second;
}

BOOL WINAPI SetWindowTextA(HWND hwnd, LPCSTR text) {
    if (!IsWindow(hwnd))
        return FALSE;
    return SendMessageA(hwnd, WM_SETTEXT, 0, reinterpret_cast<LPARAM>(text ? text : "")) != FALSE;
}

int WINAPI GetWindowTextA(HWND hwnd, LPSTR text, int size) {
    if (!text || size <= 0 || !IsWindow(hwnd))
        return 0;
    return int(SendMessageA(hwnd, WM_GETTEXT, WPARAM(size), reinterpret_cast<LPARAM>(text)));
}

TVX_EXPORT BOOL WINAPI EnableWindow(HWND hwnd, BOOL enable) {
    bool wasDisabled;
    {
        auto &wm = WindowManager::the();
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        if (!w)
            return FALSE;
        wasDisabled = w->style & WS_DISABLED;
        if (wasDisabled == !enable)
            return wasDisabled;
        w->style = enable ? w->style & ~DWORD(WS_DISABLED) : w->style | WS_DISABLED;
        if (!enable && wm.focus == hwnd)
            wm.focus = nullptr;
    }
    SendMessageA(hwnd, WM_ENABLE, WPARAM(enable != 0), 0);
    return wasDisabled;
}

TVX_EXPORT BOOL WINAPI IsWindowEnabled(HWND hwnd) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    return w && !(w->style & WS_DISABLED);
}

TVX_EXPORT BOOL WINAPI ShowWindow(HWND hwnd, int command) {
    bool was;
    bool show = command != SW_HIDE;
    {
        auto &wm = WindowManager::the();
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        if (!w)
            return FALSE;
        was = w->style & WS_VISIBLE;
        if (was == show)
            return was;
        w->style = show ? w->style | WS_VISIBLE : w->style & ~DWORD(WS_VISIBLE);
    }
    SendMessageA(hwnd, WM_SHOWWINDOW, WPARAM(show), 0);
    return was;
}

TVX_EXPORT BOOL WINAPI IsWindowVisible(HWND hwnd) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w)
        return FALSE;
    for (; w; w = (w->style & WS_CHILD) ? wm.find(w->parent) : nullptr)
        if (!(w->style & WS_VISIBLE))
            return FALSE;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI UpdateWindow(HWND hwnd) {
    return IsWindow(hwnd);
}
TVX_EXPORT BOOL WINAPI InvalidateRect(HWND hwnd, const RECT *, BOOL) {
    return hwnd == nullptr || IsWindow(hwnd);
}

TVX_EXPORT BOOL WINAPI GetWindowRect(HWND hwnd, LPRECT rect) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    Window *w = wm.find(hwnd);
    if (!w || !rect) {
        if (hwnd == GetDesktopWindow() && rect) {
            *rect = RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
            return TRUE;
        }
        return FALSE;
    }
    POINT o = screen_origin(hwnd);
    *rect =
        RECT{o.x, o.y, o.x + (w->rect.right - w->rect.left), o.y + (w->rect.bottom - w->rect.top)};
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

TVX_EXPORT BOOL WINAPI SetWindowPos(HWND hwnd, HWND after, int x, int y, int cx, int cy,
                                    UINT flags) {
    bool sized = false;
    {
        auto &wm = WindowManager::the();
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        if (!w)
            return FALSE;
        RECT r = w->rect;
        if (!(flags & SWP_NOMOVE)) {
            r.right += x - r.left;
            r.bottom += y - r.top;
            r.left = x;
            r.top = y;
        }
        if (!(flags & SWP_NOSIZE)) {
            sized = cx != r.right - r.left || cy != r.bottom - r.top;
            r.right = r.left + cx;
            r.bottom = r.top + cy;
        }
        w->rect = r;
        if (flags & SWP_SHOWWINDOW)
            w->style |= WS_VISIBLE;
        if (flags & SWP_HIDEWINDOW)
            w->style &= ~DWORD(WS_VISIBLE);
        (void)after;
    }
    if (sized) {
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
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    if (!wm.find(hwnd) || !point)
        return FALSE;
    POINT o = screen_origin(hwnd);
    point->x += o.x;
    point->y += o.y;
    return TRUE;
}

TVX_EXPORT BOOL WINAPI ScreenToClient(HWND hwnd, LPPOINT point) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    if (!wm.find(hwnd) || !point)
        return FALSE;
    POINT o = screen_origin(hwnd);
    point->x -= o.x;
    point->y -= o.y;
    return TRUE;
}

TVX_EXPORT int WINAPI MapWindowPoints(HWND from, HWND to, LPPOINT points, UINT count) {
    POINT a{0, 0}, b{0, 0};
    if (from && from != GetDesktopWindow())
        ClientToScreen(from, &a);
    if (to && to != GetDesktopWindow())
        ClientToScreen(to, &b);
    LONG dx = a.x - b.x, dy = a.y - b.y;
    for (UINT i = 0; points && i < count; ++i) {
        points[i].x += dx;
        points[i].y += dy;
    }
    return MAKELONG(WORD(dx), WORD(dy));
}

TVX_EXPORT HWND WINAPI SetFocus(HWND hwnd) {
    auto &wm = WindowManager::the();
    HWND old;
    {
        std::lock_guard guard(wm.lock);
        if (hwnd && (!wm.find(hwnd) || !IsWindowEnabled(hwnd)))
            return nullptr;
        old = wm.focus;
        if (old == hwnd)
            return old;
        wm.focus = hwnd;
    }
    if (old && IsWindow(old))
        SendMessageA(old, WM_KILLFOCUS, reinterpret_cast<WPARAM>(hwnd), 0);
    if (hwnd)
        SendMessageA(hwnd, WM_SETFOCUS, reinterpret_cast<WPARAM>(old), 0);
    return old;
}

HWND WINAPI GetFocus(void) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    return wm.focus;
}

TVX_EXPORT HWND WINAPI SetCapture(HWND hwnd) {
    auto &wm = WindowManager::the();
    HWND old;
    {
        std::lock_guard guard(wm.lock);
        old = wm.capture;
        wm.capture = wm.find(hwnd) ? hwnd : nullptr;
    }
    if (old && old != hwnd)
        SendMessageA(old, WM_CAPTURECHANGED, 0, reinterpret_cast<LPARAM>(hwnd));
    return old;
}

TVX_EXPORT BOOL WINAPI ReleaseCapture(void) {
    auto &wm = WindowManager::the();
    HWND old;
    {
        std::lock_guard guard(wm.lock);
        old = wm.capture;
        wm.capture = nullptr;
    }
    if (old)
        SendMessageA(old, WM_CAPTURECHANGED, 0, 0);
    return TRUE;
}

TVX_EXPORT HWND WINAPI GetCapture(void) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    return wm.capture;
}

TVX_EXPORT LRESULT WINAPI DefWindowProcA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    switch (msg) {
    case WM_NCCREATE: {
        auto *cs = reinterpret_cast<CREATESTRUCTA *>(lp);
        std::lock_guard guard(wm.lock);
        if (Window *w = wm.find(hwnd); w && cs && cs->lpszName && !IS_INTRESOURCE(cs->lpszName))
            w->text = cs->lpszName;
        return TRUE;
    }
    case WM_SETTEXT: {
        std::lock_guard guard(wm.lock);
        if (Window *w = wm.find(hwnd))
            w->text = lp ? reinterpret_cast<const char *>(lp) : "";
        return TRUE;
    }
    case WM_GETTEXT: {
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        return w ? copy_text(w->text, wp, lp) : 0;
    }
    case WM_GETTEXTLENGTH: {
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        return w ? LRESULT(w->text.size()) : 0;
    }
    case WM_SETFONT: {
        std::lock_guard guard(wm.lock);
        if (Window *w = wm.find(hwnd))
            w->font = reinterpret_cast<HANDLE>(wp);
        return 0;
    }
    case WM_GETFONT: {
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        return w ? reinterpret_cast<LRESULT>(w->font) : 0;
    }
    case WM_CLOSE:
        DestroyWindow(hwnd);
        return 0;
    case WM_HELP:
    case WM_CONTEXTMENU:
    case WM_SETCURSOR: {
        // A child passes these on to its parent.
        HWND parent = (GetWindowLongPtrA(hwnd, GWL_STYLE) & WS_CHILD) ? GetParent(hwnd) : nullptr;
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
