// The internationalisation stand-in the font manager asks about scripts: the window kind by the
// Windows language, the right-to-left switch, the current charset, the default Far East text
// font, and a fresh start per root.
#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <string>

#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/testing.h"

namespace {

// Checks how one setting, the Windows language, decides the window kind, the current charset and
// the default Far East font. The tests set state through the TvxI18nSet calls and read it back
// through the I18N queries. An explicit charset or font name takes precedence over the one derived
// from the language until it is withdrawn, with 0xFFFF for the charset and null for the font.
// Setting the root again drops the language and the switches together. The last test is a plain
// scan of charset numbers and needs no fixture.
class I18nStandIn : public tvx::testing::PlatformTest {};

// One language with the kind and charset that must follow from it when no charset has been set
// explicitly.
struct LanguageCase {
    LANGID language;
    int kind;
    UINT charset;
};

const LanguageCase kLanguages[] = {
    {I18N_LANG_ENGLISH, I18N_WINDOWS_WESTERN, 0},
    {I18N_LANG_JAPANESE, I18N_WINDOWS_FAR_EAST, 128},
    {I18N_LANG_KOREAN, I18N_WINDOWS_FAR_EAST, 129},
    {I18N_LANG_CHINESE, I18N_WINDOWS_FAR_EAST, 134},
    {I18N_LANG_HEBREW, I18N_WINDOWS_RIGHT_TO_LEFT, 177},
    {I18N_LANG_ARABIC, I18N_WINDOWS_RIGHT_TO_LEFT, 178},
};

TEST_F(I18nStandIn, WindowKindAndCharsetFollowTheLanguage) {
    for (const auto &c : kLanguages) {
        TvxI18nSetWindowsLanguage(c.language);
        EXPECT_EQ(I18NGetWindowsLanguage(), c.language);
        EXPECT_EQ(I18NGetWindowKind(), c.kind) << c.language;
        // Both yes-or-no queries must agree with the kind, so a Western language has to answer
        // false to each.
        EXPECT_EQ(I18NIsFarEastWindows(), c.kind == I18N_WINDOWS_FAR_EAST);
        EXPECT_EQ(I18NIsRightToLeftWindows(), c.kind == I18N_WINDOWS_RIGHT_TO_LEFT);
        EXPECT_EQ(I18NGetCurrentCharset(), c.charset) << c.language;
    }
}

TEST_F(I18nStandIn, SwitchesHoldUntilTheRootChanges) {
    TvxI18nSetWindowsLanguage(I18N_LANG_HEBREW);
    TvxI18nSetRightToLeftSupport(TRUE);
    // 204 differs from Hebrew's own 177, so reading it back proves that the explicit charset wins.
    TvxI18nSetCurrentCharset(204);
    EXPECT_TRUE(I18NIsRightToLeftSupportOn());
    EXPECT_EQ(I18NGetCurrentCharset(), 204u);
    // 0xFFFF withdraws the explicit charset, and the one belonging to the language shows again.
    TvxI18nSetCurrentCharset(0xFFFF);
    EXPECT_EQ(I18NGetCurrentCharset(), 177u);
    TvxSetRoot(root().c_str()); // a new root starts from the defaults
    EXPECT_EQ(I18NGetWindowKind(), I18N_WINDOWS_WESTERN);
    EXPECT_FALSE(I18NIsRightToLeftSupportOn());
    EXPECT_EQ(I18NGetCurrentCharset(), 0u);
}

// The name the query gives and its length; the buffer is filled with 'x' first.
std::string far_east_font_name(int size, int *length) {
    char buffer[64];
    // With no zero byte in the buffer beforehand, the query has to write the terminator itself.
    // For that reason size must be from 1 to 64 here: with 0 nothing is written and the string
    // would have no end.
    std::fill(std::begin(buffer), std::end(buffer), 'x');
    *length = I18NGetDefaultFarEastFontName(buffer, size);
    return std::string(buffer);
}

struct FarEastFontCase {
    LANGID language;
    UINT charset; // 0xFFFF: the language's own
    const char *name;
};

// Chinese appears twice because the charset also counts: its own charset gives SimSun, while 136
// gives MingLiU.
const FarEastFontCase kFarEastFonts[] = {
    {I18N_LANG_ENGLISH, 0xFFFF, ""},      {I18N_LANG_JAPANESE, 0xFFFF, "MS Mincho"},
    {I18N_LANG_KOREAN, 0xFFFF, "Batang"}, {I18N_LANG_CHINESE, 0xFFFF, "SimSun"},
    {I18N_LANG_CHINESE, 136, "MingLiU"},  {I18N_LANG_HEBREW, 0xFFFF, ""},
    {I18N_LANG_ARABIC, 0xFFFF, ""},
};

TEST_F(I18nStandIn, DefaultFarEastFontFollowsTheLanguage) {
    for (const auto &c : kFarEastFonts) {
        SCOPED_TRACE(testing::Message() << c.language << "/" << c.charset);
        TvxI18nSetWindowsLanguage(c.language);
        // Set on every pass, so the 136 of one row is withdrawn by the 0xFFFF of the next.
        TvxI18nSetCurrentCharset(c.charset);
        int length = -1;
        EXPECT_EQ(far_east_font_name(64, &length), c.name);
        EXPECT_EQ(length, int(std::string(c.name).size()));
    }
}

TEST_F(I18nStandIn, DefaultFarEastFontNameIsCutToTheBuffer) {
    TvxI18nSetWindowsLanguage(I18N_LANG_JAPANESE);
    int length = -1;
    // The size includes the terminator and the returned length does not: 4 leaves room for "MS "
    // and a zero, giving 3. A size of 1 holds the terminator alone.
    EXPECT_EQ(far_east_font_name(4, &length), "MS ");
    EXPECT_EQ(length, 3);
    EXPECT_EQ(far_east_font_name(1, &length), "");
    EXPECT_EQ(length, 0);
    // Calls the query directly, since a size of 0 must leave the buffer as it was and the helper
    // could not read such a buffer.
    char untouched[] = "keep";
    EXPECT_EQ(I18NGetDefaultFarEastFontName(untouched, 0), 0);
    EXPECT_STREQ(untouched, "keep");
    EXPECT_EQ(I18NGetDefaultFarEastFontName(nullptr, 16), 0);
}

TEST_F(I18nStandIn, DefaultFarEastFontSwitchHoldsUntilResetOrANewRoot) {
    TvxI18nSetWindowsLanguage(I18N_LANG_KOREAN);
    TvxI18nSetDefaultFarEastFontName("Gulim");
    int length = -1;
    EXPECT_EQ(far_east_font_name(64, &length), "Gulim");
    TvxI18nSetDefaultFarEastFontName("");
    EXPECT_EQ(far_east_font_name(64, &length), "");
    EXPECT_EQ(length, 0);
    // Null withdraws the switch, so Korean's own font is given again.
    TvxI18nSetDefaultFarEastFontName(nullptr);
    EXPECT_EQ(far_east_font_name(64, &length), "Batang");
    TvxI18nSetWindowsLanguage(I18N_LANG_JAPANESE);
    TvxI18nSetDefaultFarEastFontName("Gothic");
    TvxSetRoot(root().c_str()); // a new root starts from the defaults
    EXPECT_EQ(far_east_font_name(64, &length), "");
    // The new root also reset the language. Setting it again shows that "Gothic" did not survive
    // behind it.
    TvxI18nSetWindowsLanguage(I18N_LANG_JAPANESE);
    EXPECT_EQ(far_east_font_name(64, &length), "MS Mincho");
}

TEST(I18nCharsets, FarEastCharsetsAreTheDoubleByteOnes) {
    // Tries each value from 0 to 255, so a wrongly accepted charset is caught as well as a missed
    // one. 130 must be accepted although no language above has it as its own.
    for (UINT charset = 0; charset < 256; ++charset) {
        bool farEast =
            charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136;
        EXPECT_EQ(I18NIsFarEastCharset(charset), farEast) << charset;
    }
}

} // namespace
