// Messages: sending (direct, or through the target thread's queue), posting, the per-thread
// queue with its timers, broadcasts and the keyboard state.
#include <algorithm>
#include <chrono>
#include <cstring>
#include <map>
#include <mutex>
#include <optional>

#include "tvxplat/ascii_case.h"
#include "tvxplat/ui.h"
#include "win32/kernel32.h"
#include "window_manager.h"

namespace tvx::ui {
namespace {

uint64_t now_ms() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

bool in_range(const MSG &m, HWND hwnd, UINT first, UINT last) {
    if (hwnd && m.hwnd != hwnd)
        return false;
    if (first == 0 && last == 0)
        return true;
    return m.message >= first && m.message <= last;
}

LRESULT call_proc(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    WNDPROC proc = WindowManager::the().with_window(
        hwnd, [](Window &w) { return w.proc; }, nullptr);
    return proc ? proc(hwnd, msg, wp, lp) : 0;
}

// Handles the messages other threads sent to this one.
void deliver_sent(DWORD thread) {
    auto &wm = WindowManager::the();
    for (;;) {
        std::shared_ptr<SentMessage> item =
            wm.with_queue(thread, [](ThreadQueue &q) -> std::shared_ptr<SentMessage> {
                if (q.sent.empty())
                    return nullptr;
                auto first = q.sent.front();
                q.sent.pop_front();
                return first;
            });
        if (!item)
            return;
        item->result =
            call_proc(item->msg.hwnd, item->msg.message, item->msg.wParam, item->msg.lParam);
        wm.answered(*item);
    }
}

// Takes the next posted message or due timer in range; false when there is none.
bool take_message(ThreadQueue &q, MSG *out, HWND hwnd, UINT first, UINT last, bool remove) {
    for (auto it = q.posted.begin(); it != q.posted.end(); ++it) {
        if (!in_range(*it, hwnd, first, last))
            continue;
        *out = *it;
        if (remove)
            q.posted.erase(it);
        return true;
    }
    if (q.quit && !hwnd) {
        *out = MSG{nullptr, WM_QUIT, WPARAM(q.quitCode), 0, GetTickCount(), {0, 0}};
        if (remove)
            q.quit = false;
        return true;
    }
    uint64_t t = now_ms();
    for (auto &timer : q.timers) {
        MSG m{timer.hwnd, WM_TIMER, timer.id, reinterpret_cast<LPARAM>(timer.proc),
              DWORD(t),   {0, 0}};
        if (timer.due > t || !in_range(m, hwnd, first, last))
            continue;
        *out = m;
        if (remove)
            timer.due = t + timer.elapse;
        return true;
    }
    return false;
}

uint64_t next_timer_due(DWORD thread) {
    return WindowManager::the().with_queue(thread, [](ThreadQueue &q) {
        uint64_t due = UINT64_MAX;
        for (auto &timer : q.timers)
            due = std::min(due, timer.due);
        return due;
    });
}

std::optional<DWORD> thread_of(HWND hwnd) {
    return WindowManager::the().with_window(
        hwnd, [](Window &w) { return std::optional(w.thread); }, std::nullopt);
}

// Puts a message on the queue of `thread` and wakes the thread.
void post_to(DWORD thread, HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    POINT at = wm.with_input([](InputState &in) { return in.cursorPos; });
    wm.with_queue(thread, [&](ThreadQueue &q) {
        q.posted.push_back(MSG{hwnd, msg, wp, lp, GetTickCount(), at});
        q.changed.notify_all();
    });
}

// Starts or restarts a timer on a queue; what SetTimer returns.
UINT_PTR add_timer(ThreadQueue &q, HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    static UINT_PTR nextId = 0x7000;
    if (!hwnd)
        id = ++nextId;
    for (auto &t : q.timers) {
        if (t.hwnd == hwnd && t.id == id) {
            t = Timer{hwnd, id, elapse, proc, now_ms() + elapse};
            return hwnd ? TRUE : id;
        }
    }
    q.timers.push_back(Timer{hwnd, id, elapse, proc, now_ms() + elapse});
    q.changed.notify_all();
    return hwnd ? (id ? id : TRUE) : id;
}

} // namespace
} // namespace tvx::ui

using namespace tvx::ui;

extern "C" {

TVX_EXPORT LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : wm.top_level())
            if (IsWindow(h))
                SendMessageA(h, msg, wp, lp);
        return TRUE;
    }
    std::optional<DWORD> thread = thread_of(hwnd);
    if (!thread)
        return 0;
    DWORD me = GetCurrentThreadId();
    if (*thread == me)
        return call_proc(hwnd, msg, wp, lp);
    // Another thread's window: the message waits in its queue until that thread takes it.
    auto item = std::make_shared<SentMessage>();
    item->msg = MSG{hwnd, msg, wp, lp, GetTickCount(), {0, 0}};
    wm.with_queue(*thread, [&](ThreadQueue &target) {
        target.sent.push_back(item);
        target.changed.notify_all();
    });
    while (!wm.wait_for_queue(me, std::chrono::milliseconds(10),
                              [&](ThreadQueue &) { return item->done; })) {
    }
    return item->result;
}

TVX_EXPORT BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    if (hwnd == HWND_BROADCAST) {
        for (HWND h : wm.top_level())
            PostMessageA(h, msg, wp, lp);
        return TRUE;
    }
    if (!hwnd) {
        post_to(GetCurrentThreadId(), hwnd, msg, wp, lp);
        return TRUE;
    }
    bool posted = wm.with_window(hwnd, [&](Window &w) { post_to(w.thread, hwnd, msg, wp, lp); });
    if (!posted)
        SetLastError(ERROR_INVALID_WINDOW_HANDLE);
    return posted;
}

TVX_EXPORT BOOL WINAPI PostThreadMessageA(DWORD thread, UINT msg, WPARAM wp, LPARAM lp) {
    post_to(thread, nullptr, msg, wp, lp);
    return TRUE;
}

void WINAPI PostQuitMessage(int code) {
    WindowManager::the().with_queue(GetCurrentThreadId(), [&](ThreadQueue &q) {
        q.quit = true;
        q.quitCode = code;
        q.changed.notify_all();
    });
}

TVX_EXPORT BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    DWORD thread = GetCurrentThreadId();
    deliver_sent(thread);
    MSG m;
    bool taken = WindowManager::the().with_queue(thread, [&](ThreadQueue &q) {
        return take_message(q, &m, hwnd, first, last, remove & PM_REMOVE);
    });
    if (!taken)
        return FALSE;
    if (msg)
        *msg = m;
    return TRUE;
}

// With an empty queue the thread runs the next scripted user action, then waits for a posted
// or sent message or a timer.
TVX_EXPORT BOOL WINAPI GetMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last) {
    DWORD thread = GetCurrentThreadId();
    auto &wm = WindowManager::the();
    for (;;) {
        if (PeekMessageA(msg, hwnd, first, last, PM_REMOVE))
            return msg->message != WM_QUIT;
        if (run_next_action())
            continue;
        uint64_t due = next_timer_due(thread);
        auto wait = std::chrono::milliseconds(
            due == UINT64_MAX ? 50 : std::max<int64_t>(1, int64_t(due) - int64_t(now_ms())));
        wm.wait_for_queue(
            thread, std::min(wait, std::chrono::milliseconds(50)),
            [](ThreadQueue &q) { return !q.posted.empty() || !q.sent.empty() || q.quit; });
    }
}

TVX_EXPORT BOOL WINAPI TranslateMessage(const MSG *msg) {
    if (!msg || msg->message != WM_KEYDOWN)
        return FALSE;
    int vk = int(msg->wParam);
    char c = 0;
    bool shift = GetKeyState(VK_SHIFT) < 0;
    if (vk >= 'A' && vk <= 'Z')
        c = char(shift ? vk : vk + 32);
    else if ((vk >= '0' && vk <= '9') || vk == VK_SPACE)
        c = char(vk);
    else if (vk == VK_RETURN || vk == VK_BACK || vk == VK_TAB || vk == VK_ESCAPE)
        c = char(vk);
    if (!c)
        return FALSE;
    PostMessageA(msg->hwnd, WM_CHAR, WPARAM(uint8_t(c)), msg->lParam);
    return TRUE;
}

TVX_EXPORT LRESULT WINAPI DispatchMessageA(const MSG *msg) {
    if (!msg)
        return 0;
    if (msg->message == WM_TIMER && msg->lParam) {
        reinterpret_cast<TIMERPROC>(msg->lParam)(msg->hwnd, WM_TIMER, msg->wParam, GetTickCount());
        return 0;
    }
    if (!msg->hwnd)
        return 0;
    return call_proc(msg->hwnd, msg->message, msg->wParam, msg->lParam);
}

TVX_EXPORT UINT_PTR WINAPI SetTimer(HWND hwnd, UINT_PTR id, UINT elapse, TIMERPROC proc) {
    auto &wm = WindowManager::the();
    elapse = std::max<UINT>(elapse, 10);
    auto add = [&](ThreadQueue &q) { return add_timer(q, hwnd, id, elapse, proc); };
    if (!hwnd)
        return wm.with_queue(GetCurrentThreadId(), add);
    return wm.with_window(
        hwnd, [&](Window &w) { return wm.with_queue(w.thread, add); }, 0);
}

TVX_EXPORT BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    // A WM_TIMER already posted for it is dropped as well.
    return WindowManager::the().any_queue([&](ThreadQueue &q) {
        auto it = std::find_if(q.timers.begin(), q.timers.end(),
                               [&](const Timer &t) { return t.hwnd == hwnd && t.id == id; });
        if (it == q.timers.end())
            return false;
        q.timers.erase(it);
        return true;
    });
}

TVX_EXPORT UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    static std::mutex lock;
    static std::map<std::string, UINT> registered;
    if (!name)
        return 0;
    std::lock_guard guard(lock);
    auto [it, added] =
        registered.emplace(tvx::ascii::folded(name), UINT(0xC000 + registered.size()));
    return it->second;
}

TVX_EXPORT SHORT WINAPI GetKeyState(int key) {
    return WindowManager::the().key_down(key) ? SHORT(0x8000) : 0;
}

TVX_EXPORT SHORT WINAPI GetAsyncKeyState(int key) {
    return GetKeyState(key);
}

} // extern "C"

extern "C" TVX_EXPORT LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp,
                                                     LPARAM lp) {
    return proc ? proc(hwnd, msg, wp, lp) : 0;
}
