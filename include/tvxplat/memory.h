// Test views of the platform's memory: live global blocks and lock counts, and the available
// virtual memory that GlobalMemoryStatus reports.
#pragma once

#include <cstddef>

#include "win32/types.h"

extern "C" {
TVX_EXPORT size_t TvxGlobalLiveBlocks(void);
TVX_EXPORT UINT TvxGlobalLockCount(HGLOBAL mem);
// Makes GlobalMemoryStatus report `bytes` of available virtual memory (SIZE_MAX: the real value
// again).
TVX_EXPORT void TvxSetAvailableVirtualMemory(SIZE_T bytes);
}
