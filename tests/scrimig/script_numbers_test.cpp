// Reading integers and decimals from arguments and writing decimals back.
#include <gtest/gtest.h>

#include <clocale>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <string>

#include "scrimig/script_numbers.h"

namespace scrimig {
namespace {

TEST(ScriptNumbers, ReadsIntegersWithSignAndSaturation) {
    // Reading stops at the first character that is not a digit, so "12abc" gives 12, and text
    // without a leading number gives 0. Spaces may precede the sign but not follow it: "- 5" is 0.
    // Values outside 32 bits stop at the nearest limit instead of wrapping.
    struct Case {
        const char *text;
        int32_t value;
    } cases[] = {
        {"455", 455},
        {"-10", -10},
        {"+7", 7},
        {"12abc", 12},
        {"  3", 3},
        {"abc", 0},
        {"", 0},
        {"- 5", 0},
        {"2147483647", 2147483647},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-2147483648", std::numeric_limits<int32_t>::min()},
        {"-99999999999", std::numeric_limits<int32_t>::min()},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadInteger(c.text), c.value) << c.text;
}

TEST(ScriptNumbers, WritesIntegersAsToStringDoes) {
    // The smallest 64-bit value has no positive counterpart, so an implementation that simply
    // negates before taking digits would overflow on it. It also needs the most room, 20
    // characters with the sign.
    const int64_t values[] = {0,
                              7,
                              -1,
                              359,
                              -280,
                              20000,
                              std::numeric_limits<int64_t>::max(),
                              std::numeric_limits<int64_t>::min()};
    for (int64_t value : values) {
        // The caller provides the storage for the digits and keeps it alive until the comparison
        // is done.
        IntegerDigits digits;
        EXPECT_EQ(IntegerText(digits, value), std::to_string(value));
    }
}

TEST(ScriptNumbers, ReadsDecimals) {
    // The accepted form is narrower than strtod's: "0x10" stops at the x and "inf" is not a
    // number, so both give 0. An exponent without digits is dropped, leaving 1 for "1e", and a
    // comma ends the number. Too small a value becomes 0, too large a one infinity.
    struct Case {
        const char *text;
        double value;
    } cases[] = {
        {"2.5", 2.5},    {"-1.25e1", -12.5}, {".5", 0.5}, {"+3", 3.0},  {"7.", 7.0},
        {"x", 0.0},      {"0x10", 0.0},      {"1e", 1.0}, {"inf", 0.0}, {"  -150, 3", -150.0},
        {"1e-400", 0.0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ReadDecimal(c.text), c.value) << c.text;
    EXPECT_TRUE(std::isinf(ReadDecimal("1e999")));
}

TEST(ScriptNumbers, FormatsFixedWithTiesAwayFromZero) {
    // printf would round the exact binary value and give 0.2 for 0.25 and 0.3 for 0.35, which is
    // stored slightly below its decimal. Here the tie goes away from zero. Width is a minimum
    // filled with spaces on the left, a carry may add a digit (9.96 to 10.0), and a negative value
    // rounded to zero keeps its sign.
    struct Case {
        double value;
        int width, precision;
        const char *text;
    } cases[] = {
        {0.25, 2, 1, "0.3"},
        {-0.25, 2, 1, "-0.3"},
        {2.5 * 0.1, 2, 1, "0.3"},
        {0.35, 2, 1, "0.4"}, // the decimal written, not its binary neighbour below
        {0.24, 2, 1, "0.2"},
        {9.96, 2, 1, "10.0"},
        {-0.04, 2, 1, "-0.0"},
        {15, 2, 1, "15.0"},
        {1.0, 6, 1, "   1.0"},
        {0.5, 1, 4, "0.5000"},
        {1.23456789, 1, 4, "1.2346"},
        {999.99995, 1, 4, "1000.0000"},
        {-7 * 0.01, 1, 4, "-0.0700"},
        {2.5, 0, 0, "3"},
        {1e20, 2, 1, "100000000000000000000.0"},
        {5e-324, 2, 1, "0.0"},
        {INFINITY, 2, 1, "inf"},
        {-INFINITY, 5, 1, " -inf"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(FormatFixed(c.value, c.width, c.precision), c.text) << c.value;
}

TEST(ScriptNumbers, TruncatesNearWholeResultsToTheWholeNumber) {
    // Cases 4.9999 and 4.9999999999 bracket the tolerance: a gap of 0.0001 is still cut to 4, one
    // of 0.0000000001 counts as 5. Otherwise the fraction is dropped toward zero, so -53.13 gives
    // -53.
    struct Case {
        double value;
        int32_t whole;
    } cases[] = {
        {3 / 0.6000000000000001, 5},
        {std::atan(1.0) * 57.29577951307855, 45},
        {4.9999, 4},
        {4.9999999999, 5},
        {-53.13, -53},
        {-0.99999999999, -1},
        {1e12, std::numeric_limits<int32_t>::max()},
        {-1e12, std::numeric_limits<int32_t>::min()},
        {NAN, 0},
    };
    for (const Case &c : cases)
        EXPECT_EQ(TruncateNearWhole(c.value), c.whole) << c.value;
    EXPECT_LT(std::atan(1.0) * 57.29577951307855, 45.0); // why the rounding is needed
}

// Scripts carry a decimal point whatever the user's locale says.
// Switches LC_NUMERIC to a locale with a decimal comma: an installed one, or else one compiled
// with localedef into a temporary folder (machines often carry the locale sources only).
class DecimalCommaLocale {
public:
    // The name is copied into a string because a later setlocale call may overwrite the buffer it
    // returned.
    DecimalCommaLocale() : previous_(std::setlocale(LC_NUMERIC, nullptr)) {
        for (const char *name : {"de_DE.UTF-8", "de_DE.utf8", "fr_FR.UTF-8", "de_DE"})
            if (std::setlocale(LC_NUMERIC, name)) {
                active_ = true;
                return;
            }
        compile();
    }
    ~DecimalCommaLocale() {
        std::setlocale(LC_NUMERIC, previous_.c_str());
        if (!folder_.empty()) {
            ::unsetenv("LOCPATH");
            // Taking the error code keeps remove_all from throwing out of the destructor.
            std::error_code ignored;
            std::filesystem::remove_all(folder_, ignored);
        }
    }
    bool active() const { return active_; }

private:
    void compile() {
        // A writable array, since mkdtemp replaces the X characters in place.
        char pattern[] = "/tmp/tvx-locale-XXXXXX";
        if (!::mkdtemp(pattern))
            return;
        // Recorded before localedef runs, so the destructor removes the folder even when compiling
        // fails.
        folder_ = pattern;
        std::string command = "localedef -i de_DE -f UTF-8 " + folder_ + "/de_DE.UTF-8 2>/dev/null";
        if (std::system(command.c_str()) != 0)
            return;
        ::setenv("LOCPATH", folder_.c_str(), 1);
        // LOCPATH has to be set by now, as the C library looks there for the locale just compiled.
        // If any step fails, active_ stays false and the test is skipped.
        active_ = std::setlocale(LC_NUMERIC, "de_DE.UTF-8") != nullptr;
    }

    std::string previous_;
    std::string folder_;
    bool active_ = false;
};

TEST(ScriptNumbers, IgnoresTheProcessLocale) {
    // Declared outside the block so the results are compared after the previous locale is back.
    // Under a decimal comma, a reader that followed the locale would stop at the point and give 2
    // for "2.5".
    double value = 0;
    std::string text;
    {
        DecimalCommaLocale comma;
        if (!comma.active())
            GTEST_SKIP() << "no locale with a decimal comma is installed or can be compiled";
        ASSERT_EQ(std::string(std::localeconv()->decimal_point), ",");
        value = ReadDecimal("2.5");
        text = FormatFixed(0.25, 2, 1);
    }
    EXPECT_EQ(value, 2.5);
    EXPECT_EQ(text, "0.3");
}

} // namespace
} // namespace scrimig
