// The platform version GetVersion reports: the NT family by default; tests can switch to the
// older Windows 9x family so that the suite's code paths for it stay reachable. The switch goes
// back to NT whenever the platform root changes.
#pragma once

#include "win32/types.h"

extern "C" {
TVX_EXPORT void TvxSetOlderPlatform(BOOL older);
TVX_EXPORT BOOL TvxIsOlderPlatform(void);
}
