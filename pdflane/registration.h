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

namespace pdflane {

// Writes the component-list entry and the class key with its module path: 1, or 0 at the first
// failure.
int RegisterMasterComponent(HINSTANCE instance);
// Removes the component-list entry, the class key's "InprocServer32" and the class key, trying
// each: 1 when none of them is left (a key already absent counts as removed), else 0.
int UnregisterMasterComponent();

} // namespace pdflane
