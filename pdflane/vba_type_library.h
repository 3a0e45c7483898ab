// The description of pdflane's type library "OvxPDFVBA", which the module registers as its
// TYPELIB resource 1.
#pragma once

#include "com/type_description.h"

namespace pdflane {

extern const TvxTypeLibrary kOvxPdfVbaLibrary;

} // namespace pdflane
