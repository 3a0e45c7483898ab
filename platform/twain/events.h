// The message a headless source posts to its application's thread in place of the user's
// actions in its dialog: "transfer ready" after it is enabled, "close me" once nothing is
// pending. The application hands it back through MSG_PROCESSEVENT.
#pragma once

#include "twain/twain.h"
#include "win32/types.h"

namespace tvx::twain {

// The registered window message of source events (wParam: the source's Id, lParam: the TWAIN
// message it stands for, MSG_XFERREADY or MSG_CLOSEDSREQ).
UINT source_event_message();

// Posts an event of `source` to the queue of `thread`.
void post_source_event(DWORD thread, TW_UINT32 source, TW_UINT16 event);

} // namespace tvx::twain
