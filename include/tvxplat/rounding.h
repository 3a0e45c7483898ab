// Rounding half away from zero into the 32-bit range: the one rule for every integer result of
// the platform's geometry (the utility library's matrices, GDI's coordinates and metrics).
#pragma once

#include <cmath>
#include <cstdint>

namespace tvx {

inline int32_t round_to_long(double v) {
    if (std::isnan(v))
        return 0;
    double r = std::round(v);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return int32_t(r);
}

} // namespace tvx
