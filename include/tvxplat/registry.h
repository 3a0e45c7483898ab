// Test controls of the registry store.
#pragma once

#include <cstddef>

#include "win32/types.h"

extern "C" {
// Opening a key at or under `path` ("HKLM\\Software\\X") for writing, or creating one there,
// fails with ERROR_ACCESS_DENIED; with `all`, opening it for reading fails too. Null clears.
TVX_EXPORT void TvxRegistryDenyAccess(const char *path, BOOL all);
// How many key handles are open (the predefined root keys do not count).
TVX_EXPORT size_t TvxRegistryOpenKeys(void);
// The native path of the registry store of the current root; the text stays until the
// thread's next call.
TVX_EXPORT const char *TvxRegistryFile(void);
}
