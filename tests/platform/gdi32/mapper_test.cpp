// The font mapper: names, substitutes, penalties, styles within a family, simulation, and the
// face name that GetTextFace gives back.
#include <cstring>
#include <fstream>
#include <iterator>
#include <set>

#include "gdi_test_support.h"
#include "tvxplat/gdi_testing.h"

using namespace gdi_test;
using tvx::testing::TtfDescription;

namespace {

TEST_F(InstalledFontTest, ArialBecomesLiberationSansThroughTheSubstitutes) {
    SelectedFont font(logfont(u"Arial", -20));
    EXPECT_EQ(font.face(), u"Liberation Sans");
    SelectedFont times(logfont(u"Times New Roman", -20));
    EXPECT_EQ(times.face(), u"Liberation Serif");
}

TEST_F(InstalledFontTest, AnInstalledArialWinsOverTheSubstitute) {
    auto d = tvx::testing::sample_ttf(u"Arial");
    // From here the set holds a face with the requested name, so the substitution to Liberation
    // Sans must no longer apply. The request in capitals also shows that the name match ignores
    // case, while the face read back keeps the font's own spelling.
    tvx::testing::install_font("arial.ttf", tvx::testing::build_ttf(d));
    SelectedFont font(logfont(u"ARIAL", -20));
    EXPECT_EQ(font.face(), u"Arial");
}

TEST_F(InstalledFontTest, AnUnknownFaceGivesAnotherInstalledFace) {
    SelectedFont font(logfont(u"No Such Face At All", -20));
    std::u16string face = font.face();
    EXPECT_FALSE(face.empty());
    EXPECT_NE(face, u"No Such Face At All");
    // The fallback has to be an outline face, so a raster font that happens to fit the height
    // would not do.
    EXPECT_NE(font.metrics().tmPitchAndFamily & TMPF_TRUETYPE, 0);
}

TEST_F(InstalledFontTest, TextFaceEqualsTheEnumeratedNameForEveryFamily) {
    HDC dc = GetDC(nullptr);
    std::vector<LOGFONTA> families;
    LOGFONTA all{};
    // With this character set and an empty face name, the enumeration covers all families, and a
    // family can be reported once for each character set it supports.
    all.lfCharSet = DEFAULT_CHARSET;
    EnumFontFamiliesExA(
        dc, &all,
        [](const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM p) {
            auto *list = reinterpret_cast<std::vector<LOGFONTA> *>(p);
            // Repeats of a family come one after another, so comparing with the last entry kept is
            // enough to store each run once.
            if (list->empty() || std::strcmp(list->back().lfFaceName, lf->lfFaceName) != 0)
                list->push_back(*lf);
            // A nonzero result keeps the enumeration going; zero would stop it after the first
            // family.
            return 1;
        },
        LPARAM(&families), 0);
    // Without this floor, an empty enumeration would let the loop below pass without checking a
    // single face.
    ASSERT_GE(families.size(), 4u);
    for (const auto &lf : families) {
        HFONT font = CreateFontIndirectA(&lf);
        HGDIOBJ old = SelectObject(dc, font);
        char face[LF_FACESIZE + 2] = {};
        int n = GetTextFaceA(dc, sizeof face, face);
        EXPECT_STREQ(face, lf.lfFaceName);
        // The count returned by GetTextFaceA includes the terminating null, so a name of 11
        // characters gives 12.
        EXPECT_EQ(n, int(std::strlen(lf.lfFaceName)) + 1);
        // The old font goes back in first, because a font should not be deleted while it is
        // selected into a device context.
        SelectObject(dc, old);
        DeleteObject(font);
    }
    ReleaseDC(nullptr, dc);
}

TEST_F(InstalledFontTest, HebrewCharsetTakesAFaceThatCoversIt) {
    // The name matches nothing, which leaves the character set as the deciding part of the
    // request.
    SelectedFont font(logfont(u"No Such Face", -20, 0, 0, HEBREW_CHARSET));
    EXPECT_EQ(font.metrics().tmCharSet, HEBREW_CHARSET);
    std::u16string face = font.face();
    // Several installed faces cover Hebrew, so the test accepts any of them; rfind with position 0
    // is a prefix test that admits the whole Liberation group.
    EXPECT_TRUE(face == u"DejaVu Sans" || face.rfind(u"Liberation", 0) == 0 ||
                face == u"DejaVu Sans Condensed")
        << std::string(face.begin(), face.end());
}

// A family of four styles whose files tell themselves apart by their average width.
class StyleFamilyTest : public PinnedFontTest {
protected:
    void SetUp() override {
        PinnedFontTest::SetUp();
        struct Style {
            const char16_t *name;
            uint16_t weight, selection;
            // Each style has its own average width, so the width in the text metrics reveals which
            // file the mapper picked even though all four share one family name.
            int16_t avg;
        };
        // The selection bits combine: 0x21 for Bold Italic is 0x20 from Bold together with 0x01
        // from Italic.
        const Style styles[] = {{u"Regular", 400, 0x40, 400},
                                {u"Bold", 700, 0x20, 470},
                                {u"Italic", 400, 0x01, 410},
                                {u"Bold Italic", 700, 0x21, 471}};
        int i = 0;
        for (const auto &s : styles) {
            auto d = tvx::testing::sample_ttf(u"Family Four");
            d.subfamily = s.name;
            d.weight = s.weight;
            d.fs_selection = s.selection;
            d.avg_char_width = s.avg;
            // The counter gives each style its own file, family0.ttf to family3.ttf, so that no
            // style overwrites another.
            install(d, "family" + std::to_string(i++) + ".ttf");
        }
    }
};

TEST_F(StyleFamilyTest, WeightAndItalicChooseTheStyle) {
    struct Case {
        LONG weight;
        BYTE italic;
        LONG avg, tm_weight;
        bool italic_out;
    };
    // Weight 0 means no preference and lands on 400. Other weights go to the nearest file: 300 is
    // 100 away from Regular, and 600 is 100 away from Bold but 200 from Regular.
    const Case cases[] = {
        {0, 0, 400, 400, false},   {400, 0, 400, 400, false}, {300, 0, 400, 400, false},
        {700, 0, 470, 700, false}, {600, 0, 470, 700, false}, {400, 1, 410, 400, true},
        {700, 1, 471, 700, true},  {900, 0, 470, 900, false}, // 900 on the bold face: simulated
    };
    for (const auto &c : cases) {
        // An em of 1000 equals the units per em of the sample font, so average widths come back
        // unscaled, for example 470 for Bold.
        SelectedFont font(logfont(u"Family Four", -1000, c.weight, c.italic));
        TEXTMETRICW tm = font.metrics();
        EXPECT_EQ(tm.tmWeight, c.tm_weight) << c.weight << "/" << int(c.italic);
        EXPECT_EQ(tm.tmItalic != 0, c.italic_out) << c.weight << "/" << int(c.italic);
        // The simulated weight has no file of its own, so its average width is not held to the
        // number stored in the bold file.
        if (c.weight != 900) {
            EXPECT_EQ(tm.tmAveCharWidth, c.avg) << c.weight << "/" << int(c.italic);
        }
        EXPECT_EQ(font.face(), u"Family Four");
    }
}

TEST_F(PinnedFontTest, MissingBoldAndItalicAreSimulated) {
    install(tvx::testing::sample_ttf(u"Only Regular"), "regular.ttf");
    SelectedFont regular(logfont(u"Only Regular", -240));
    SelectedFont bold(logfont(u"Only Regular", -240, FW_BOLD));
    SelectedFont italic(logfont(u"Only Regular", -240, 0, 1));
    EXPECT_EQ(bold.metrics().tmWeight, FW_BOLD);
    EXPECT_EQ(regular.metrics().tmWeight, FW_NORMAL);
    EXPECT_NE(italic.metrics().tmItalic, 0);
    EXPECT_EQ(regular.metrics().tmItalic, 0);
    INT plain = 0, heavy = 0;
    GetCharWidthW(regular.dc(), 'A', 'A', &plain);
    GetCharWidthW(bold.dc(), 'A', 'A', &heavy);
    // The advance of 'A' is 600 units of 1000, so at an em of 240 it is 600 * 240 / 1000 = 144.
    // The bold one adds 240 / 24 = 10.
    EXPECT_EQ(plain, 144);
    EXPECT_EQ(heavy, 154); // emboldened by em / 24
    MAT2 m{};
    // These two ones make the identity matrix; left at zero, the transform would collapse the
    // glyph.
    m.eM11.value = m.eM22.value = 1;
    GLYPHMETRICS upright{}, slanted{};
    GetGlyphOutlineW(regular.dc(), 'V', GGO_METRICS, &upright, 0, nullptr, &m);
    GetGlyphOutlineW(italic.dc(), 'V', GGO_METRICS, &slanted, 0, nullptr, &m);
    // The top of the 168-pixel V leans right by a fifth of its height; the bottom stays.
    EXPECT_EQ(upright.gmptGlyphOrigin.x, 0);
    EXPECT_EQ(upright.gmBlackBoxX, 144u);
    // The leftmost point of the V is at its top, so the origin moves with the lean, and the right
    // edge goes from 144 to 180.
    EXPECT_EQ(slanted.gmptGlyphOrigin.x, 35);
    EXPECT_EQ(slanted.gmptGlyphOrigin.x + LONG(slanted.gmBlackBoxX), 180);
    // Slanting moves points only sideways, so the height must not change.
    EXPECT_EQ(slanted.gmBlackBoxY, upright.gmBlackBoxY);
}

TEST_F(PinnedFontTest, CharsetPitchAndFamilyDecideForAnUnknownName) {
    auto latin = tvx::testing::sample_ttf(u"Latin Sans");
    install(latin, "latin.ttf");
    auto cyrillic = tvx::testing::sample_ttf(u"Cyrillic Sans");
    // Bit 0 keeps the face eligible for ANSI requests and bit 2 adds Russian, so it competes in
    // both groups of cases below.
    cyrillic.code_pages[0] = 1u | 1u << 2;
    install(cyrillic, "cyrillic.ttf");
    auto mono = tvx::testing::sample_ttf(u"Mono Face");
    mono.fixed_pitch = true;
    mono.panose[3] = 9;
    install(mono, "mono.ttf");
    auto serif = tvx::testing::sample_ttf(u"Serif Face");
    serif.panose[1] = 2;
    serif.family_class = 0x0100;
    install(serif, "serif.ttf");

    struct Case {
        BYTE charset, pitch_and_family;
        const char16_t *face;
    };
    // The requested name exists nowhere, so only character set, pitch and family can separate the
    // four faces. In the last case Latin Sans was installed first and still loses the tie, so
    // installation order is not what settles it.
    const Case cases[] = {
        {RUSSIAN_CHARSET, DEFAULT_PITCH, u"Cyrillic Sans"},
        {ANSI_CHARSET, FIXED_PITCH, u"Mono Face"},
        {ANSI_CHARSET, FF_MODERN, u"Mono Face"},
        {ANSI_CHARSET, VARIABLE_PITCH | FF_ROMAN, u"Serif Face"},
        {ANSI_CHARSET, VARIABLE_PITCH | FF_SWISS, u"Cyrillic Sans"}, // first of two equal ones
    };
    for (const auto &c : cases) {
        LOGFONTW lf = logfont(u"Unknown", -20, 0, 0, c.charset);
        // Pitch sits in the low bits and family in the high bits of one byte, which is why a case
        // can combine them with an or.
        lf.lfPitchAndFamily = c.pitch_and_family;
        SelectedFont font(lf);
        EXPECT_EQ(font.face(), c.face) << int(c.charset) << "/" << int(c.pitch_and_family);
    }
}

TEST_F(PinnedFontTest, TrueTypeOnlyPrecisionPassesOverRasterFonts) {
    install(tvx::testing::sample_ttf(u"Vector Sans"), "vector.ttf");
    std::u16string name = u"Raster Face";
    TvxVirtualFont raster = virtual_font(name, RASTER_FONTTYPE, ANSI_CHARSET,
                                         VARIABLE_PITCH | FF_SWISS, {16, 13, 7, 14});
    ASSERT_TRUE(TvxGdiAddVirtualFont(&raster));

    // With default precision the exact name wins, even though the face is a raster font.
    SelectedFont named(logfont(name, 16));
    EXPECT_EQ(named.face(), name);
    EXPECT_EQ(named.metrics().tmPitchAndFamily & TMPF_TRUETYPE, 0);
    LOGFONTW lf = logfont(name, 16);
    // This precision rules out raster fonts before the name counts, so the exact match is dropped
    // in favour of the only outline face.
    lf.lfOutPrecision = OUT_TT_ONLY_PRECIS;
    SelectedFont truetype(lf);
    EXPECT_EQ(truetype.face(), u"Vector Sans");
}

TEST_F(PinnedFontTest, ALongFamilyNameIsCutTo31CharactersEverywhere) {
    std::u16string longName = u"An Extraordinarily Long Family Name For Tests";
    install(tvx::testing::sample_ttf(longName), "long.ttf");
    std::u16string cut = longName.substr(0, 31);
    // The request carries the cut name while the file holds the full one, so the lookup has to
    // compare names after cutting.
    SelectedFont font(logfont(cut));
    EXPECT_EQ(font.face(), cut);
    char name[64] = {};
    EXPECT_EQ(GetTextFaceA(font.dc(), sizeof name, name), 32);
    EXPECT_EQ(std::string(name), std::string(cut.begin(), cut.end()));
    // Without a buffer the call reports the size needed: 31 characters and the null.
    EXPECT_EQ(GetTextFaceA(font.dc(), 0, nullptr), 32);
    // A buffer of 6 takes 5 characters and the null. On truncation the result is 5, without the
    // null, unlike the full copy above.
    EXPECT_EQ(GetTextFaceA(font.dc(), 6, name), 5);
    EXPECT_STREQ(name, "An Ex");
}

TEST_F(PinnedFontTest, TheFontsOwnCaseIsReported) {
    install(tvx::testing::sample_ttf(u"MiXeD Case Face"), "mixed.ttf");
    SelectedFont font(logfont(u"mixed case face"));
    EXPECT_EQ(font.face(), u"MiXeD Case Face");
}

TEST_F(PinnedFontTest, SubstituteIsUsedOnlyWhenInstalled) {
    install(tvx::testing::sample_ttf(u"Target Face"), "target.ttf");
    install(tvx::testing::sample_ttf(u"Other Face"), "other.ttf");
    WriteProfileStringA("FontSubstitutes", "Wanted Face", "Target Face");
    WriteProfileStringA("FontSubstitutes", "Dangling Face", "Not Installed");
    // The temporary lives until the end of the full expression, so its font is still selected when
    // the face is read.
    EXPECT_EQ(SelectedFont(logfont(u"Wanted Face")).face(), u"Target Face");
    // A substitute that is not installed leaves the choice to the penalties.
    std::u16string face = SelectedFont(logfont(u"Dangling Face")).face();
    // The two candidates differ only in their names, so either one is a correct outcome.
    EXPECT_TRUE(face == u"Target Face" || face == u"Other Face");
}

TEST_F(PinnedFontTest, CreationNeverFailsButTheNthCanBeMadeTo) {
    LOGFONTW lf = logfont(u"Anything");
    // No font is installed here, yet creation succeeds: a face is looked for only when the font is
    // used.
    HFONT first = CreateFontIndirectW(&lf);
    ASSERT_NE(first, nullptr);
    // Counting starts at this call, so the font made earlier does not count: a is the first, b the
    // second and fails, and c shows that the fault does not persist.
    TvxFaultFailNth(TVX_FAULT_FONT_CREATE, 2, FALSE);
    HFONT a = CreateFontIndirectW(&lf);
    HFONT b = CreateFontIndirectW(&lf);
    HFONT c = CreateFontIndirectW(&lf);
    EXPECT_NE(a, nullptr);
    EXPECT_EQ(b, nullptr);
    EXPECT_NE(c, nullptr);
    for (HFONT f : {first, a, c})
        EXPECT_TRUE(DeleteObject(f));
    EXPECT_EQ(CreateFontIndirectW(nullptr), nullptr);
}

TEST_F(PinnedFontTest, AnEmptyFontSetMakesMetricsFail) {
    SelectedFont font(logfont(u"Anything"));
    // The handle is valid although there is no face behind it; the failures appear in the queries
    // that need one.
    ASSERT_NE(font.font(), nullptr);
    TEXTMETRICW tm{};
    EXPECT_FALSE(GetTextMetricsW(font.dc(), &tm));
    TEXTMETRICA tma{};
    EXPECT_FALSE(GetTextMetricsA(font.dc(), &tma));
    EXPECT_EQ(GetTextFaceW(font.dc(), 0, nullptr), 0);
    INT width = 0;
    EXPECT_FALSE(GetCharWidthW(font.dc(), 'A', 'A', &width));
}

TEST_F(PinnedFontTest, AFontChosenBeforeAFontChangeIsChosenAgainAfterIt) {
    install(tvx::testing::sample_ttf(u"First Face"), "first.ttf");
    SelectedFont font(logfont(u"Later Face"));
    EXPECT_EQ(font.face(), u"First Face");
    install(tvx::testing::sample_ttf(u"Later Face"), "later.ttf");
    // The same font handle stays selected throughout, so an earlier mapping must be discarded when
    // the font set changes.
    EXPECT_EQ(font.face(), u"Later Face");
}

} // namespace
