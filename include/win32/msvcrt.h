// The C run-time library's process-wide services that the suite's modules share: the random
// generator and the calendar clock. Every module that calls them sees one generator state.
#pragma once

#include <cstdint>

#include "win32/types.h"

#define CRT_RAND_MAX 32767

extern "C" {
// The next number of the linear congruential generator, 0 to CRT_RAND_MAX.
TVX_EXPORT int crt_rand(void);
// Restarts the generator from a seed; the state starts as if seeded with 1.
TVX_EXPORT void crt_srand(UINT seed);
// The current calendar time in seconds since 1970-01-01 UTC; stored into *out when given.
TVX_EXPORT int64_t crt_time(int64_t *out);
}
