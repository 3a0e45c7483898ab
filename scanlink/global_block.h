// The global-memory holders, under the names the TWAIN code uses.
#pragma once

#include "tvxplat/global_block.h"

namespace twn {
using tvx::GlobalBlock;
using tvx::LockedBlock;
} // namespace twn
