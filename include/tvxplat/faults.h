// Fault injection for tests: the platform's allocations, reads, writes, dialogs, fonts and device
// contexts can be made to fail.
// A deliverable never sees whether it runs under a test.
#pragma once

#include <cstdint>

#include "win32/types.h"

enum TvxFaultKind {
    TVX_FAULT_GLOBAL_ALLOC = 0, // GlobalAlloc / GlobalReAlloc
    TVX_FAULT_HEAP_ALLOC,       // allocations made through the platform's collections
    TVX_FAULT_FILE_WRITE,       // WriteFile and everything that writes through it
    TVX_FAULT_REGISTRY_WRITE,   // saving the registry store
    TVX_FAULT_DIALOG,           // creating a dialog
    TVX_FAULT_FONT_CREATE,      // creating a font
    TVX_FAULT_FILE_MOVE,        // MoveFile / MoveFileEx
    TVX_FAULT_GLOBAL_LOCK,      // GlobalLock
    TVX_FAULT_FILE_READ,        // ReadFile and everything that reads through it
    TVX_FAULT_DC_CREATE,        // creating a DC or an information context (CreateDC, CreateIC,
                                // CreateCompatibleDC, and GetDC, which makes its DC that way)
    TVX_FAULT_EXT_TEXT_OUT,     // ExtTextOutA
    TVX_FAULT_KIND_COUNT
};

extern "C" {
// The nth call of the kind from now (1 = the next) fails; 0 turns the kind off. With `repeat`
// every call from the nth on fails.
TVX_EXPORT void TvxFaultFailNth(int kind, int nth, BOOL repeat);
// Counts one call of the kind and tells whether it must fail.
TVX_EXPORT BOOL TvxFaultShouldFail(int kind);
// How many calls of the kind were counted since the last reset.
TVX_EXPORT int TvxFaultCount(int kind);
// Writes to files whose native path starts with `prefix` fail (null clears).
TVX_EXPORT void TvxFaultFailWritesTo(const char *prefix);
TVX_EXPORT BOOL TvxFaultWriteRefused(const char *nativePath);
// The free space of the folder tree at `nativePrefix`, in bytes (writes beyond it fail with
// ERROR_DISK_FULL); UINT64_MAX clears.
TVX_EXPORT void TvxFaultSetFreeSpace(const char *nativePrefix, uint64_t bytes);
// Free space left for a native path, or UINT64_MAX when none is set.
TVX_EXPORT uint64_t TvxFaultFreeSpace(const char *nativePath);
// Takes `bytes` from the set free space of the path; false when they do not fit.
TVX_EXPORT BOOL TvxFaultConsumeSpace(const char *nativePath, uint64_t bytes);
// Clears every fault and counter.
TVX_EXPORT void TvxFaultReset(void);
}
