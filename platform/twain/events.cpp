// Source events through the thread's message queue.
#include "events.h"

#include "win32/kernel32.h"
#include "win32/winuser.h"

namespace tvx::twain {

UINT source_event_message() {
    static const UINT message = RegisterWindowMessageA("TvxTwainSourceEvent");
    return message;
}

void post_source_event(DWORD thread, TW_UINT32 source, TW_UINT16 event) {
    PostThreadMessageA(thread, source_event_message(), WPARAM(source), LPARAM(event));
}

} // namespace tvx::twain
