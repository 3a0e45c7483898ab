// Rounding half away from zero into the 32-bit range: the one rule for every integer result of
// the platform's geometry (the utility library's matrices, GDI's coordinates and metrics).
#pragma once

#include <cmath>
#include <cstdint>

namespace tvx {

// Without a library call: within the range the truncated value is exact and so is the fraction
// left over, which says which way to go.
inline int32_t round_to_long(double v) {
    if (std::isnan(v))
        return 0;
    if (v >= 2147483646.5)
        return INT32_MAX;
    if (v <= -2147483647.5)
        return INT32_MIN;
    int64_t whole = int64_t(v);
    double fraction = v - double(whole);
    // Without branches: which way a half goes is as good as random to a predictor.
    whole += int64_t(fraction >= 0.5) - int64_t(fraction <= -0.5);
    return int32_t(whole);
}

} // namespace tvx
