// The host's callbacks, kept per front end: each front end stores the set it was constructed
// with under its own key (its source manager, the front end's first member) and removes it when
// it goes; its session and image target look the set up by that key.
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

// Stores (replacing) the set of the front end `owner`.
void SetHostCallbacks(const void *owner, const HostCallbacks &callbacks);
void RemoveHostCallbacks(const void *owner);
// The set of `owner`; an empty set when it has none.
HostCallbacks GetHostCallbacks(const void *owner);

} // namespace twn
