// Test control of the run-time library's calendar clock and of kernel32's tick count.
#pragma once

#include <cstdint>

#include "win32/types.h"

extern "C" {
// Makes crt_time return `seconds` until the clock is released; a negative value releases it.
TVX_EXPORT void TvxCrtSetTime(int64_t seconds);
// Makes kernel32's GetTickCount report `milliseconds` until the count is released; a negative
// value releases it. The platform's own waits keep the monotonic clock.
TVX_EXPORT void TvxKernelSetTickCount(int64_t milliseconds);
}
