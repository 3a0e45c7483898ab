// The fixed-size text fields of the engine's records: filled bounded and always terminated.
#pragma once

#include <cstddef>

#include "win32/kernel32.h"

template <size_t N> void PanoseCopyField(char (&field)[N], const char *text) {
    lstrcpynA(field, text ? text : "", int(N));
}
