// Messages: sending (direct, or through the target thread's queue), posting, the per-thread
// queue with its timers, broadcasts and the keyboard state.
#include <chrono>
#include <cstring>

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
    WNDPROC proc;
    {
        auto &wm = WindowManager::the();
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        if (!w)
            return 0;
        proc = w->proc;
    }
    return proc ? proc(hwnd, msg, wp, lp) : 0;
}

// Handles the messages other threads sent to this one.
void deliver_sent(DWORD thread) {
    auto &wm = WindowManager::the();
    for (;;) {
        std::shared_ptr<SentMessage> item;
        {
            std::lock_guard guard(wm.lock);
            auto &q = wm.queue_of(thread);
            if (q.sent.empty())
                return;
            item = q.sent.front();
            q.sent.pop_front();
        }
        item->result =
            call_proc(item->msg.hwnd, item->msg.message, item->msg.wParam, item->msg.lParam);
        std::lock_guard guard(wm.lock);
        item->done = true;
        for (auto &[t, q] : wm.queues)
            q.changed.notify_all();
    }
}

// Takes the next posted message or due timer in range; false when there is none.
bool take_message(DWORD thread, MSG *out, HWND hwnd, UINT first, UINT last, bool remove) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    auto &q = wm.queue_of(thread);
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
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    uint64_t due = UINT64_MAX;
    for (auto &timer : wm.queue_of(thread).timers)
        due = std::min(due, timer.due);
    return due;
}

} // namespace
} // namespace tvx::ui

using namespace tvx::ui;

extern "C" {

TVX_EXPORT LRESULT WINAPI SendMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> targets;
        {
            std::lock_guard guard(wm.lock);
            targets = wm.topLevel;
        }
        for (HWND h : targets)
            if (IsWindow(h))
                SendMessageA(h, msg, wp, lp);
        return TRUE;
    }
    DWORD thread;
    {
        std::lock_guard guard(wm.lock);
        Window *w = wm.find(hwnd);
        if (!w)
            return 0;
        thread = w->thread;
    }
    if (thread == GetCurrentThreadId())
        return call_proc(hwnd, msg, wp, lp);
    // Another thread's window: the message waits in its queue until that thread takes it.
    auto item = std::make_shared<SentMessage>();
    item->msg = MSG{hwnd, msg, wp, lp, GetTickCount(), {0, 0}};
    std::unique_lock guard(wm.lock);
    auto &target = wm.queue_of(thread);
    target.sent.push_back(item);
    target.changed.notify_all();
    auto &mine = wm.queue_of(GetCurrentThreadId());
    while (!item->done)
        mine.changed.wait_for(guard, std::chrono::milliseconds(10));
    return item->result;
}

TVX_EXPORT BOOL WINAPI PostMessageA(HWND hwnd, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    if (hwnd == HWND_BROADCAST) {
        std::vector<HWND> targets;
        {
            std::lock_guard guard(wm.lock);
            targets = wm.topLevel;
        }
        for (HWND h : targets)
            PostMessageA(h, msg, wp, lp);
        return TRUE;
    }
    std::lock_guard guard(wm.lock);
    DWORD thread = GetCurrentThreadId();
    if (hwnd) {
        Window *w = wm.find(hwnd);
        if (!w) {
            SetLastError(ERROR_INVALID_WINDOW_HANDLE);
            return FALSE;
        }
        thread = w->thread;
    }
    auto &q = wm.queue_of(thread);
    q.posted.push_back(MSG{hwnd, msg, wp, lp, GetTickCount(), wm.cursorPos});
    q.changed.notify_all();
    return TRUE;
}

TVX_EXPORT BOOL WINAPI PostThreadMessageA(DWORD thread, UINT msg, WPARAM wp, LPARAM lp) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    auto &q = wm.queue_of(thread);
    q.posted.push_back(MSG{nullptr, msg, wp, lp, GetTickCount(), wm.cursorPos});
    q.changed.notify_all();
    return TRUE;
}

void WINAPI PostQuitMessage(int code) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    auto &q = wm.queue_of(GetCurrentThreadId());
    q.quit = true;
    q.quitCode = code;
    q.changed.notify_all();
}

TVX_EXPORT BOOL WINAPI PeekMessageA(LPMSG msg, HWND hwnd, UINT first, UINT last, UINT remove) {
    DWORD thread = GetCurrentThreadId();
    deliver_sent(thread);
    MSG m;
    if (!take_message(thread, &m, hwnd, first, last, remove & PM_REMOVE))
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
        std::unique_lock guard(wm.lock);
        auto &q = wm.queue_of(thread);
        if (!q.posted.empty() || !q.sent.empty() || q.quit)
            continue;
        auto wait = std::chrono::milliseconds(
            due == UINT64_MAX ? 50 : std::max<int64_t>(1, int64_t(due) - int64_t(GetTickCount())));
        q.changed.wait_for(guard, std::min(wait, std::chrono::milliseconds(50)));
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
    std::lock_guard guard(wm.lock);
    DWORD thread = GetCurrentThreadId();
    if (hwnd) {
        Window *w = wm.find(hwnd);
        if (!w)
            return 0;
        thread = w->thread;
    }
    elapse = std::max<UINT>(elapse, 10);
    auto &q = wm.queue_of(thread);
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

TVX_EXPORT BOOL WINAPI KillTimer(HWND hwnd, UINT_PTR id) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    for (auto &[thread, q] : wm.queues) {
        for (auto it = q.timers.begin(); it != q.timers.end(); ++it) {
            if (it->hwnd == hwnd && it->id == id) {
                q.timers.erase(it);
                // A WM_TIMER already posted for it is dropped as well.
                return TRUE;
            }
        }
    }
    return FALSE;
}

TVX_EXPORT UINT WINAPI RegisterWindowMessageA(LPCSTR name) {
    static std::map<std::string, UINT> registered;
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    if (!name)
        return 0;
    auto [it, added] =
        registered.emplace(tvx::ascii::folded(name), UINT(0xC000 + registered.size()));
    return it->second;
}

SHORT WINAPI GetKeyState(int key) {
    auto &wm = WindowManager::the();
    std::lock_guard guard(wm.lock);
    return (key >= 0 && key < 256 && wm.keys[key]) ? SHORT(0x8000) : 0;
}

TVX_EXPORT SHORT WINAPI GetAsyncKeyState(int key) {
    return GetKeyState(key);
}

} // extern "C"

extern "C" TVX_EXPORT LRESULT WINAPI CallWindowProcA(WNDPROC proc, HWND hwnd, UINT msg, WPARAM wp,
                                                     LPARAM lp) {
    return proc ? proc(hwnd, msg, wp, lp) : 0;
}
