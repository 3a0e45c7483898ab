// Rounding half away from zero into the 32-bit range, the one rule for every integer result of
// the geometry routines (shared with the rest of the platform).
#pragma once

#include "tvxplat/rounding.h"

namespace tvx::utl {

using tvx::round_pair_in_range;
using tvx::round_pair_to_long;
using tvx::round_to_long;

} // namespace tvx::utl
