// The test view of ExtTextOutA: each call's byte count goes to a log while a test keeps one, and
// a call can be made to fail by fault injection.
#pragma once

#include "win32/types.h"

namespace tvx::gdi {

// Notes one ExtTextOutA call of `count` bytes; false when the call must fail.
bool note_ansi_text_out(UINT count);

} // namespace tvx::gdi
