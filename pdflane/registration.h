// Where the drawing host finds pdflane: its entry in the component list and its class key.
#pragma once

#include "toolplugins/frame/registration.h"

namespace pdflane {

// The component's class id serves only the host's component list, never COM.
inline constexpr char kComponentClassId[] = "{A2524FCD-50C1-11d3-8EA3-0090271BECDD}";

inline constexpr toolframe::Registration kComponentRegistration = {
    "Tavix.PDFEngine.1",
    kComponentClassId,
    "Tavix PDF Engine",
    "3",
    false, // no default value under the component key
};

} // namespace pdflane
