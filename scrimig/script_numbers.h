// Numbers inside script arguments: integers and decimals read the way the converter reads
// them, and decimals written the way it writes them, in the C locale whatever the process's.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace scrimig {

// Leading blanks, an optional sign and the leading digits; 0 when there are none. Values
// beyond 32 bits saturate.
int32_t ReadInteger(std::string_view text);

// Leading blanks, then a decimal number with optional sign, fraction and exponent; 0 when
// there is none. Out-of-range values become infinite or zero.
double ReadDecimal(std::string_view text);

// The text printf's "%<width>.<precision>f" gives in the C locale, except that a value
// halfway between two results rounds away from zero (0.25 with one decimal is "0.3"). The
// halfway test is made on the shortest decimal form that reads back as the same double, so
// it is the decimal the script's author wrote that decides.
std::string FormatFixed(double value, int width, int precision);

// Room for the decimal digits and sign of any 64-bit integer.
using IntegerDigits = std::array<char, 20>;

// `value` in decimal digits, as std::to_string writes it, in `digits`.
std::string_view IntegerText(IntegerDigits &digits, int64_t value);

// Truncates toward zero after rounding to nine decimals, so that a result one unit of the
// last place below a whole number (3 / 0.6 = 4.9999999999999991) counts as that number.
// Saturates to the 32-bit range; NaN gives 0.
int32_t TruncateNearWhole(double value);

} // namespace scrimig
