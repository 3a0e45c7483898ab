// Default fonts chosen from the catalogue per kind of Windows, set and read by hosts, and the
// subset of the generic web families.
#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "fontbay/default_fonts.h"
#include "fontbay/subsets.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"
#include "tvxplat/msgbox.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

const char *const kNoFontsText =
    "No fonts were found.  This application may not have been properly installed.";

class DefaultFonts : public CatalogueTest {
protected:
    static FMFontId default_font() {
        FMFontId id = 0;
        XFMGetDefaultFont(&id, nullptr);
        return id;
    }
    static void expect_one_no_default_box() {
        auto boxes = tvx::message_boxes();
        // A wrong count leaves this helper at once, which keeps boxes[0] from being read on an
        // empty list; the calling test itself goes on.
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].text, kNoFontsText);
        EXPECT_EQ(boxes[0].caption, "Font Manager");
        EXPECT_EQ(boxes[0].style, MB_TASKMODAL | MB_ICONWARNING);
        EXPECT_EQ(boxes[0].owner, nullptr);
    }
};

// The order of adding matters: Symbol Font comes first but is passed over, and Bold Sans beats
// Plain Sans by coming earlier, although it lacks the regular style 0x40.
TEST_F(DefaultFonts, ChoosesTheFirstFaceOfEachScriptSkippingSymbolFonts) {
    add_face({.name = "Symbol Font", .charset = 2, .symbol = true});
    add_face({.name = "Hebrew Sans", .charset = 177, .styles = 0x1000});
    add_face({.name = "Mincho", .charset = 128, .farEast = true});
    add_face({.name = "Bold Sans", .styles = 0x1000 | 0x2000});
    add_face({.name = "Plain Sans"});
    ASSERT_TRUE(FMChooseDefaultFonts());
    FMFontId id = 0, rtl = 0, farEast = 0, roman = 0;
    FMStyleWord style = 0, rtlStyle = 0, romanStyle = 0;
    XFMGetDefaultFont(&id, &style);
    XFMGetDefaultRTLFont(&rtl, &rtlStyle);
    XFMGetDefaultFarEastFont(&farEast, nullptr);
    XFMGetDefaultRomanFont(&roman, &romanStyle);
    EXPECT_EQ(id, id_of("Bold Sans"));
    EXPECT_EQ(style, 0x1000u); // regular brought to the nearest style the face has
    EXPECT_EQ(rtl, id_of("Hebrew Sans", 177));
    EXPECT_EQ(rtlStyle, style); // the defaults share one style
    EXPECT_EQ(farEast, id_of("Mincho", 128));
    EXPECT_EQ(roman, id); // the Roman default is the default outside Far East Windows
    EXPECT_EQ(romanStyle, style);
    EXPECT_TRUE(tvx::message_boxes().empty());
}

// A missing script is no failure here: the choice succeeds and the getters give the default font
// instead of kNoFont. Far East and right-to-left Windows are stricter about their own script, as
// the tests below show.
TEST_F(DefaultFonts, MissingScriptDefaultsBecomeTheDefaultOnWesternWindows) {
    add_face({.name = "Plain Sans"});
    ASSERT_TRUE(FMChooseDefaultFonts());
    FMFontId rtl = 0, farEast = 0;
    XFMGetDefaultRTLFont(&rtl, nullptr);
    XFMGetDefaultFarEastFont(&farEast, nullptr);
    EXPECT_EQ(rtl, default_font());
    EXPECT_EQ(farEast, default_font());
}

TEST_F(DefaultFonts, WithoutLatinFacesAnyAcceptedFaceBecomesTheDefault) {
    // Symbol fonts are passed over only while another face can serve; here there is none.
    add_face({.name = "Symbol Font", .charset = 2, .symbol = true});
    ASSERT_TRUE(FMChooseDefaultFonts());
    EXPECT_EQ(default_font(), id_of("Symbol Font", 2));
}

TEST_F(DefaultFonts, EmptyCatalogueFailsWithOneBox) {
    // Although no default at all can be filled, the failed choice shows a single box, not one per
    // default.
    EXPECT_FALSE(FMChooseDefaultFonts());
    expect_one_no_default_box();
    FMFontId roman = 0;
    XFMGetDefaultRomanFont(&roman, nullptr);
    EXPECT_EQ(default_font(), kNoFont);
    EXPECT_EQ(roman, kNoFont);
}

TEST_F(DefaultFonts, FarEastWindowsNeedAFarEastDefaultAndChooseARomanFont) {
    TvxI18nSetWindowsLanguage(I18N_LANG_JAPANESE);
    add_face({.name = "Plain Sans"});
    add_face({.name = "Arial", .styles = 0x40 | 0x1000});
    // Failure is not all or nothing: the default and the Roman font are still chosen, and the Far
    // East default stays kNoFont rather than borrowing Plain Sans. Arial wins the Roman place
    // although Plain Sans was added earlier.
    EXPECT_FALSE(FMChooseDefaultFonts());
    expect_one_no_default_box();
    FMFontId farEast = 0, roman = 0;
    FMStyleWord romanStyle = 0;
    XFMGetDefaultFarEastFont(&farEast, nullptr);
    XFMGetDefaultRomanFont(&roman, &romanStyle);
    EXPECT_EQ(farEast, kNoFont);
    EXPECT_EQ(default_font(), id_of("Plain Sans"));
    EXPECT_EQ(roman, id_of("Arial"));
    EXPECT_EQ(romanStyle, 0x40u);

    // The box of the first choice has to go, or the check for no boxes below would see it after
    // the second choice succeeds.
    TvxMsgBoxReset();
    add_face({.name = "Mincho", .charset = 128, .farEast = true});
    EXPECT_TRUE(FMChooseDefaultFonts());
    XFMGetDefaultFarEastFont(&farEast, nullptr);
    EXPECT_EQ(farEast, id_of("Mincho", 128));
    EXPECT_TRUE(tvx::message_boxes().empty());
}

TEST_F(DefaultFonts, RomanFontWithoutArialIsTheFirstLatinInstalledFace) {
    TvxI18nSetWindowsLanguage(I18N_LANG_KOREAN);
    // Gulim is first in the catalogue, but as a Far East face it is passed over for the Roman
    // font.
    add_face({.name = "Gulim", .charset = 129, .farEast = true});
    add_face({.name = "Latin Sans", .styles = 0x1000});
    ASSERT_TRUE(FMChooseDefaultFonts());
    FMFontId roman = 0;
    XFMGetDefaultRomanFont(&roman, nullptr);
    EXPECT_EQ(roman, id_of("Latin Sans"));
}

TEST_F(DefaultFonts, RightToLeftWindowsNeedARightToLeftDefault) {
    TvxI18nSetWindowsLanguage(I18N_LANG_HEBREW);
    add_face({.name = "Plain Sans"});
    // Plain Sans does not fill in for the missing script as it does on Western Windows.
    EXPECT_FALSE(FMChooseDefaultFonts());
    expect_one_no_default_box();
    FMFontId rtl = 0;
    XFMGetDefaultRTLFont(&rtl, nullptr);
    EXPECT_EQ(rtl, kNoFont);
}

TEST_F(DefaultFonts, SettingRefusesAStyleTheFaceLacks) {
    add_face({.name = "Plain Sans", .styles = 0x40 | 0x80});
    add_face({.name = "Bold Only", .styles = 0x1000});
    ASSERT_TRUE(FMChooseDefaultFonts());
    FMFontId before = default_font();
    // Three refusals: Bold Only has 0x1000 but not 0x40, the catalogue has no typeface 9, and a
    // style of 0 asks for no style. Each returns 0 and leaves the earlier default in place.
    EXPECT_EQ(XFMSetDefaultFont(id_of("Bold Only"), 0x40), 0);
    EXPECT_EQ(XFMSetDefaultFont(make_font_id(9, 0), 0x40), 0);
    EXPECT_EQ(XFMSetDefaultFont(id_of("Bold Only"), 0), 0);
    EXPECT_EQ(default_font(), before);
    // The bit 1 << 18 is not among the styles of the face but does not count against it: 0x1000
    // satisfies the check, and the whole word is stored and read back.
    EXPECT_EQ(XFMSetDefaultFont(id_of("Bold Only"), 0x1000 | (1u << 18)), 1);
    FMFontId id = 0;
    FMStyleWord style = 0;
    XFMGetDefaultFont(&id, &style);
    EXPECT_EQ(id, id_of("Bold Only"));
    EXPECT_EQ(style, 0x1000u | (1u << 18));
    // Typeface 1 is Plain Sans with 0x40 and 0x80, so these two setters accept a style that the
    // face lacks, unlike XFMSetDefaultFont.
    EXPECT_EQ(XFMSetDefaultRTLFont(make_font_id(1, 0), 0x1000), 1);
    EXPECT_EQ(XFMSetDefaultFarEastFont(make_font_id(1, 0), 0x1000), 1);
    EXPECT_EQ(default_font(), id_of("Bold Only")); // the Far East setter leaves it
    EXPECT_EQ(XFMGetDefaultFont(nullptr, nullptr), 1);
}

TEST_F(DefaultFonts, ARebuiltCatalogueChoosesItsDefaultsAfresh) {
    add_face({.name = "Old Sans"});
    add_face({.name = "Old Hebrew", .charset = 177});
    ASSERT_TRUE(FMChooseDefaultFonts());
    // With no Hebrew face left, the right-to-left default has to be filled again from New Sans; a
    // kept id would refer to the dropped catalogue.
    FMResetCatalogue();
    add_face({.name = "New Sans"});
    ASSERT_TRUE(FMChooseDefaultFonts());
    FMFontId rtl = 0;
    XFMGetDefaultRTLFont(&rtl, nullptr);
    EXPECT_EQ(rtl, id_of("New Sans")); // not the old catalogue's Hebrew id
}

class Subset : public CatalogueTest {};

TEST_F(Subset, HtmlSubsetTakesTheFirstFamilyOfEachGenericNameOrItsAlternative) {
    // Case does not matter and a family name may be longer than the generic one: "arial narrow" is
    // taken for Arial and, being added first, keeps the plain "Arial" out.
    for (const char *name : {"arial narrow", "Arial", "Liberation Serif", "Liberation Mono",
                             "DejaVu Sans Mono", "Courier New", "Other"})
        add_face({.name = name});
    add_face({.name = "Courier New", .charset = 204});
    // Marked before the subset is created, so that its absence afterwards shows that old members
    // are dropped.
    XFMAddToSubset(id_of("Other"), 1);
    ASSERT_EQ(XFMCreateHTMLSubset(), 1);
    auto in_subset = [](const char *name, BYTE charset = 0) {
        // The flag sits on the face, not the family, so both charsets of Courier New are asked
        // for. Pass only names that are in the catalogue, since the face is read directly.
        return (FMFaceFromId(id_of(name, charset))->flags & kFaceInSubset) != 0;
    };
    EXPECT_TRUE(in_subset("arial narrow"));
    EXPECT_FALSE(in_subset("Arial"));
    EXPECT_TRUE(in_subset("Courier New"));
    EXPECT_TRUE(in_subset("Courier New", 204));
    EXPECT_TRUE(in_subset("Liberation Serif")); // alternative of the missing "Times New Roman"
    EXPECT_FALSE(in_subset("Liberation Mono")); // "Courier New" was found
    EXPECT_TRUE(in_subset("DejaVu Sans Mono"));
    EXPECT_FALSE(in_subset("Other")); // the subset starts empty

    ASSERT_EQ(XFMClearSubset(), 1);
    EXPECT_FALSE(in_subset("Courier New"));
    // A second argument of 1 puts the font in and 0 takes it out; both return 1, and a result of 0
    // means that the id has no face.
    EXPECT_EQ(XFMAddToSubset(id_of("Other"), 1), 1);
    EXPECT_TRUE(in_subset("Other"));
    EXPECT_EQ(XFMAddToSubset(id_of("Other"), 0), 1);
    EXPECT_FALSE(in_subset("Other"));
    EXPECT_EQ(XFMAddToSubset(make_font_id(99, 0), 1), 0);
}

} // namespace
