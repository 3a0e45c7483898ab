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

// Two values by the same rule at once and without a branch, for loops over points.
struct RoundedPair {
    int32_t first, second;
};
namespace rounding_lanes {
using Doubles = double __attribute__((vector_size(16)));
using Int32s = int32_t __attribute__((vector_size(8)));

// Values within [-2^31, 2^31 - 1]: the truncated value and the fraction left over are exact.
inline RoundedPair round_held(Doubles v) {
    const Doubles zero = {0.0, 0.0}, one = {1.0, 1.0}, half = {0.5, 0.5};
    Doubles whole = __builtin_convertvector(__builtin_convertvector(v, Int32s), Doubles);
    Doubles fraction = v - whole;
    whole += (fraction >= half ? one : zero) - (fraction <= -half ? one : zero);
    Int32s rounded = __builtin_convertvector(whole, Int32s);
    return {rounded[0], rounded[1]};
}
} // namespace rounding_lanes

// NaN becomes 0 and the values are first held within [-2^31, 2^31 - 1], which gives the range's
// ends exactly as above.
inline RoundedPair round_pair_to_long(double first, double second) {
    using rounding_lanes::Doubles;
    const Doubles zero = {0.0, 0.0};
    const Doubles low = {-2147483648.0, -2147483648.0}, high = {2147483647.0, 2147483647.0};
    Doubles v = {first, second};
    v = v == v ? v : zero;
    v = v > high ? high : v;
    v = v < low ? low : v;
    return rounding_lanes::round_held(v);
}
// The same for values the caller knows to be within [-2^31, 2^31 - 1] (finite, no NaN), which
// need no holding.
inline RoundedPair round_pair_in_range(double first, double second) {
    return rounding_lanes::round_held(rounding_lanes::Doubles{first, second});
}

} // namespace tvx
