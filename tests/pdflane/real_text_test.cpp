// Reals written as the platform's _gcvt writes them.
#include <gtest/gtest.h>

#include "pdflane/real_text.h"

namespace {

struct RealCase {
    double value;
    int digits;
    const char *text;
};

// The 12-digit rows are the run-time library's own documented examples of _gcvt.
const RealCase kRealCases[] = {
    {400.0, 15, "400."},
    {3e9, 15, "3000000000."},
    {-314150.0, 15, "-314150."},
    {1200.5, 15, "1200.5"},
    {0.0, 15, "0."},
    {0.5, 15, "0.5"},
    {0.123, 15, "0.123"},
    {0.01, 15, "1.e-002"},
    {1.0 / 3.0, 15, "0.333333333333333"},
    {123456789012345.0, 15, "123456789012345."},
    {1e15, 15, "1.e+015"},
    {1234567890123456.0, 15, "1.23456789012346e+015"},
    {999999999999999.9, 15, "1.e+015"}, // the rounding carries into a new digit
    {9.9999999999999999, 15, "10."},
    {4294967295.0, 15, "4294967295."},
    {1e300, 15, "1.e+300"},
    {-1234567890.123, 12, "-1234567890.12"},
    {-12345678901.23, 12, "-12345678901.2"},
    {-123456789012.3, 12, "-123456789012."},
    {-1234567890123.0, 12, "-1.23456789012e+012"},
    {-12.3456789012, 12, "-12.3456789012"},
    {-0.123456789012, 12, "-0.123456789012"},
    {-0.0123456789012, 12, "-1.23456789012e-002"},
};

TEST(RealText, WritesWhatThePlatformsGcvtWrites) {
    for (const RealCase &c : kRealCases)
        EXPECT_EQ(pdflane::gcvt_text(c.value, c.digits), c.text)
            << "value " << c.value << ", " << c.digits << " digits";
}

} // namespace
