// Windows' file-name wildcards, shared by find-file and its callers in the platform.
#pragma once

#include "win32/types.h"

namespace tvx {
// Case-insensitive match of a name against a pattern of '*' and '?'.
TVX_EXPORT bool wildcard_match(const char *pattern, const char *name);
} // namespace tvx
