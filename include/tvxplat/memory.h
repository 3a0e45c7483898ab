// Test views of the platform's memory: live global blocks and lock counts.
#pragma once

#include <cstddef>

#include "win32/types.h"

extern "C" {
TVX_EXPORT size_t TvxGlobalLiveBlocks(void);
TVX_EXPORT UINT TvxGlobalLockCount(HGLOBAL mem);
}
