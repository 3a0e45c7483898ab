// Dialogs from resource templates: creation in dialog units, the dialog manager's default
// handling, modal loops that run the script of user actions when idle, and the item helpers.
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <mutex>
#include <optional>

#include "tvxplat/ascii_case.h"
#include "tvxplat/faults.h"
#include "tvxplat/resources.h"
#include "tvxplat/ui.h"
#include "win32/kernel32.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

// Creates dialogs from templates, routes their messages and keyboard input, and runs the modal
// ones. DialogBoxParamA creates the window, records it as the innermost modal dialog, disables the
// parent and loops until EndDialog marks the dialog ended. The loop serves queued messages first,
// then scripted actions, and finally closes the dialog itself. DefDlgProcA offers each message to
// the dialog procedure before the default handling. The script queue has its own mutex; dialog and
// input state live in the WindowManager and are reached through callbacks.
struct Script {
    std::mutex lock;
    std::deque<std::function<void()>> actions;
    static Script &the() {
        static Script s;
        return s;
    }
};

const TvxDialogTemplate *find_template(HINSTANCE instance, LPCSTR name) {
    if (!name)
        return nullptr;
    for (size_t t = 0; const TvxModuleResources *tables = TvxModuleResourcesOf(instance, t); ++t)
        for (size_t i = 0; i < tables->dialogCount; ++i)
            if (TvxResourceNameMatches(&tables->dialogs[i].name, name))
                return tables->dialogs[i].dialog;
    return nullptr;
}

// Scales the far edges rather than the sizes, so controls that touch in dialog units also touch in
// pixels. With baseX 6, x 5 and cx 5 give edges 8 (7.5 rounded) and 15, a width of 7, where
// scaling cx alone would give 8.
RECT to_pixels(short x, short y, short cx, short cy, int baseX, int baseY) {
    return RECT{MulDiv(x, baseX, 4), MulDiv(y, baseY, 8), MulDiv(x + cx, baseX, 4),
                MulDiv(y + cy, baseY, 8)};
}

// For these messages the dialog procedure's return value is itself the answer; for others it only
// says "handled" and the answer lies in msgResult.
bool special_result(UINT msg) {
    switch (msg) {
    case WM_CTLCOLORMSGBOX:
    case WM_CTLCOLOREDIT:
    case WM_CTLCOLORLISTBOX:
    case WM_CTLCOLORBTN:
    case WM_CTLCOLORDLG:
    case WM_CTLCOLORSCROLLBAR:
    case WM_CTLCOLORSTATIC:
    case WM_COMPAREITEM:
    case WM_VKEYTOITEM:
    case WM_CHARTOITEM:
    case WM_QUERYDRAGICON:
    case WM_INITDIALOG:
        return true;
    default:
        return false;
    }
}

// Returns the dialog still hidden, so the caller must show it. The result is null on a forced
// failure, an unknown template, a window that cannot be created, or a dialog destroyed during
// WM_INITDIALOG.
HWND create_dialog(HINSTANCE instance, LPCSTR name, HWND parent, DLGPROC proc, LPARAM param,
                   bool modal) {
    if (TvxFaultShouldFail(TVX_FAULT_DIALOG))
        return nullptr;
    const TvxDialogTemplate *t = find_template(instance, name);
    if (!t) {
        SetLastError(ERROR_RESOURCE_NAME_NOT_FOUND);
        return nullptr;
    }
    // Base units are 8 by 16 pixels, or 6 by 13 when the template sets a font: a width of 40 units
    // is 80 or 60 pixels.
    int baseX = 8, baseY = 16;
    if ((t->style & DS_SETFONT) && t->fontName) {
        baseX = 6;
        baseY = 13;
    }
    RECT r = to_pixels(t->x, t->y, t->cx, t->cy, baseX, baseY);
    // Keeps the dialog from showing before its controls exist and WM_INITDIALOG has run.
    DWORD style = t->style & ~DWORD(WS_VISIBLE);
    HWND dlg =
        CreateWindowExA(t->exStyle, "#32770", t->caption, style, r.left, r.top, r.right - r.left,
                        r.bottom - r.top, parent, nullptr, instance, nullptr);
    if (!dlg)
        return nullptr;
    auto &wm = WindowManager::the();
    // The procedure is attached only after the window exists, so messages sent during creation get
    // the default handling.
    wm.with_window(dlg, [&](Window &w) {
        w.dialog = std::make_unique<DialogState>();
        w.dialog->proc = proc;
        w.dialog->modal = modal;
        w.dialog->baseX = baseX;
        w.dialog->baseY = baseY;
        w.owner = parent;
    });
    HWND firstTab = nullptr;
    for (size_t i = 0; i < t->itemCount; ++i) {
        const TvxDialogItem &item = t->items[i];
        RECT c = to_pixels(item.x, item.y, item.cx, item.cy, baseX, baseY);
        HWND control = CreateWindowExA(
            item.exStyle, item.className, item.text, item.style | WS_CHILD | WS_VISIBLE, c.left,
            c.top, c.right - c.left, c.bottom - c.top, dlg,
            reinterpret_cast<HMENU>(intptr_t(item.id)), instance, nullptr);
        // One failed control abandons the whole dialog; destroying it also destroys the controls
        // made so far.
        if (!control) {
            DestroyWindow(dlg);
            return nullptr;
        }
        // The class must be checked as well, because the same low style bits mean other things
        // elsewhere: SS_CENTER on a static control has the value of BS_DEFPUSHBUTTON. With several
        // default buttons the last one wins.
        if ((item.style & BS_TYPEMASK) == BS_DEFPUSHBUTTON &&
            tvx::ascii::iequals(item.className ? item.className : "", "button"))
            wm.with_dialog(dlg, [&](DialogState &d) { d.defaultId = item.id; });
        if (!firstTab && (item.style & WS_TABSTOP) && !(item.style & WS_DISABLED))
            firstTab = control;
    }
    if (t->style & DS_CENTER) {
        // Centres over the parent, or on the screen without one: a 300 pixel dialog over a parent
        // spanning 0 to 800 starts at 250.
        RECT pr{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
        if (parent)
            GetWindowRect(parent, &pr);
        int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(dlg, nullptr, pr.left + (pr.right - pr.left - w) / 2,
                     pr.top + (pr.bottom - pr.top - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }
    // A nonzero answer asks for the focus on the first tab stop; zero means the procedure has
    // dealt with the focus itself.
    if (SendMessageA(dlg, WM_INITDIALOG, reinterpret_cast<WPARAM>(firstTab), param) && firstTab)
        SetFocus(firstTab);
    // The procedure may have destroyed the dialog while initialising, and callers must not get a
    // dead handle.
    if (!IsWindow(dlg))
        return nullptr;
    return dlg;
}

// The next control of the dialog with a tab stop, after `from` (wrapping).
HWND next_tab(HWND dlg, HWND from, bool previous) {
    std::vector<HWND> order;
    for (HWND c = GetWindow(dlg, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        LONG style = GetWindowLongA(c, GWL_STYLE);
        if ((style & WS_TABSTOP) && (style & WS_VISIBLE) && !(style & WS_DISABLED))
            order.push_back(c);
    }
    if (order.empty())
        return nullptr;
    auto it = std::find(order.begin(), order.end(), from);
    // With the focus nowhere, or on a control that is no usable tab stop, Tab starts at the first
    // and Shift+Tab at the last.
    if (it == order.end())
        return previous ? order.back() : order.front();
    size_t i = size_t(it - order.begin());
    // Adding the size before subtracting 1 keeps the unsigned index from wrapping below zero:
    // index 0 of 3 goes back to 2.
    return previous ? order[(i + order.size() - 1) % order.size()] : order[(i + 1) % order.size()];
}

// Sends the command straight to the dialog, without a click on the button. An id with no button
// still sends it, with a null handle, but a disabled button swallows the key.
void click_default(HWND dlg, int id) {
    HWND button = GetDlgItem(dlg, id);
    if (button && !IsWindowEnabled(button))
        return;
    SendMessageA(dlg, WM_COMMAND, MAKEWPARAM(id, BN_CLICKED), reinterpret_cast<LPARAM>(button));
}

// F1 asks for the help of the window with the focus (WM_HELP), the context-menu key for its
// context menu at no particular point (WM_CONTEXTMENU with -1, -1); a control passes both on
// to its dialog.
void ask_help(HWND target, int vk) {
    if (vk == VK_APPS) {
        SendMessageA(target, WM_CONTEXTMENU, reinterpret_cast<WPARAM>(target), LPARAM(-1));
        return;
    }
    POINT at = WindowManager::the().with_input([](InputState &in) { return in.cursorPos; });
    HELPINFO info{sizeof info, HELPINFO_WINDOW, GetDlgCtrlID(target), target, 0, at};
    SendMessageA(target, WM_HELP, 0, reinterpret_cast<LPARAM>(&info));
}

} // namespace

void push_action(std::function<void()> action) {
    auto &s = Script::the();
    std::lock_guard guard(s.lock);
    s.actions.push_back(std::move(action));
}

bool run_next_action() {
    std::function<void()> action;
    {
        auto &s = Script::the();
        std::lock_guard guard(s.lock);
        if (s.actions.empty())
            return false;
        action = std::move(s.actions.front());
        s.actions.pop_front();
    }
    // Runs after the lock is released: an action may push further actions or open a modal dialog
    // whose loop calls this function again, and the mutex is not recursive.
    action();
    return true;
}

size_t pending_actions() {
    auto &s = Script::the();
    std::lock_guard guard(s.lock);
    return s.actions.size();
}

void reset() {
    {
        auto &s = Script::the();
        std::lock_guard guard(s.lock);
        s.actions.clear();
    }
    auto &wm = WindowManager::the();
    // Works on a list fetched beforehand, since destroying windows changes the set of open ones.
    std::vector<HWND> open = wm.top_level();
    wm.release_keys();
    for (HWND h : open)
        DestroyWindow(h);
    wm.with_input([](InputState &in) {
        in.modalDialogs.clear();
        in.focus = in.capture = in.active = nullptr;
    });
    // Only the calling thread's queue is emptied.
    wm.drop_queue(GetCurrentThreadId());
    clear_call_logs();
}

// The innermost modal dialog, or the active window when no modal dialog is open.
HWND current_dialog() {
    return WindowManager::the().with_input([](InputState &in) {
        return in.modalDialogs.empty() ? in.active : in.modalDialogs.back();
    });
}

void set_key_state(int vk, bool down) {
    WindowManager::the().set_key(vk, down);
}

// Goes through the same steps as a real key: down, the character, up. The focused window gets it
// if it is the dialog or inside it, otherwise the dialog does.
void press_key(HWND dialog, int vk) {
    HWND target = GetFocus();
    if (!target || (target != dialog && !IsChild(dialog, target)))
        target = dialog;
    MSG down{target, WM_KEYDOWN, WPARAM(vk), 1, GetTickCount(), {0, 0}};
    // Set before the message is handled, so code that calls GetKeyState sees the key down. A Shift
    // held through set_key_state likewise makes Tab go backwards.
    set_key_state(vk, true);
    if (!IsDialogMessageA(dialog, &down)) {
        TranslateMessage(&down);
        DispatchMessageA(&down);
    }
    // The character the key gave follows at once, as it would come next from the queue.
    MSG typed;
    // The key may have closed the dialog, so the target is checked before its character is
    // fetched.
    if (IsWindow(target) && PeekMessageA(&typed, target, WM_CHAR, WM_CHAR, PM_REMOVE))
        if (!IsDialogMessageA(dialog, &typed))
            DispatchMessageA(&typed);
    set_key_state(vk, false);
    // The lParam is a repeat count of 1 with the top two bits set, which mark a key that was down
    // and is being released.
    MSG up{target, WM_KEYUP, WPARAM(vk), LPARAM(0xC0000001u), GetTickCount(), {0, 0}};
    DispatchMessageA(&up);
}

INT_PTR run_modal_loop(HWND dialog) {
    bool closeSent = false;
    auto &wm = WindowManager::the();
    for (;;) {
        // The fallback of false also ends the loop when the dialog no longer exists.
        if (!wm.with_dialog(
                dialog, [](DialogState &d) { return !d.ended; }, false))
            break;
        MSG msg;
        if (PeekMessageA(&msg, nullptr, 0, 0, PM_REMOVE)) {
            if (msg.message == WM_QUIT) {
                // Posted again so that an enclosing message loop sees the quit as well.
                PostQuitMessage(int(msg.wParam));
                break;
            }
            if (!IsDialogMessageA(dialog, &msg)) {
                TranslateMessage(&msg);
                DispatchMessageA(&msg);
            }
            continue;
        }
        // Reached only with an empty queue, so each action finds the effects of the previous one's
        // messages already handled.
        if (run_next_action())
            continue;
        // Nothing scripted is left: the user closes the dialog.
        if (!closeSent) {
            // WM_CLOSE is tried once. By default it posts an IDCANCEL command, which the next pass
            // handles; if the dialog is still open when the loop is idle again, EndDialog forces
            // it shut, so the loop cannot idle forever.
            closeSent = true;
            SendMessageA(dialog, WM_CLOSE, 0, 0);
            continue;
        }
        EndDialog(dialog, IDCANCEL);
    }
    return wm.with_dialog(
        dialog, [](DialogState &d) { return d.result; }, IDCANCEL);
}

} // namespace tvx::ui

using namespace tvx::ui;

extern "C" {

TVX_EXPORT INT_PTR WINAPI DialogBoxParamA(HINSTANCE instance, LPCSTR name, HWND parent,
                                          DLGPROC proc, LPARAM param) {
    HWND dlg = create_dialog(instance, name, parent, proc, param, true);
    if (!dlg)
        return -1;
    auto &wm = WindowManager::the();
    // A parent that was already disabled, for example by an outer modal dialog, must stay disabled
    // afterwards.
    bool parentWasEnabled = parent && IsWindowEnabled(parent);
    wm.with_input([&](InputState &in) {
        in.modalDialogs.push_back(dlg);
        in.active = dlg;
    });
    if (parentWasEnabled)
        EnableWindow(parent, FALSE);
    ShowWindow(dlg, SW_SHOW);
    INT_PTR result = run_modal_loop(dlg);
    if (parentWasEnabled)
        EnableWindow(parent, TRUE);
    wm.with_input([&](InputState &in) {
        // Erasing by value is harmless if reset() emptied the list while the loop ran; popping the
        // last entry would not be.
        std::erase(in.modalDialogs, dlg);
        in.active = parent;
    });
    if (IsWindow(dlg))
        DestroyWindow(dlg);
    return result;
}

TVX_EXPORT HWND WINAPI CreateDialogParamA(HINSTANCE instance, LPCSTR name, HWND parent,
                                          DLGPROC proc, LPARAM param) {
    HWND dlg = create_dialog(instance, name, parent, proc, param, false);
    // create_dialog strips WS_VISIBLE, so the template is looked up again for it. The lookup
    // succeeds here because creation needed the same template.
    if (dlg && (find_template(instance, name)->style & WS_VISIBLE))
        ShowWindow(dlg, SW_SHOW);
    return dlg;
}

// Destroys nothing. A modal dialog is only marked, and its loop notices on the next pass;
// DialogBoxParamA then destroys the window. A modeless one is hidden and remains for its owner to
// destroy.
TVX_EXPORT BOOL WINAPI EndDialog(HWND dialog, INT_PTR result) {
    std::optional<bool> modal = WindowManager::the().with_dialog(
        dialog,
        [&](DialogState &d) {
            d.ended = true;
            d.result = result;
            return std::optional(d.modal);
        },
        std::nullopt);
    if (!modal)
        return FALSE;
    if (!*modal)
        ShowWindow(dialog, SW_HIDE);
    return TRUE;
}

static LRESULT WINAPI DefDlgProcA(HWND dialog, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    DLGPROC proc = wm.with_dialog(
        dialog, [](DialogState &d) { return d.proc; }, nullptr);
    if (INT_PTR handled = proc ? proc(dialog, msg, wp, lp) : 0) {
        if (special_result(msg))
            return LRESULT(handled);
        // The fallback covers a procedure that destroyed the dialog while handling the message.
        return wm.with_dialog(
            dialog, [](DialogState &d) { return d.msgResult; }, LRESULT(handled));
    }
    switch (msg) {
    case WM_CLOSE:
        // Posted rather than sent, so the cancel command arrives through the queue after the
        // WM_CLOSE handling has returned.
        PostMessageA(dialog, WM_COMMAND, MAKEWPARAM(IDCANCEL, BN_CLICKED),
                     reinterpret_cast<LPARAM>(GetDlgItem(dialog, IDCANCEL)));
        return 0;
    case DM_GETDEFID:
        return wm.with_dialog(
            dialog, [](DialogState &d) { return LRESULT(MAKELONG(d.defaultId, DC_HASDEFID)); }, 0);
    case DM_SETDEFID:
        wm.with_dialog(dialog, [&](DialogState &d) { d.defaultId = int(wp); });
        return TRUE;
    case WM_INITDIALOG:
        return FALSE;
    default:
        return DefWindowProcA(dialog, msg, wp, lp);
    }
}

// TRUE means the message is finished, including translation and dispatch, so the caller must not
// dispatch it again. FALSE means it belongs to no window of this dialog.
BOOL WINAPI IsDialogMessageA(HWND dialog, LPMSG msg) {
    if (!msg || !dialog || (msg->hwnd != dialog && !IsChild(dialog, msg->hwnd)))
        return FALSE;
    // Taken before the control is asked for its dialog code, so a control cannot claim these two
    // keys.
    if (msg->message == WM_KEYDOWN && (msg->wParam == VK_F1 || msg->wParam == VK_APPS)) {
        ask_help(msg->hwnd, int(msg->wParam));
        return TRUE;
    }
    if (msg->message == WM_KEYDOWN) {
        int vk = int(msg->wParam);
        LRESULT code =
            SendMessageA(msg->hwnd, WM_GETDLGCODE, msg->wParam, reinterpret_cast<LPARAM>(msg));
        // A control that wants all keys, or this message, gets Return, Escape and Tab through the
        // ordinary dispatch below.
        if (!(code & (DLGC_WANTALLKEYS | DLGC_WANTMESSAGE))) {
            switch (vk) {
            case VK_RETURN:
                click_default(dialog,
                              WindowManager::the().with_dialog(
                                  dialog, [](DialogState &d) { return d.defaultId; }, IDOK));
                return TRUE;
            case VK_ESCAPE:
                click_default(dialog, IDCANCEL);
                return TRUE;
            case VK_TAB:
                if (!(code & DLGC_WANTTAB)) {
                    if (HWND next = next_tab(dialog, GetFocus(), GetKeyState(VK_SHIFT) < 0))
                        SetFocus(next);
                    return TRUE;
                }
                break;
            }
        }
    }
    TranslateMessage(msg);
    DispatchMessageA(msg);
    return TRUE;
}

// Uses the base units stored at creation, so results line up with the dialog's controls: at 8 by
// 16, right 50 and bottom 14 become 100 and 28.
TVX_EXPORT BOOL WINAPI MapDialogRect(HWND dialog, LPRECT rect) {
    if (!rect)
        return FALSE;
    return WindowManager::the().with_dialog(
        dialog,
        [&](DialogState &d) {
            rect->left = MulDiv(rect->left, d.baseX, 4);
            rect->right = MulDiv(rect->right, d.baseX, 4);
            rect->top = MulDiv(rect->top, d.baseY, 8);
            rect->bottom = MulDiv(rect->bottom, d.baseY, 8);
            return TRUE;
        },
        FALSE);
}

TVX_EXPORT LRESULT WINAPI SendDlgItemMessageA(HWND dialog, int id, UINT msg, WPARAM wp, LPARAM lp) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SendMessageA(item, msg, wp, lp) : 0;
}

TVX_EXPORT UINT WINAPI GetDlgItemTextA(HWND dialog, int id, LPSTR text, int size) {
    // Cleared first, so a missing control leaves an empty string instead of old contents.
    if (text && size > 0)
        text[0] = 0;
    HWND item = GetDlgItem(dialog, id);
    return item ? UINT(GetWindowTextA(item, text, size)) : 0;
}

TVX_EXPORT BOOL WINAPI SetDlgItemTextA(HWND dialog, int id, LPCSTR text) {
    HWND item = GetDlgItem(dialog, id);
    return item ? SetWindowTextA(item, text) : FALSE;
}

// Accepts spaces, a minus sign if signed, digits and trailing spaces, nothing else. Failure
// returns 0, which only `translated` tells apart from a real zero.
TVX_EXPORT UINT WINAPI GetDlgItemInt(HWND dialog, int id, BOOL *translated, BOOL isSigned) {
    if (translated)
        *translated = FALSE;
    char buf[64];
    if (!GetDlgItem(dialog, id))
        return 0;
    GetDlgItemTextA(dialog, id, buf, sizeof buf);
    const char *p = buf;
    while (*p == ' ')
        ++p;
    bool negative = false;
    if (isSigned && *p == '-') {
        negative = true;
        ++p;
    }
    if (*p < '0' || *p > '9')
        return 0;
    uint64_t v = 0;
    for (; *p >= '0' && *p <= '9'; ++p) {
        v = v * 10 + uint64_t(*p - '0');
        // Testing after each digit keeps the 64-bit value from overflowing on long input. The
        // signed limit lets 2147483648 through for the sake of -2147483648; the test after the
        // loop rejects it without the minus.
        if (v > (isSigned ? 0x80000000ull : 0xFFFFFFFFull))
            return 0;
    }
    while (*p == ' ')
        ++p;
    if (*p || (isSigned && !negative && v > 0x7FFFFFFF))
        return 0;
    if (translated)
        *translated = TRUE;
    // Negates in unsigned arithmetic, where even 2147483648 cannot overflow: "-12" gives
    // 4294967284, the bit pattern of -12.
    return negative ? UINT(0u - uint32_t(v)) : UINT(v);
}

TVX_EXPORT BOOL WINAPI SetDlgItemInt(HWND dialog, int id, UINT value, BOOL isSigned) {
    char buf[16];
    // Signed output reads the same bits as an int, so 0xFFFFFFFF is written as -1. The longest
    // text, -2147483648, fits with its terminator.
    std::snprintf(buf, sizeof buf, isSigned ? "%d" : "%u", isSigned ? int(value) : value);
    return SetDlgItemTextA(dialog, id, buf);
}

TVX_EXPORT BOOL WINAPI CheckDlgButton(HWND dialog, int id, UINT check) {
    HWND item = GetDlgItem(dialog, id);
    if (!item)
        return FALSE;
    SendMessageA(item, BM_SETCHECK, check, 0);
    return TRUE;
}

TVX_EXPORT UINT WINAPI IsDlgButtonChecked(HWND dialog, int id) {
    HWND item = GetDlgItem(dialog, id);
    return item ? UINT(SendMessageA(item, BM_GETCHECK, 0, 0)) : 0;
}

// Goes by the id range alone, not by WS_GROUP. Ids without a control are skipped, and a `check`
// outside the range clears them all.
TVX_EXPORT BOOL WINAPI CheckRadioButton(HWND dialog, int first, int last, int check) {
    for (int id = first; id <= last; ++id)
        if (HWND item = GetDlgItem(dialog, id))
            SendMessageA(item, BM_SETCHECK, id == check ? BST_CHECKED : BST_UNCHECKED, 0);
    return TRUE;
}

HWND WINAPI GetNextDlgGroupItem(HWND dialog, HWND control, BOOL previous) {
    // The group of a control runs from the sibling with WS_GROUP at or before it to the next one.
    std::vector<HWND> group;
    bool found = false;
    for (HWND c = GetWindow(dialog, GW_CHILD); c; c = GetWindow(c, GW_HWNDNEXT)) {
        // A new group begins: if the control was already seen, its group is complete, otherwise
        // the controls collected so far are dropped.
        if ((GetWindowLongA(c, GWL_STYLE) & WS_GROUP) && !group.empty()) {
            if (found)
                break;
            group.clear();
        }
        group.push_back(c);
        found = found || c == control;
    }
    // A window that is not a child of the dialog gets itself back, which ends a caller's circular
    // walk such as the one in uncheck_group.
    if (!found || group.empty())
        return control;
    auto it = std::find(group.begin(), group.end(), control);
    size_t i = size_t(it - group.begin());
    return previous ? group[(i + group.size() - 1) % group.size()] : group[(i + 1) % group.size()];
}

} // extern "C"

namespace tvx::ui {

// Gives the dialog window class a procedure that other files can name, since DefDlgProcA is
// static.
LRESULT CALLBACK dialog_class_proc(HWND h, UINT m, WPARAM w, LPARAM l) {
    return DefDlgProcA(h, m, w, l);
}

} // namespace tvx::ui
