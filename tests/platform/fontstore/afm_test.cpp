// The .afm reader's numbers: a value that is not finite or out of its field's range counts as
// missing, and ordinary values are kept.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "afm.h"

namespace {

using tvx::fonts::afm::Metrics;

// Feeds the AFM reader one number at a time and compares the field it lands in with a table of
// expected values. Each row is wrapped in a minimal file, read, and its field fetched through
// field_of, which brings the different fields to one optional type so that a single comparison
// serves the whole table. The rows pin the edges: 1000000 is kept as an ascender while 1000001 is
// missing, and -12.75 becomes -12, cut towards zero.
enum class Field { Ascender, Descender, ItalicAngle, Kern };

// The value is compared exactly, so an expected number must be what the reader stores after any
// rounding: -12 for the text -12.75, but -12.5 for an italic angle.
struct NumberCase {
    const char *line;
    Field field;
    std::optional<double> expected; // nothing: the field is missing
};

// ItalicAngle has no "missing": it reads as 0 then, as a file without the line does.
const NumberCase kNumbers[] = {
    {"Ascender 718", Field::Ascender, 718},
    {"Ascender -12.75", Field::Ascender, -12},
    {"Ascender 1000000", Field::Ascender, 1000000},
    {"Ascender nan", Field::Ascender, std::nullopt},
    {"Ascender -nan", Field::Ascender, std::nullopt},
    {"Ascender inf", Field::Ascender, std::nullopt},
    {"Ascender -inf", Field::Ascender, std::nullopt},
    {"Ascender infinity", Field::Ascender, std::nullopt},
    {"Ascender 1e300", Field::Ascender, std::nullopt},
    {"Ascender 1e400", Field::Ascender, std::nullopt},
    {"Ascender 2147483648", Field::Ascender, std::nullopt},
    {"Ascender 99999999999999999999", Field::Ascender, std::nullopt},
    {"Ascender 1000001", Field::Ascender, std::nullopt},
    {"Descender -207", Field::Descender, -207},
    {"Descender nan", Field::Descender, std::nullopt},
    {"Descender -1e300", Field::Descender, std::nullopt},
    {"Descender -2147483649", Field::Descender, std::nullopt},
    {"ItalicAngle -12.5", Field::ItalicAngle, -12.5},
    {"ItalicAngle 0", Field::ItalicAngle, 0},
    {"ItalicAngle nan", Field::ItalicAngle, 0},
    {"ItalicAngle inf", Field::ItalicAngle, 0},
    {"ItalicAngle -inf", Field::ItalicAngle, 0},
    {"ItalicAngle 1e300", Field::ItalicAngle, 0},
    {"ItalicAngle -400", Field::ItalicAngle, 0},
    {"KPX A V -80", Field::Kern, -80},
    {"KPX A V nan", Field::Kern, std::nullopt},
    {"KPX A V inf", Field::Kern, std::nullopt},
    {"KPX A V 1e300", Field::Kern, std::nullopt},
    {"KPX A V 4294967296", Field::Kern, std::nullopt},
};

std::optional<double> field_of(const Metrics &m, Field field) {
    switch (field) {
    case Field::Ascender:
        return m.ascender;
    case Field::Descender:
        return m.descender;
    case Field::ItalicAngle:
        return m.italic_angle;
    case Field::Kern:
        // A kerning value that counts as missing must leave no pair at all, not a pair of value 0.
        // The check also has to come first, since front() on an empty vector is undefined.
        if (m.kern_pairs.empty())
            return std::nullopt;
        return m.kern_pairs.front().value;
    }
    return std::nullopt;
}

TEST(AfmNumbers, ANumberThatIsNotFiniteOrOutOfRangeCountsAsMissing) {
    for (const auto &c : kNumbers) {
        SCOPED_TRACE(c.line);
        std::string text = std::string("StartFontMetrics 4.1\nFontName Tvx-Test\n") + c.line +
                           "\nEndFontMetrics\n";
        auto metrics = tvx::fonts::afm::read(text);
        // A bad number must not make the reader refuse the file. The assertion also guards the
        // dereferences below, and its failure ends the loop, leaving later rows unchecked.
        ASSERT_TRUE(metrics);
        EXPECT_EQ(metrics->font_name, "Tvx-Test");
        EXPECT_EQ(field_of(*metrics, c.field), c.expected);
    }
}

} // namespace
