// Test view of the COM run time: how many of its objects are alive.
#pragma once

#include <cstddef>

#include "win32/types.h"

extern "C" {
// BSTRs, SAFEARRAYs, type libraries and type information, class registrations and the objects of
// the ATL-like layer that are alive, plus one for each server module loaded through
// CoGetClassObject whose DllCanUnloadNow answers other than S_OK (a server that is not built on
// the platform's layers shows its objects only that way).
TVX_EXPORT size_t TvxComLiveObjects(void);
}
