// The message-box sink: records each box and answers it from the script; a box with no script
// and no handler prints its caption and text on standard error and returns IDOK.
#include <atomic>
#include <cstdio>
#include <deque>
#include <mutex>

#include "tvxplat/msgbox.h"
#include "tvxplat/ui.h"
#include "win32/user32.h"

namespace {

std::atomic<int> g_beeps{0}; // sounds of MessageBeep, for tests

struct MessageBoxSink {
    std::mutex lock;
    std::vector<TvxMessageBoxRecord> shown;
    std::deque<int> answers;
    TvxMsgBoxHandler handler = nullptr;

    static MessageBoxSink &the() {
        static MessageBoxSink sink;
        return sink;
    }
};

} // namespace

namespace tvx {
std::vector<TvxMessageBoxRecord> message_boxes() {
    auto &sink = MessageBoxSink::the();
    std::lock_guard guard(sink.lock);
    return sink.shown;
}
} // namespace tvx

namespace tvx::ui {

int beep_count() {
    return g_beeps.load();
}

void reset_beep_count() {
    g_beeps = 0;
}

} // namespace tvx::ui

extern "C" {

TVX_EXPORT void TvxMsgBoxPushAnswer(int answer) {
    auto &sink = MessageBoxSink::the();
    std::lock_guard guard(sink.lock);
    sink.answers.push_back(answer);
}

TVX_EXPORT void TvxMsgBoxReset(void) {
    auto &sink = MessageBoxSink::the();
    std::lock_guard guard(sink.lock);
    sink.shown.clear();
    sink.answers.clear();
}

TVX_EXPORT void TvxMsgBoxSetHandler(TvxMsgBoxHandler handler) {
    auto &sink = MessageBoxSink::the();
    std::lock_guard guard(sink.lock);
    sink.handler = handler;
}

TVX_EXPORT int WINAPI MessageBoxA(HWND owner, LPCSTR text, LPCSTR caption, UINT style) {
    TvxMessageBoxRecord box{owner, text ? text : "", caption ? caption : "Error", style};
    TvxMsgBoxHandler handler;
    auto &sink = MessageBoxSink::the();
    {
        std::lock_guard guard(sink.lock);
        sink.shown.push_back(box);
        handler = sink.handler;
    }
    // A box is one more modal dialog: the simulated user acts until an answer is queued.
    for (;;) {
        {
            std::lock_guard guard(sink.lock);
            if (!sink.answers.empty()) {
                int answer = sink.answers.front();
                sink.answers.pop_front();
                return answer;
            }
        }
        if (!tvx::ui::run_next_action())
            break;
    }
    if (handler)
        if (int handled = handler(&box))
            return handled;
    std::fprintf(stderr, "[%s] %s\n", box.caption.c_str(), box.text.c_str());
    return IDOK;
}

TVX_EXPORT BOOL WINAPI MessageBeep(UINT) {
    ++g_beeps;
    return TRUE;
}

} // extern "C"
