// The platform's _gcvt: significant digits, a decimal point that is always written, and the
// exponent form for very small and very large values.
#include "pdflane/real_text.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace pdflane {
namespace {

constexpr int kMaxDigits = 17;        // a double never needs more to read back the same
constexpr int kExponentDigits = 3;    // the run-time library pads exponents to three digits
constexpr int kSmallestFixedExp = -1; // 0.1 is still written "0.1", 0.01 is "1.e-002"

// The value's significant digits (rounded to `digits`, trailing zeros dropped, at least one)
// and its decimal exponent after rounding.
struct Decimal {
    std::string digits;
    int exponent = 0;
};

Decimal decompose(double magnitude, int digits) {
    char text[64];
    std::snprintf(text, sizeof text, "%.*e", digits - 1, magnitude);
    Decimal d;
    for (const char *p = text; *p && *p != 'e'; ++p)
        if (*p >= '0' && *p <= '9')
            d.digits += *p;
    if (const char *e = std::strchr(text, 'e'))
        d.exponent = std::atoi(e + 1);
    while (d.digits.size() > 1 && d.digits.back() == '0')
        d.digits.pop_back();
    return d;
}

std::string exponent_form(const Decimal &d) {
    std::string out = d.digits.substr(0, 1) + "." + d.digits.substr(1) + "e";
    out += d.exponent < 0 ? '-' : '+';
    std::string exp = std::to_string(std::abs(d.exponent));
    out += std::string(size_t(std::max(0, kExponentDigits - int(exp.size()))), '0') + exp;
    return out;
}

std::string fixed_form(const Decimal &d) {
    if (d.exponent < 0)
        return "0." + std::string(size_t(-d.exponent - 1), '0') + d.digits;
    size_t whole = size_t(d.exponent) + 1;
    std::string digits = d.digits;
    if (digits.size() < whole)
        digits.append(whole - digits.size(), '0');
    return digits.substr(0, whole) + "." + digits.substr(whole);
}

} // namespace

std::string gcvt_text(double value, int digits) {
    digits = std::clamp(digits, 1, kMaxDigits);
    std::string sign = std::signbit(value) ? "-" : "";
    if (std::isnan(value))
        return sign + "1.#QNAN";
    if (std::isinf(value))
        return sign + "1.#INF";
    Decimal d = decompose(std::fabs(value), digits);
    if (value == 0)
        d.exponent = 0;
    bool exponent = d.exponent < kSmallestFixedExp || d.exponent > digits - 1;
    return sign + (exponent ? exponent_form(d) : fixed_form(d));
}

} // namespace pdflane
