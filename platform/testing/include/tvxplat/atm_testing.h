// Test support for the type manager: root settings that take it off the machine or make it
// report itself busy when its client lets it go. Both belong to the root, so a fresh root has
// the type manager installed and idle.
#pragma once

namespace tvx::testing {

// [typemanager] installed of the root's platform.ini.
void use_type_manager(bool installed);
// [typemanager] busy: ATMFinish answers ATM_BUSY while on.
void make_type_manager_busy(bool busy);

} // namespace tvx::testing
