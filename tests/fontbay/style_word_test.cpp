// Style words: the older four-flag form both ways, LOGFONT weights, the nearest style bit and the
// family style for a weight.
#include <gtest/gtest.h>

#include "fontbay/style_word.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/testing.h"

using namespace fontbay;

namespace {

// Tables of style words drive the conversions, and a table's row is one call with its expected
// result. In these words the low 18 bits are nine weight classes, each an upright bit followed by
// its italic bit: 0x1 is 100 upright, 0x40 is 400 upright and 0x2000 is 700 italic. Above them lie
// the underline kind at bit 18 and the strike-out kind at bit 24, three bits wide, and the
// superscript or subscript value at bit 27. The Korean case also depends on the language and
// platform set before the call.
struct OldStyleCase {
    FMStyleWord style;
    int flags, superSub, underline, strikeOut;
};

// The older flags do not follow the bit order: 0x80 gives 4 and 0x1000 gives 2. In the last row 7
// and 7 come from full three-bit fields, and bit 29 leaves no trace.
const OldStyleCase kToOld[] = {
    {0x40, 1, 0, 0, 0},
    {0x80, 4, 0, 0, 0},
    {0x1000, 2, 0, 0, 0},
    {0x2000, 8, 0, 0, 0},
    {0x40 | 0x80 | 0x1000 | 0x2000, 15, 0, 0, 0},
    {0x4000, 0, 0, 0, 0},             // other classes give no flag
    {0x40 | (1u << 27), 1, 16, 0, 0}, // superscript
    {0x40 | (2u << 27), 1, 32, 0, 0}, // subscript
    {0x40 | (3u << 27), 1, 0, 0, 0},  // neither
    {0x1000 | (5u << 18) | (3u << 24), 2, 0, 5, 3},
    {(7u << 18) | (7u << 24) | (1u << 29), 0, 0, 7, 7},
};

TEST(OldStyle, ConvertsStyleWordsToTheOlderForm) {
    for (const auto &c : kToOld) {
        // -1 is no expected value in the table, so an output that the call leaves alone fails the
        // comparison.
        int flags = -1, superSub = -1, underline = -1, strikeOut = -1;
        ASSERT_EQ(XFMConvertToOldStyle(&c.style, &flags, &superSub, &underline, &strikeOut), 1);
        EXPECT_EQ(flags, c.flags) << std::hex << c.style;
        EXPECT_EQ(superSub, c.superSub) << std::hex << c.style;
        EXPECT_EQ(underline, c.underline) << std::hex << c.style;
        EXPECT_EQ(strikeOut, c.strikeOut) << std::hex << c.style;
    }
}

struct FromOldCase {
    int flags, superSub, underline, strikeOut;
    FMStyleWord style;
};

// Underline 9 is binary 1001 and keeps 001; strike-out 12 is 1100 and keeps 100.
const FromOldCase kFromOld[] = {
    {1 | 8, 32, 5, 3, 0x40 | 0x2000 | (5u << 18) | (3u << 24) | (2u << 27)},
    {1, 0, 0, 0, 0x40},
    {4, 16, 0, 0, 0x80 | (1u << 27)},
    {2, 17, 0, 0, 0x1000},                  // an unknown superscript value gives neither
    {0, 0, 9, 12, (1u << 18) | (4u << 24)}, // kinds keep three bits
    {16 | 32, 0, 0, 0, 0},                  // other flag bits add nothing
};

TEST(OldStyle, BuildsStyleWordsFromTheOlderForm) {
    for (const auto &c : kFromOld) {
        // Starting with all bits set shows that the call writes the whole word rather than adding
        // bits to it.
        FMStyleWord style = 0xFFFFFFFF;
        ASSERT_EQ(XFMConvertFromOldStyle(c.flags, c.superSub, c.underline, c.strikeOut, &style), 1);
        EXPECT_EQ(style, c.style) << c.flags << " " << c.superSub;
    }
}

TEST(OldStyle, RoundTripsTheFourStylesAndBothOffsets) {
    // The loops stay with what the older form can hold: a style such as 0x4000 gives no flag there
    // and could not come back.
    for (FMStyleWord bits : {0x40u, 0x80u, 0x1000u, 0x2000u, 0x40u | 0x2000u})
        for (FMStyleWord offset : {0u, 1u << 27, 2u << 27}) {
            FMStyleWord style = bits | offset | (2u << 18) | (1u << 24), back = 0;
            int flags, superSub, underline, strikeOut;
            XFMConvertToOldStyle(&style, &flags, &superSub, &underline, &strikeOut);
            XFMConvertFromOldStyle(flags, superSub, underline, strikeOut, &back);
            EXPECT_EQ(back, style);
        }
}

TEST(OldStyle, RefusesMissingStyleAndSkipsMissingOutputs) {
    int flags = 0;
    EXPECT_EQ(XFMConvertToOldStyle(nullptr, &flags, nullptr, nullptr, nullptr), 0);
    FMStyleWord style = 0x1000;
    EXPECT_EQ(XFMConvertToOldStyle(&style, &flags, nullptr, nullptr, nullptr), 1);
    EXPECT_EQ(flags, 2);
    EXPECT_EQ(XFMConvertFromOldStyle(1, 0, 0, 0, nullptr), 0);
}

struct WeightCase {
    LONG weight;
    BYTE italic;
    FMStyleWord style;
};

// A class reaches from its hundred up to the next, so 550 gives 0x100, the bit of 500, and 1000
// stays in the class of 900. Below 100 the italic flag has no effect, so 99 italic gives 0x1,
// while 199 italic gives 0x2.
const WeightCase kWeights[] = {
    {0, 0, 0x1},      {0, 1, 0x1},       {99, 1, 0x1},       {100, 0, 0x1},    {199, 1, 0x2},
    {200, 0, 0x4},    {300, 1, 0x20},    {399, 0, 0x10},     {400, 0, 0x40},   {400, 1, 0x80},
    {550, 0, 0x100},  {600, 1, 0x800},   {700, 0, 0x1000},   {700, 1, 0x2000}, {800, 0, 0x4000},
    {899, 1, 0x8000}, {900, 0, 0x10000}, {1000, 1, 0x20000}, {-5, 1, 0x1},
};

TEST(Weights, GiveTheStyleBitOfTheirClass) {
    for (const auto &c : kWeights) {
        LOGFONTA lf = {};
        lf.lfWeight = c.weight;
        lf.lfItalic = c.italic;
        EXPECT_EQ(FMStyleFromWeight(&lf), c.style) << c.weight << " " << int(c.italic);
    }
}

struct StyleWeightCase {
    FMStyleWord style;
    LONG weight;
    BYTE italic;
};

// Two weight bits at once, or none, give 400 upright, and the superscript bits do not disturb
// 0x1000.
const StyleWeightCase kStyleWeights[] = {
    {0x1, 100, 0},     {0x2, 100, 1},    {0x4, 200, 0},           {0x20, 300, 1},
    {0x40, 400, 0},    {0x80, 400, 1},   {0x200, 500, 1},         {0x400, 600, 0},
    {0x1000, 700, 0},  {0x2000, 700, 1}, {0x8000, 800, 1},        {0x10000, 900, 0},
    {0x20000, 900, 1}, {0, 400, 0},      {0x40 | 0x1000, 400, 0}, {0x1000 | (3u << 27), 700, 0},
};

TEST(Weights, ComeFromStyles) {
    for (const auto &c : kStyleWeights) {
        LOGFONTA lf = {};
        FMWeightFromStyle(&c.style, &lf);
        EXPECT_EQ(lf.lfWeight, c.weight) << std::hex << c.style;
        EXPECT_EQ(lf.lfItalic, c.italic) << std::hex << c.style;
    }
}

class KoreanWeights : public tvx::testing::PlatformTest {};

TEST_F(KoreanWeights, AreRegularOnlyOnKoreanWindowsOfTheOlderFamily) {
    struct Case {
        LANGID language;
        bool older;
        LONG weight;
    };
    // Bold italic turns to weight 400 when both conditions hold; the other two cases drop one
    // condition each and keep 700. The slant is kept in all three.
    for (Case c : {Case{I18N_LANG_KOREAN, true, 400}, Case{I18N_LANG_KOREAN, false, 700},
                   Case{I18N_LANG_JAPANESE, true, 700}}) {
        TvxI18nSetWindowsLanguage(c.language);
        tvx::testing::use_older_platform(c.older);
        FMStyleWord bold = 0x2000;
        LOGFONTA lf = {};
        FMWeightFromStyle(&bold, &lf);
        EXPECT_EQ(lf.lfWeight, c.weight) << c.language << " " << c.older;
        EXPECT_EQ(lf.lfItalic, 1);
    }
    tvx::testing::use_older_platform(false);
}

struct NearestBitCase {
    FMStyleWord requested, available, expected;
};

// Distance is counted in bits, and the slant is the parity of the bit number: from 0x80, bit 7,
// the italic 0x2000 six bits up wins over the upright 0x40 one bit down.
const NearestBitCase kNearestBits[] = {
    {0x1000, 0x1000 | 0x40, 0x1000}, // available as asked
    {0x1000, 0x40 | 0x4000, 0x4000}, // same slant: up 2 bits, down 6
    {0x400, 0x40 | 0x4000, 0x40},    // same slant at equal distance: the lower
    {0x400, 0x100 | 0x4000, 0x100},  // nearer below
    {0x80, 0x40 | 0x2000, 0x2000},   // the same slant beats a nearer other slant
    {0x80, 0x40 | 0x100, 0x40},      // other slant only: equal distance, the lower
    {0x2000, 0x4000, 0x4000},        // other slant only, above
    {0x20000, 0x1, 0x1},             // a long walk down
    {0x1, 0x20000, 0x20000},         // a long walk up, other slant
    {0x40, 0, 0},                    // nothing available
};

TEST(NearestStyleBit, PrefersTheSameSlantThenTheNearerThenTheLower) {
    for (const auto &c : kNearestBits)
        EXPECT_EQ(FMNearestStyleBit(c.requested, c.available), c.expected)
            << std::hex << c.requested << " in " << c.available;
}

struct StyleForWeightCase {
    FMStyleWord mask;
    LONG weight;
    BOOL italic;
    FMStyleWord expected;
};

// The walk keeps the slant: 900 finds nothing at 900 or 800 and stops at 0x1000. When it finds
// nothing at all the answer is 0x40 or 0x80, even if the mask lacks that bit, so the result need
// not be an available style.
const StyleForWeightCase kStyleForWeight[] = {
    {0x40 | 0x1000, 700, FALSE, 0x1000},
    {0x40 | 0x1000, 900, FALSE, 0x1000}, // walks down to bold
    {0x40 | 0x1000, 600, FALSE, 0x40},
    {0x40 | 0x80, 700, TRUE, 0x80},
    {0x10 | 0x4000, 400, FALSE, 0x10}, // below regular
    {0x4000, 400, FALSE, 0x40},        // nothing at or below: regular
    {0x4000, 400, TRUE, 0x80},
    {0x40 | 0x1000, 650, FALSE, 0x40}, // not a class weight
    {0x1000, 0, FALSE, 0x40},
};

TEST(StyleForWeight, WalksDownFromTheWeightClass) {
    for (const auto &c : kStyleForWeight)
        EXPECT_EQ(FMStyleForWeight(c.mask, c.weight, c.italic), c.expected)
            << std::hex << c.mask << std::dec << " " << c.weight;
}

// Exactly one bit among the low 18 makes a single style: bit 18 alone does not count, and beside
// 0x20000 it does not matter. Two styles or none share the suffix -Normal.
TEST(StyleWord, SingleStylesAndSuffixes) {
    EXPECT_TRUE(FMIsSingleStyle(0x40));
    EXPECT_TRUE(FMIsSingleStyle(0x20000 | (1u << 18)));
    EXPECT_FALSE(FMIsSingleStyle(0x40 | 0x1000));
    EXPECT_FALSE(FMIsSingleStyle(1u << 18));
    EXPECT_STREQ(style_suffix(0x1), "-Thin");
    EXPECT_STREQ(style_suffix(0x8), "-ExtraLightItalic");
    EXPECT_STREQ(style_suffix(0x80), "-Italic");
    EXPECT_STREQ(style_suffix(0x1000), "-Bold");
    EXPECT_STREQ(style_suffix(0x20000), "-BlackItalic");
    EXPECT_STREQ(style_suffix(0x40 | 0x80), "-Normal");
    EXPECT_STREQ(style_suffix(0), "-Normal");
}

} // namespace
