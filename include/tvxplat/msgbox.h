// The message-box sink: every box is recorded, and answered from a script when one is set.
#pragma once

#include <string>
#include <vector>

#include "win32/types.h"

struct TvxMessageBoxRecord {
    HWND owner;
    std::string text;
    std::string caption;
    UINT style;
};

extern "C" {
// Queues the answer of the next box (IDOK, IDCANCEL, ...).
TVX_EXPORT void TvxMsgBoxPushAnswer(int answer);
// Forgets the records and the script.
TVX_EXPORT void TvxMsgBoxReset(void);
// Where unscripted boxes go: a handler may answer them (return 0 to decline).
typedef int (*TvxMsgBoxHandler)(const TvxMessageBoxRecord *box);
TVX_EXPORT void TvxMsgBoxSetHandler(TvxMsgBoxHandler handler);
}

namespace tvx {
// The boxes shown since the last reset, in order.
TVX_EXPORT std::vector<TvxMessageBoxRecord> message_boxes();
} // namespace tvx
