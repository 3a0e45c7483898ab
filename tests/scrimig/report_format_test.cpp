// The report messages as the converter formats them, against printf's own formatting of the
// program's string table texts: every message, with arguments that printf reads as C strings.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>

#include "scrimig/converter.h"
#include "win32/windows.h"

namespace scrimig {
namespace {

// An id without an entry and an entry with empty text both come back as an empty string. The tests
// therefore assert a non-empty text before comparing, since two empty results would otherwise
// agree without having checked anything.
std::string TableText(int id) {
    char text[512] = {};
    if (LoadStringA(GetModuleHandleA(nullptr), UINT(id), text, sizeof text) <= 0)
        return {};
    return text;
}

// The arguments travel through C varargs, so callers hand over plain ints or c_str() pointers,
// never a std::string. A call may carry more arguments than the format converts; printf ignores
// the surplus, which lets one set of three texts serve messages that use fewer.
template <class... Args> std::string Printed(int id, Args... args) {
    const std::string format = TableText(id);
    // Leaves room for the 700-character argument below plus the message around it; snprintf would
    // cut anything beyond 2047 characters and the comparison would then fail.
    char out[2048] = {};
    std::snprintf(out, sizeof out, format.c_str(), args...);
    return out;
}

constexpr int kTextMessages[] = {
    msg::FileHeading,        msg::RangeError,       msg::BadExtension,
    msg::InputNotOpened,     msg::TempNotCreated,   msg::TempNotRenamed,
    msg::ReadError,          msg::LineTooLong,      msg::ArgumentOutOfBounds,
    msg::OriginalNotRenamed, msg::WriteError,       msg::PreviouslyConverted,
    msg::Replaced,           msg::CreatedCall,      msg::CreatedCalls,
    msg::FixedObjectFill,    msg::NeedsSevenColors, msg::FixedDefault,
    msg::RemovedObsolete,
};

TEST(ReportFormat, TextMessagesReadTheirArgumentsAsPrintfDoes) {
    using namespace std::string_literals;
    // The s suffix keeps the embedded NULs in the std::string, so FormatMessage receives the full
    // length while printf sees c_str(). For "Orvane\0.Automation.9" both have to write just
    // "Orvane".
    const struct {
        const char *name;
        std::string first, second, third;
    } arguments[] = {
        {"Plain", ".StoreColor", ".SetOutlineColor", "x"},
        {"Empty", "", "", ""},
        {"PercentSignsStayText", "100%s", "%d%%", "%"},
        {"NulEndsTheText", "Orvane\0.Automation.9"s, "a\0b"s, "\0"s},
        {"Long", std::string(700, 'x'), "\\\\C:\\a b", "\t\r\n"},
    };
    for (int id : kTextMessages)
        for (const auto &a : arguments) {
            SCOPED_TRACE("message " + std::to_string(id) + ", " + a.name);
            ASSERT_FALSE(TableText(id).empty());
            EXPECT_EQ(FormatMessage(id, a.first, a.second, a.third),
                      Printed(id, a.first.c_str(), a.second.c_str(), a.third.c_str()));
        }
}

TEST(ReportFormat, NumberedMessagesWriteTheirNumbersAsPrintfDoes) {
    const int heads[] = {msg::ErrorHead, msg::WarningHead, msg::InfoHead, msg::Summary};
    // The smallest int is written as -2147483647 - 1 because 2147483648 does not fit an int before
    // the minus sign is applied.
    const int numbers[][2] = {{0, 0}, {7, 12}, {-1, -2147483647 - 1}, {2147483647, 100000}};
    for (int id : heads)
        for (const auto &n : numbers) {
            SCOPED_TRACE("message " + std::to_string(id) + ", " + std::to_string(n[0]));
            ASSERT_FALSE(TableText(id).empty());
            EXPECT_EQ(FormatMessage(id, n[0], n[1]), Printed(id, n[0], n[1]));
        }
}

TEST(ReportFormat, FormatOutsideTheMessagesConversionsIsLeftToPrintf) {
    const std::string_view texts[] = {"a", "b", "c"};
    const int numbers[] = {7, 8};
    const struct {
        const char *format;
        bool withTexts;
        bool simple;
        const char *expected; // when simple
    } cases[] = {
        {"plain", true, true, "plain"},
        {"", true, true, ""},
        {"100%% of %s", true, true, "100% of a"},
        {"%s%s%s", true, true, "abc"},
        {"[%d] and %d", false, true, "[7] and 8"},
        {"%s %s %s %s", true, false, nullptr}, // more conversions than texts
        {"%d", true, false, nullptr},          // a number from texts
        {"%s", false, false, nullptr},         // a text from numbers
        {"%5d", false, false, nullptr},        // a width
        {"%x", false, false, nullptr},         // another conversion
        {"ends with %", true, false, nullptr}, // a lone percent sign
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.format);
        // The prefix shows two things: a successful AppendTo adds behind existing text, and a
        // refused one leaves the string untouched, even for "%s %s %s %s", where three conversions
        // could have been written before the fourth ran out of texts.
        std::string out = "kept ";
        const MessageFormat format{c.format};
        const bool simple =
            c.withTexts ? format.AppendTo(out, texts, {}) : format.AppendTo(out, {}, numbers);
        EXPECT_EQ(simple, c.simple);
        EXPECT_EQ(out, simple ? std::string("kept ") + c.expected : "kept ");
    }
}

TEST(ReportFormat, MessageWithoutTextIsEmpty) {
    EXPECT_EQ(FormatMessage(msg::None, "a"), "");
    EXPECT_EQ(FormatMessage(9999, "a"), "");
    EXPECT_EQ(FormatMessage(9999, 5), "");
}

} // namespace
} // namespace scrimig
