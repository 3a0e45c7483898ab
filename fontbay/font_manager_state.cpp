// The font manager's global state and the values it keeps for hosts.
#include "fontbay/font_manager_state.h"

// Keeps one FMGlobals object, built on the first call to the(), and lets hosts set and read a few
// of its values through exported functions.
FMGlobals &FMGlobals::the() {
    static FMGlobals globals;
    return globals;
}

extern "C" {

TVX_EXPORT LONG_PTR WINAPI XFMEnumerateScreenFonts(LONG_PTR value) {
    FMGlobals::the().includeScreenOemFonts = value;
    return value;
}

TVX_EXPORT LONG_PTR WINAPI XFMSetCallingApplication(LONG_PTR value) {
    FMGlobals::the().callingApplication = value;
    return value;
}

TVX_EXPORT LONG_PTR WINAPI XFMGetCallingApplication(void) {
    return FMGlobals::the().callingApplication;
}

TVX_EXPORT int WINAPI XFMSetFontNavigatorAccess(int level) {
    // Level 1 is stored as 2, so a host that passes 1 gets 2 back.
    FMGlobals::the().fontNavigatorAccess = level == 1 ? 2 : level;
    return FMGlobals::the().fontNavigatorAccess;
}

TVX_EXPORT int WINAPI XFMGetFontNavigatorAccess(void) {
    return FMGlobals::the().fontNavigatorAccess;
}

} // extern "C"
