// The launcher: opens the root of the first CD-ROM drive in the shell, or says there is none.
#pragma once

#include "win32/types.h"

namespace cdlaunch {

// The whole program, for the module `instance` that holds its string table. Returns the exit
// code, which is always 0: a failed shell start is not reported.
int launch_first_cdrom(HINSTANCE instance);

} // namespace cdlaunch
