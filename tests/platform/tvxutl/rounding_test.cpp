// The shared rounding rule, one value or two at a time, against the library's own rounding half
// away from zero, clamped to the 32-bit range, at the halves, next to them, at the range's ends
// and beyond.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <vector>

#include "tvxplat/rounding.h"

namespace {

int32_t reference(double v) {
    if (std::isnan(v))
        return 0;
    double r = std::round(v);
    if (r >= 2147483647.0)
        return INT32_MAX;
    if (r <= -2147483648.0)
        return INT32_MIN;
    return int32_t(r);
}

TEST(RoundToLong, AgreesWithRoundingHalfAwayFromZeroEverywhere) {
    const double inf = std::numeric_limits<double>::infinity();
    std::vector<double> values = {0.0,
                                  -0.0,
                                  std::nan(""),
                                  inf,
                                  -inf,
                                  std::numeric_limits<double>::max(),
                                  std::numeric_limits<double>::denorm_min(),
                                  4503599627370496.5, // 2^52 + 0.5 is not representable: 2^52
                                  9.3e18,
                                  -9.3e18,
                                  2147483646.5,
                                  2147483647.0,
                                  -2147483647.5,
                                  -2147483648.0,
                                  -2147483648.5};
    for (double base : {0.0, 1.0, 2.0, 7.0, 1e6, 1073741823.0, 2147483646.0, 2147483647.0}) {
        for (double half : {0.5, 1.5}) {
            double v = base + half;
            values.insert(values.end(), {v, std::nextafter(v, 0.0), std::nextafter(v, inf)});
            values.insert(values.end(), {-v, -std::nextafter(v, 0.0), -std::nextafter(v, inf)});
        }
        values.insert(values.end(), {base, -base, std::nextafter(base, inf)});
    }
    values.push_back(0.49999999999999994); // adding 0.5 to it would round up
    values.push_back(-0.49999999999999994);
    for (double v : values)
        EXPECT_EQ(tvx::round_to_long(v), reference(v)) << std::hexfloat << v;
    // Two at a time, each value beside every other kind of value.
    for (size_t i = 0; i < values.size(); ++i) {
        double v = values[i], w = values[(i * 7 + 3) % values.size()];
        tvx::RoundedPair pair = tvx::round_pair_to_long(v, w);
        EXPECT_EQ(pair.first, reference(v)) << std::hexfloat << v << " beside " << w;
        EXPECT_EQ(pair.second, reference(w)) << std::hexfloat << w << " beside " << v;
        auto within = [](double x) { return x >= -2147483648.0 && x <= 2147483647.0; };
        if (within(v) && within(w)) {
            tvx::RoundedPair direct = tvx::round_pair_in_range(v, w);
            EXPECT_EQ(direct.first, reference(v)) << std::hexfloat << v << " in range";
            EXPECT_EQ(direct.second, reference(w)) << std::hexfloat << w << " in range";
        }
    }
}

} // namespace
