// Test view of the recovery-library stand-in: the calls it received, in order.
#pragma once

#include "win32/types.h"

struct tagMSG;

struct TvxRcvyCall {
    char entry[40];    // the entry's name, such as "_RCV_ProcessWndProcException"
    DWORD code;        // the exception code (0 for entries without one)
    const tagMSG *msg; // the message of a window-procedure exception
    void **exception;  // the exception pointer's address given with it
};

extern "C" {
TVX_EXPORT int TvxRcvyCallCount(void);
// FALSE past the last call.
TVX_EXPORT BOOL TvxRcvyGetCall(int index, TvxRcvyCall *call);
TVX_EXPORT void TvxRcvyReset(void);
}
