// Reads a bitmap file into a moveable global block holding the packed bitmap (the file
// without its 14-byte file header).
#pragma once

#include <cstdint>

#include "win32/kernel32.h"

namespace texmill {

struct LoadedBmp {
    HGLOBAL handle = nullptr; // unlocked; null when the file was refused
    int32_t width = 0, height = 0;
};

LoadedBmp LoadBmpFile(const char *path);

} // namespace texmill
