// Reals as text, written the way the platform's run-time library writes them, so that files
// the suite writes read the same on every platform.
#pragma once

#include <string>

namespace pdflane {

// What the platform's _gcvt(value, digits, buffer) writes: `digits` significant digits (1 to
// 17), trailing zeros dropped but the decimal point always kept ("400.", "0.5"); exponent form
// ("1.5e+020", three exponent digits at least) when the decimal exponent is below -1 or not
// below `digits`.
std::string gcvt_text(double value, int digits);

} // namespace pdflane
