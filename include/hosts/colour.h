// The suite's colour record as the hosts pass it: its first two 16-bit fields say what the
// record holds; the values follow.
#pragma once

#include "win32/types.h"

struct CLR_COLORSPEC {
    WORD kind = 0;
    WORD model = 0;
    DWORD values[4] = {0, 0, 0, 0};
};
