// Type manager test support: its root settings.
#include "tvxplat/atm_testing.h"

#include <string>

#include "tvxplat/root.h"
#include "win32/kernel32.h"

namespace tvx::testing {
namespace {

void set_type_manager_setting(const char *key, bool on) {
    std::string settings = std::string(TvxGetRoot()) + "/platform.ini";
    WritePrivateProfileStringA("typemanager", key, on ? "1" : "0", settings.c_str());
}

} // namespace

void use_type_manager(bool installed) {
    set_type_manager_setting("installed", installed);
}

void make_type_manager_busy(bool busy) {
    set_type_manager_setting("busy", busy);
}

} // namespace tvx::testing
