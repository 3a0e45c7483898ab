// Reading and writing numbers of script arguments.
#include "scrimig/script_numbers.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <locale.h>

#include "scrimig/command_changes.h"

namespace scrimig {
namespace {

constexpr int64_t kIntMax = std::numeric_limits<int32_t>::max();
constexpr int64_t kIntMin = std::numeric_limits<int32_t>::min();

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}

locale_t CLocale() {
    static const locale_t c = newlocale(LC_ALL_MASK, "C", locale_t{});
    return c;
}

// Length of the decimal number at the start of `text`: digits, an optional fraction and an
// optional exponent; 0 when there are no digits.
size_t DecimalLength(std::string_view text) {
    size_t i = 0;
    size_t digits = 0;
    while (i < text.size() && IsDigit(text[i]))
        ++i, ++digits;
    if (i < text.size() && text[i] == '.') {
        ++i;
        while (i < text.size() && IsDigit(text[i]))
            ++i, ++digits;
    }
    if (digits == 0)
        return 0;
    if (i < text.size() && (text[i] == 'e' || text[i] == 'E')) {
        size_t j = i + 1;
        if (j < text.size() && (text[j] == '+' || text[j] == '-'))
            ++j;
        if (j < text.size() && IsDigit(text[j])) {
            while (j < text.size() && IsDigit(text[j]))
                ++j;
            i = j;
        }
    }
    return i;
}

// Adds one unit in the last place of a string of decimal digits; returns the carry out.
bool IncrementDigits(std::string &digits) {
    for (size_t i = digits.size(); i-- > 0;) {
        if (digits[i] != '9') {
            ++digits[i];
            return false;
        }
        digits[i] = '0';
    }
    return true;
}

std::string PadLeft(std::string text, int width) {
    if (width > 0 && text.size() < static_cast<size_t>(width))
        text.insert(0, static_cast<size_t>(width) - text.size(), ' ');
    return text;
}

} // namespace

int32_t ReadInteger(std::string_view text) {
    size_t i = FirstNonBlank(text);
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        negative = text[i++] == '-';
    int64_t value = 0;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        value = value * 10 + (text[i] - '0');
        if (value > kIntMax + 1) // keep one past the maximum so that the minimum still fits
            value = kIntMax + 1;
    }
    value = negative ? -value : value;
    return static_cast<int32_t>(value < kIntMin ? kIntMin : value > kIntMax ? kIntMax : value);
}

double ReadDecimal(std::string_view text) {
    size_t i = FirstNonBlank(text);
    size_t numberStart = i;
    if (i < text.size() && (text[i] == '+' || text[i] == '-'))
        ++i;
    size_t length = DecimalLength(text.substr(i));
    if (length == 0)
        return 0.0;
    // strtod_l in the C locale gives the correctly rounded value and saturates out-of-range
    // ones; the number was delimited above, so it never sees hexadecimal or "inf".
    std::string number(text.substr(numberStart, i - numberStart + length));
    return strtod_l(number.c_str(), nullptr, CLocale());
}

std::string FormatFixed(double value, int width, int precision) {
    if (std::isnan(value))
        return PadLeft(std::signbit(value) ? "-nan" : "nan", width);
    if (std::isinf(value))
        return PadLeft(value < 0 ? "-inf" : "inf", width);

    char buffer[400]; // the longest shortest form of a double in fixed notation is 327 bytes
    const double magnitude = std::fabs(value);
    auto [end, error] =
        std::to_chars(buffer, buffer + sizeof buffer, magnitude, std::chars_format::fixed);
    std::string_view shortest(buffer, error == std::errc{} ? static_cast<size_t>(end - buffer) : 0);
    size_t point = shortest.find('.');
    std::string whole(shortest.substr(0, point));
    std::string fraction(point == std::string_view::npos ? std::string_view{}
                                                         : shortest.substr(point + 1));
    if (whole.empty())
        whole.push_back('0');

    const auto places = static_cast<size_t>(precision < 0 ? 0 : precision);
    bool roundUp = fraction.size() > places && fraction[places] >= '5';
    fraction.resize(places, '0');
    if (roundUp && IncrementDigits(fraction) && IncrementDigits(whole))
        whole.insert(0, 1, '1');

    std::string text = std::signbit(value) ? "-" : "";
    text += whole;
    if (places > 0) {
        text += '.';
        text += fraction;
    }
    return PadLeft(std::move(text), width);
}

int32_t TruncateNearWhole(double value) {
    if (std::isnan(value))
        return 0;
    double rounded = std::trunc(std::round(value * 1e9) / 1e9);
    if (rounded >= static_cast<double>(kIntMax))
        return static_cast<int32_t>(kIntMax);
    if (rounded <= static_cast<double>(kIntMin))
        return static_cast<int32_t>(kIntMin);
    return static_cast<int32_t>(rounded);
}

std::string_view IntegerText(IntegerDigits &digits, int64_t value) {
    const char *end = std::to_chars(digits.data(), digits.data() + digits.size(), value).ptr;
    return {digits.data(), static_cast<size_t>(end - digits.data())};
}

} // namespace scrimig
