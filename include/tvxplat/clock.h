// Test control of the run-time library's calendar clock.
#pragma once

#include <cstdint>

#include "win32/types.h"

extern "C" {
// Makes crt_time return `seconds` until the clock is released; a negative value releases it.
TVX_EXPORT void TvxCrtSetTime(int64_t seconds);
}
