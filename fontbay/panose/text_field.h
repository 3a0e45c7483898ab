// The fixed-size text fields of the engine's records: filled bounded and always terminated,
// compared exactly.
#pragma once

#include <cstddef>
#include <cstring>

#include "win32/kernel32.h"

template <size_t N> void PanoseCopyField(char (&field)[N], const char *text) {
    lstrcpynA(field, text ? text : "", int(N));
}

template <size_t N> bool PanoseFieldEquals(const char (&field)[N], const char *text) {
    return std::strncmp(field, text ? text : "", N) == 0;
}
