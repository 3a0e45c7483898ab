// The host's callbacks, kept module-wide: the front end stores the set it was constructed with
// (the last constructed front end's set wins) and the session and image target call them.
#pragma once

#include "ovxrip/rimage.h"
#include "win32/types.h"

// Receives a finished image; 0 means the host has taken it (it then owns and frees it), any
// other value is an error code that ends the session.
typedef DWORD (*TwnDeliverImageProc)(RIMAGE *image);
// A non-fatal report in the middle of a session (codes 22 and 25); the session goes on.
typedef void (*TwnReportProc)(int code);
// The number of bytes the host can still take for an image.
typedef DWORD (*TwnAvailMemProc)(void);

namespace twn {

struct HostCallbacks {
    TwnDeliverImageProc deliver = nullptr;
    TwnReportProc report = nullptr;
    TwnAvailMemProc availMem = nullptr;
};

void SetHostCallbacks(const HostCallbacks &callbacks);
const HostCallbacks &GetHostCallbacks();

} // namespace twn
