// The internationalisation stand-in the font manager asks about scripts: the window kind by the
// Windows language, the right-to-left switch, the current charset, and a fresh start per root.
#include <gtest/gtest.h>

#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/testing.h"

namespace {

class I18nStandIn : public tvx::testing::PlatformTest {};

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
        EXPECT_EQ(I18NIsFarEastWindows(), c.kind == I18N_WINDOWS_FAR_EAST);
        EXPECT_EQ(I18NIsRightToLeftWindows(), c.kind == I18N_WINDOWS_RIGHT_TO_LEFT);
        EXPECT_EQ(I18NGetCurrentCharset(), c.charset) << c.language;
    }
}

TEST_F(I18nStandIn, SwitchesHoldUntilTheRootChanges) {
    TvxI18nSetWindowsLanguage(I18N_LANG_HEBREW);
    TvxI18nSetRightToLeftSupport(TRUE);
    TvxI18nSetCurrentCharset(204);
    EXPECT_TRUE(I18NIsRightToLeftSupportOn());
    EXPECT_EQ(I18NGetCurrentCharset(), 204u);
    TvxI18nSetCurrentCharset(0xFFFF);
    EXPECT_EQ(I18NGetCurrentCharset(), 177u);
    TvxSetRoot(root().c_str()); // a new root starts from the defaults
    EXPECT_EQ(I18NGetWindowKind(), I18N_WINDOWS_WESTERN);
    EXPECT_FALSE(I18NIsRightToLeftSupportOn());
    EXPECT_EQ(I18NGetCurrentCharset(), 0u);
}

TEST(I18nCharsets, FarEastCharsetsAreTheDoubleByteOnes) {
    for (UINT charset = 0; charset < 256; ++charset) {
        bool farEast =
            charset == 128 || charset == 129 || charset == 130 || charset == 134 || charset == 136;
        EXPECT_EQ(I18NIsFarEastCharset(charset), farEast) << charset;
    }
}

} // namespace
