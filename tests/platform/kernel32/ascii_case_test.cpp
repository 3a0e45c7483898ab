// ASCII case folding: only A-Z and a-z change case; the neighbours of the letters and the
// Latin-1 letters stay as they are.
#include "tvxplat/ascii_case.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace {

namespace ascii = tvx::ascii;

struct Fold {
    char in, lower, upper;
};

// '@' and '[' border A-Z, '`' and '{' border a-z. The pairs C0/E0 and DE/FE lie 0x20 apart, as
// ASCII cases do, so a fold that just flips that bit would be caught.
const Fold kFolds[] = {
    {'A', 'a', 'A'},          {'M', 'm', 'M'},          {'Z', 'z', 'Z'},
    {'a', 'a', 'A'},          {'z', 'z', 'Z'},          {'@', '@', '@'},
    {'[', '[', '['},          {'`', '`', '`'},          {'{', '{', '{'},
    {'0', '0', '0'},          {'\xC0', '\xC0', '\xC0'}, {'\xE0', '\xE0', '\xE0'},
    {'\xDE', '\xDE', '\xDE'}, {'\xFE', '\xFE', '\xFE'},
};

TEST(AsciiCase, FoldsOnlyTheAsciiLetters) {
    for (const auto &f : kFolds) {
        EXPECT_EQ(ascii::to_lower(f.in), f.lower) << int(static_cast<unsigned char>(f.in));
        EXPECT_EQ(ascii::to_upper(f.in), f.upper) << int(static_cast<unsigned char>(f.in));
        // The step through unsigned char keeps '\xC0' at 0x00C0; where char is signed, a direct
        // conversion would give 0xFFC0.
        EXPECT_EQ(ascii::to_lower(char16_t(static_cast<unsigned char>(f.in))),
                  char16_t(static_cast<unsigned char>(f.lower)))
            << int(static_cast<unsigned char>(f.in));
    }
}

TEST(AsciiCase, LeavesUnitsBeyondAsciiAsTheyAre) {
    // Cut down to one byte, U+0141 would become 0x41, which is 'A', so this unit catches a fold
    // that narrows its input.
    for (char16_t c : {u'\u00C0', u'\u00E0', u'\u0130', u'\uFF21', u'\u0141'})
        EXPECT_EQ(ascii::to_lower(c), c) << int(c);
}

TEST(AsciiCase, FoldsWholeStrings) {
    // The bytes C9 and E9 must come back unchanged between letters that do fold.
    EXPECT_EQ(ascii::folded(std::string("HKLM\\Software\\TAVIX \xC9t\xE9")),
              "hklm\\software\\tavix \xC9t\xE9");
    EXPECT_EQ(ascii::folded(std::u16string(u"Arial \u00C0 [Bold]")), u"arial \u00C0 [bold]");
    EXPECT_EQ(ascii::folded(std::string()), "");
}

// The bytes of a string as UTF-16 units of the same values.
std::u16string widened(std::string_view bytes) {
    std::u16string units;
    for (char b : bytes)
        units += char16_t(static_cast<unsigned char>(b));
    return units;
}

struct Comparison {
    const char *a, *b;
    bool equal;
};

// A prefix is tried on either side, so a comparison that stops at the shorter string fails. '@'
// with '`' and '[' with '{' differ by exactly 0x20 and must still be unequal.
const Comparison kComparisons[] = {
    {"", "", true},
    {"Arial", "ARIAL", true},
    {"arial", "Arial", true},
    {"Arial", "Arials", false},
    {"Arials", "Arial", false},
    {"", "a", false},
    {"a", "", false},
    {"@", "`", false},
    {"[", "{", false},
    {"\xC0", "\xE0", false},
    {"x\xC0", "X\xC0", true},
};

TEST(AsciiCase, ComparesIgnoringCaseAcrossLengths) {
    for (const auto &c : kComparisons) {
        EXPECT_EQ(ascii::iequals(c.a, c.b), c.equal) << '"' << c.a << "\" \"" << c.b << '"';
        // The same pair again in UTF-16: both overloads must agree, also on bytes above 0x7F.
        EXPECT_EQ(ascii::iequals(widened(c.a), widened(c.b)), c.equal)
            << '"' << c.a << "\" \"" << c.b << "\" (UTF-16)";
    }
}

} // namespace
