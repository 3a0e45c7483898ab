// Engine font names: style suffixes, the weight code and back, normalisation and the hash.
#include <gtest/gtest.h>

#include <string>

#include "fontbay/panose/panose_number.h"

namespace {

struct SuffixCase {
    int weightClass;
    bool italic;
    const char *suffix;
};

// Classes 2 to 11 have a suffix of their own, with 10 and 11 sharing "-Black". Anything outside
// that range, such as 0, 12 or 31, is treated as regular. Regular italic is plain "-Italic", not
// "-NormalItalic".
TEST(PanoseNames, SuffixOfEachWeightClass) {
    const SuffixCase cases[] = {
        {2, false, "-Thin"},       {2, true, "-ThinItalic"},
        {3, false, "-ExtraLight"}, {3, true, "-ExtraLightItalic"},
        {4, false, "-Light"},      {4, true, "-LightItalic"},
        {5, false, "-Normal"},     {5, true, "-Italic"},
        {6, false, "-Medium"},     {6, true, "-MediumItalic"},
        {7, false, "-SemiBold"},   {7, true, "-SemiBoldItalic"},
        {8, false, "-Bold"},       {8, true, "-BoldItalic"},
        {9, false, "-ExtraBold"},  {9, true, "-ExtraBoldItalic"},
        {10, false, "-Black"},     {10, true, "-BlackItalic"},
        {11, false, "-Black"},     {11, true, "-BlackItalic"},
        {0, false, "-Normal"},     {1, true, "-Italic"},
        {12, false, "-Normal"},    {31, true, "-Italic"},
    };
    for (const auto &c : cases) {
        // The buffer starts with other text so that a call that writes nothing cannot pass.
        char buffer[32] = "garbage";
        PanoseStyleSuffix(c.weightClass, c.italic, buffer, sizeof buffer);
        EXPECT_STREQ(buffer, c.suffix) << c.weightClass << (c.italic ? " italic" : "");
    }
}

// Four bytes hold three characters and the terminator, so "-BoldItalic" ends up as "-Bo". With
// size 0 not even a terminator may be written.
TEST(PanoseNames, SuffixIsTruncatedToTheBuffer) {
    char buffer[4] = "xyz";
    PanoseStyleSuffix(8, true, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "-Bo");
    char untouched = 'q';
    PanoseStyleSuffix(8, true, &untouched, 0);
    EXPECT_EQ(untouched, 'q');
}

struct StyleCase {
    FMStyleWord style;
    int weightClass;
    bool italic;
};

// For a single bit n from 0 to 17 the class is 2 + n / 2, and odd bits are italic. 0x2000 is bit
// 13, so it gives class 8, italic. When several bits are set the class falls back to 5, but the
// slant is still kept.
TEST(PanoseNames, WeightCodeOfAStyleWord) {
    const StyleCase cases[] = {
        {0x1, 2, false},
        {0x2, 2, true},
        {0x4, 3, false},
        {0x8, 3, true},
        {0x10, 4, false},
        {0x20, 4, true},
        {0x40, 5, false},
        {0x80, 5, true},
        {0x100, 6, false},
        {0x200, 6, true},
        {0x400, 7, false},
        {0x800, 7, true},
        {0x1000, 8, false},
        {0x2000, 8, true},
        {0x4000, 9, false},
        {0x8000, 9, true},
        {0x10000, 10, false},
        {0x20000, 10, true},
        {0, 5, false},                                // no style bit: regular
        {0x40 | 0x1000, 5, false},                    // not one-hot: regular
        {0x80 | 0x1000, 5, true},                     // not one-hot, but an italic bit is set
        {0x1000 | (5u << 18) | (3u << 24), 8, false}, // underline and strike-out bits ignored
    };
    for (const auto &c : cases) {
        PanoseWeight w = PanoseWeightFromStyle(c.style);
        EXPECT_EQ(PanoseWeightClass(w), c.weightClass) << std::hex << c.style;
        EXPECT_EQ(PanoseWeightIsItalic(w), c.italic) << std::hex << c.style;
        // Class and slant fit in the low six bits of the code, so a code made from a style word
        // alone has nothing above them.
        EXPECT_EQ(w >> 6, 0) << "source-kind bits stay clear";
    }
}

// Classes without a style bit of their own become regular and keep their slant. Class 11 is one of
// them: it gives 0x40 here although its name suffix is "-Black".
TEST(PanoseNames, StyleWordOfAWeightCode) {
    const StyleCase cases[] = {
        {0x1, 2, false},    {0x2, 2, true},    {0x4, 3, false},    {0x20, 4, true},
        {0x40, 5, false},   {0x80, 5, true},   {0x100, 6, false},  {0x800, 7, true},
        {0x1000, 8, false}, {0x2000, 8, true}, {0x4000, 9, false}, {0x20000, 10, true},
        {0x40, 11, false},  {0x80, 11, true},  {0x40, 0, false},   {0x80, 1, true},
    };
    // These bits lie above the 18 style bits and must come through unchanged. The old word also
    // has all 18 style bits set, so the result is right only if every one of them is cleared
    // before the new bit goes in.
    const FMStyleWord upper = (2u << 18) | (1u << 27);
    for (const auto &c : cases) {
        // The third argument, 3, must leave no trace in the style word.
        FMStyleWord s =
            StyleFromPanoseWeight(PanoseMakeWeight(c.weightClass, c.italic, 3), 0x3FFFF | upper);
        EXPECT_EQ(s, c.style | upper) << c.weightClass << (c.italic ? " italic" : "");
    }
}

TEST(PanoseNames, StyleAndWeightCodeRoundTrip) {
    // Starting from an old word of 0, each of the 18 bits must come back alone, so no two style
    // bits may share a weight code.
    for (int bit = 0; bit < 18; ++bit) {
        FMStyleWord style = 1u << bit;
        EXPECT_EQ(StyleFromPanoseWeight(PanoseWeightFromStyle(style), 0), style) << bit;
    }
}

TEST(PanoseNames, BuildsFontNamesFromFamilyAndStyle) {
    char buffer[64];
    PanoseBuildFontName("Arial", 0x2000, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Arial-BoldItalic");
    PanoseBuildFontName("Arial", 0x40, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Arial-Normal");
    PanoseBuildFontName("Times New Roman", 0x20, buffer, sizeof buffer);
    EXPECT_STREQ(buffer, "Times New Roman-LightItalic");
    // Nine bytes hold eight characters and the terminator. The family alone fills them, so nothing
    // of "-Bold" is left.
    char small[9];
    PanoseBuildFontName("Liberation", 0x1000, small, sizeof small);
    EXPECT_STREQ(small, "Liberati");
}

struct ParseCase {
    const char *name;
    bool found;
    int weightClass;
    bool italic;
    const char *family;
    int weight;
};

// The weight is (class - 1) * 100, so class 8 gives 700 and class 10 gives 900. A name without a
// suffix returns false but still fills every output: class 5, upright, weight 400 and the whole
// name as family. A suffix counts only at the very end, so "Arial-Bold Condensed" has none.
TEST(PanoseNames, ParsesTheSuffixAtTheEndOfAName) {
    const ParseCase cases[] = {
        {"Arial-BoldItalic", true, 8, true, "Arial", 700},
        {"Arial-Italic", true, 5, true, "Arial", 400},
        {"Times New Roman-Normal", true, 5, false, "Times New Roman", 400},
        {"Foo-Thin", true, 2, false, "Foo", 100},
        {"Foo-ExtraLight", true, 3, false, "Foo", 200},
        {"Foo-LightItalic", true, 4, true, "Foo", 300},
        {"Foo-Medium", true, 6, false, "Foo", 500},
        {"Foo-SemiBoldItalic", true, 7, true, "Foo", 600},
        {"Foo-ExtraBoldItalic", true, 9, true, "Foo", 800},
        {"Foo-Black", true, 10, false, "Foo", 900},
        {"Foo-BlackItalic", true, 10, true, "Foo", 900},
        {"-Bold", true, 8, false, "", 700},
        {"ArialItalic", false, 5, false, "ArialItalic", 400}, // no hyphen: no suffix
        {"Arial Bold", false, 5, false, "Arial Bold", 400},
        {"Arial-bold", false, 5, false, "Arial-bold", 400}, // suffixes are case-sensitive
        {"Arial-Bold Condensed", false, 5, false, "Arial-Bold Condensed", 400},
        {"", false, 5, false, "", 400},
    };
    for (const auto &c : cases) {
        // Each output starts with a value the case does not expect, the slant with its opposite,
        // so an output left unwritten fails the test.
        int weightClass = -1, weight = -1;
        bool italic = !c.italic;
        char family[64] = "garbage";
        bool found =
            PanoseParseStyleSuffix(c.name, &weightClass, &italic, family, sizeof family, &weight);
        EXPECT_EQ(found, c.found) << c.name;
        EXPECT_EQ(weightClass, c.weightClass) << c.name;
        EXPECT_EQ(italic, c.italic) << c.name;
        EXPECT_STREQ(family, c.family) << c.name;
        EXPECT_EQ(weight, c.weight) << c.name;
    }
}

// Any output may be null when the caller does not need it. Cutting the family short must not
// affect the class, because the suffix is found in the full name and not in the shortened copy.
TEST(PanoseNames, ParsingToleratesMissingOutputsAndShortFamilyBuffers) {
    EXPECT_TRUE(PanoseParseStyleSuffix("Arial-Bold", nullptr, nullptr, nullptr, 0, nullptr));
    char family[4];
    int weightClass = 0;
    PanoseParseStyleSuffix("Liberation Sans-Bold", &weightClass, nullptr, family, sizeof family,
                           nullptr);
    EXPECT_STREQ(family, "Lib");
    EXPECT_EQ(weightClass, 8);
}

struct NormalCase {
    const char *name;
    const char *normalised;
};

// Spaces and hyphens are dropped and ASCII letters raised to upper case. A final "-Normal" also
// goes, provided at least seven characters were copied, so that a name is never emptied by losing
// its suffix: "X-Normal" copies X and NORMAL, seven in all, and becomes "X".
TEST(PanoseNames, NormalisesNames) {
    const NormalCase cases[] = {
        {"Arial Bold", "ARIALBOLD"},
        {"ARIAL BOLD", "ARIALBOLD"},
        {"Arial-Bold", "ARIALBOLD"},
        {"Foo Bar-Normal", "FOOBAR"},
        {"Times New Roman-Normal", "TIMESNEWROMAN"},
        {"X-Normal", "X"},           // seven characters copied: the suffix goes
        {"-Normal", "NORMAL"},       // six copied: it stays
        {"Foo-normal", "FOONORMAL"}, // only the exact suffix is dropped
        {"Foo Normal", "FOONORMAL"}, // only after a hyphen
        {" - ", ""},
        {"", ""},
        {"\xe4rial", "\xe4RIAL"}, // upper case is ASCII only
        {"Z003-MediumItalic", "Z003MEDIUMITALIC"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PanoseNormaliseName(c.name), c.normalised) << c.name;
}

TEST(PanoseNames, ComparesNormalisedFormsInUnsignedByteOrder) {
    EXPECT_EQ(PanoseCompareNormalised("Arial Bold", "arial-bold"), 0);
    // A name that is the beginning of another sorts before it.
    EXPECT_LT(PanoseCompareNormalised("Arial", "Arial Bold"), 0);
    EXPECT_GT(PanoseCompareNormalised("Arial Bold", "Arial"), 0);
    // Read as a signed char, 0xE4 would be -28 and sort before "Z", so the bytes must be compared
    // as unsigned.
    EXPECT_LT(PanoseCompareNormalised("Zapf", "\xe4"), 0); // 0xE4 sorts after ASCII
    EXPECT_EQ(PanoseCompareNormalised("Times-Normal", "TIMES"), 0);
}

// Each character c turns the hash h into h * 32 + h / 8 + c, cut to 16 bits, with both terms taken
// from the old h. The database file picks its buckets by this value, so a change here would make
// names in existing files impossible to find.
TEST(PanoseNames, HashesTheNormalisedNameIn16Bits) {
    EXPECT_EQ(PanoseNameHash(""), 0);
    EXPECT_EQ(PanoseNameHash("A"), 65);
    EXPECT_EQ(PanoseNameHash("ab"), 65 * 32 + 65 / 8 + 66); // 2154, as "AB"
    EXPECT_EQ(PanoseNameHash("A B"), PanoseNameHash("AB"));
    EXPECT_EQ(PanoseNameHash("\xff"), 0xFFFF); // a signed byte: 0 - 1 wraps
    // 2154 * 32 = 68928 wraps to 3392; + 269 + 67 = 3728.
    EXPECT_EQ(PanoseNameHash("ABC"), 3728);
}

} // namespace
