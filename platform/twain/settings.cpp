// Reading and writing the [TWAIN] section of win.ini.
#include "settings.h"

#include "win32/kernel32.h"

namespace tvx::twain {

namespace {

constexpr char kSection[] = "TWAIN";

std::string setting(const char *key) {
    char value[1024];
    GetProfileStringA(kSection, key, "", value, sizeof value);
    return value;
}

} // namespace

std::string default_source_setting() {
    return setting("Default Source");
}

void store_default_source(const std::string &productName) {
    WriteProfileStringA(kSection, "Default Source", productName.c_str());
}

std::string scripted_source_setting() {
    return setting("Scripted Source");
}

} // namespace tvx::twain
