// EnumFontFamiliesEx: one call per family and charset or per style, the records GDI fills, the
// charsets from code-page bits or coverage, the symbol charset, re-entrancy and the result.
#include <algorithm>
#include <cstring>
#include <set>
#include <string>
#include <vector>

#include "gdi_test_support.h"
#include "tvxplat/gdi_testing.h"

using namespace gdi_test;
using tvx::testing::TtfDescription;

namespace {

// Enumerates fonts through the public calls and compares the records the callbacks were handed.
// Most tests install made-up fonts first, and the last two rely on the DejaVu and Liberation
// families. A callback gets its state through the LPARAM: collect copies each record into a
// vector, which enumerate returns and of_family narrows to one family. The records are copied
// because the pointers are good only during the call. Many checks go by index, so the order of the
// calls is tested along with their content.
struct Seen {
    ENUMLOGFONTEXW logfont;
    NEWTEXTMETRICEXW metrics;
    DWORD type;
};

// GDI passes pointers to the first member of larger records, so the casts recover the full name,
// style, script and signature. Returning 1 keeps the enumeration going; 0 would end it.
int CALLBACK collect(const LOGFONTW *lf, const TEXTMETRICW *tm, DWORD type, LPARAM param) {
    auto *seen = reinterpret_cast<std::vector<Seen> *>(param);
    seen->push_back({*reinterpret_cast<const ENUMLOGFONTEXW *>(lf),
                     *reinterpret_cast<const NEWTEXTMETRICEXW *>(tm), type});
    return 1;
}

// An empty face asks for every family and a name for the styles of one. The result of the call is
// dropped, so no match shows simply as an empty vector.
std::vector<Seen> enumerate(const std::u16string &face, BYTE charset) {
    HDC dc = GetDC(nullptr);
    LOGFONTW lf = logfont(face, 0, 0, 0, charset);
    std::vector<Seen> seen;
    EnumFontFamiliesExW(dc, &lf, collect, LPARAM(&seen), 0);
    ReleaseDC(nullptr, dc);
    return seen;
}

// Keeps the order of the calls and compares whole names, so "Grouped" does not bring in "Grouped
// Light".
std::vector<Seen> of_family(const std::vector<Seen> &all, const std::u16string &face) {
    std::vector<Seen> out;
    for (const auto &s : all)
        if (s.logfont.elfLogFont.lfFaceName == face)
            out.push_back(s);
    return out;
}

class EnumerationTest : public PinnedFontTest {};

TEST_F(EnumerationTest, OneCallPerFamilyAndCharsetWithTheScriptNames) {
    auto d = tvx::testing::sample_ttf(u"Three Scripts");
    d.code_pages[0] = 1u << 0 | 1u << 2 | 1u << 5 | 1u << 29 | 1u << 30; // with Mac and OEM bits
    install(d, "three.ttf");
    auto all = enumerate(u"", DEFAULT_CHARSET);
    // Five bits are set but three calls come: bits 0, 2 and 5 are Latin 1, Cyrillic and Hebrew,
    // while the Mac and OEM bits add no charset of their own.
    ASSERT_EQ(all.size(), 3u);
    const std::pair<BYTE, std::u16string> expected[] = {
        {ANSI_CHARSET, u"Western"}, {RUSSIAN_CHARSET, u"Cyrillic"}, {HEBREW_CHARSET, u"Hebrew"}};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(all[i].logfont.elfLogFont.lfCharSet, expected[i].first);
        // The charset stands in both records, and the two have to agree.
        EXPECT_EQ(all[i].metrics.ntmTm.tmCharSet, expected[i].first);
        EXPECT_EQ(std::u16string(all[i].logfont.elfScript), expected[i].second);
        EXPECT_EQ(all[i].type, DWORD(TRUETYPE_FONTTYPE));
    }
    ASSERT_EQ(enumerate(u"", RUSSIAN_CHARSET).size(), 1u);
    // Greek would be bit 3, which the font does not set, so it gets no call either among all
    // families or by its own name.
    EXPECT_TRUE(enumerate(u"", GREEK_CHARSET).empty());
    EXPECT_TRUE(enumerate(u"Three Scripts", GREEK_CHARSET).empty());
}

// Installs four styles of one family and one of a second, each in two charsets, so that counts by
// family, style and charset all differ.
class FamilyEnumerationTest : public EnumerationTest {
protected:
    void SetUp() override {
        EnumerationTest::SetUp();
        struct Style {
            const char16_t *family, *style;
            uint16_t weight, selection;
        };
        // The last number is the OS/2 fsSelection: 0x40 is regular, 0x20 bold, 0x01 italic, and
        // 0x21 bold and italic together. The list has Bold before Italic, unlike the order in
        // which the styles are expected back.
        const Style styles[] = {{u"Grouped", u"Regular", 400, 0x40},
                                {u"Grouped", u"Bold", 700, 0x20},
                                {u"Grouped", u"Italic", 400, 0x01},
                                {u"Grouped", u"Bold Italic", 700, 0x21},
                                {u"Grouped Light", u"Light", 300, 0x40}};
        int i = 0;
        for (const auto &s : styles) {
            auto d = tvx::testing::sample_ttf(s.family);
            d.subfamily = s.style;
            d.weight = s.weight;
            d.fs_selection = s.selection;
            // Bits 0 and 1 are Latin 1 and Latin 2, which give each font ANSI_CHARSET and
            // EASTEUROPE_CHARSET.
            d.code_pages[0] = 1u | 1u << 1;
            install(d, "grouped" + std::to_string(i++) + ".ttf");
        }
    }
};

TEST_F(FamilyEnumerationTest, ANameAndACharsetGiveOneCallPerStyle) {
    auto styles = enumerate(u"Grouped", ANSI_CHARSET);
    ASSERT_EQ(styles.size(), 4u);
    struct Expected {
        LONG weight;
        bool italic;
        const char16_t *style;
        DWORD flags;
    };
    // Lighter weights come first, and upright before italic within a weight. The fonts were
    // installed as Regular, Bold, Italic, so this order is not that of installation.
    const Expected expected[] = {{400, false, u"Regular", NTM_REGULAR},
                                 {400, true, u"Italic", NTM_ITALIC},
                                 {700, false, u"Bold", NTM_BOLD},
                                 {700, true, u"Bold Italic", NTM_BOLD | NTM_ITALIC}};
    for (size_t i = 0; i < 4; ++i) {
        const LOGFONTW &lf = styles[i].logfont.elfLogFont;
        EXPECT_EQ(lf.lfWeight, expected[i].weight) << i;
        EXPECT_EQ(lf.lfItalic != 0, expected[i].italic) << i;
        EXPECT_EQ(std::u16string(styles[i].logfont.elfStyle), expected[i].style) << i;
        // Compared as a whole, so a stray extra flag fails the check too.
        EXPECT_EQ(styles[i].metrics.ntmTm.ntmFlags, expected[i].flags) << i;
        EXPECT_EQ(std::u16string(styles[i].logfont.elfFullName),
                  std::u16string(u"Grouped ") + expected[i].style);
    }
    // With DEFAULT_CHARSET each style comes once per charset.
    EXPECT_EQ(enumerate(u"Grouped", DEFAULT_CHARSET).size(), 8u);
    // Another weight is a family of its own; a family is one call per charset.
    auto families = enumerate(u"", DEFAULT_CHARSET);
    // One family in two charsets gives two calls, however many styles it has.
    EXPECT_EQ(of_family(families, u"Grouped").size(), 2u);
    ASSERT_EQ(of_family(families, u"Grouped Light").size(), 2u);
    // The single record for a family describes its regular face, not one of the bold ones.
    EXPECT_EQ(of_family(families, u"Grouped").front().logfont.elfLogFont.lfWeight, 400);
    EXPECT_EQ(of_family(families, u"Grouped Light").front().logfont.elfLogFont.lfWeight, 300);
}

// Filled by both callbacks below, since the outer one hands its own LPARAM on to the inner
// enumeration.
struct Nesting {
    std::vector<std::u16string> families;
    int styles = 0;
};

int CALLBACK count_styles(const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM param) {
    ++reinterpret_cast<Nesting *>(param)->styles;
    return 1;
}

// Runs a whole second enumeration, on a DC of its own, while the first is still under way. The
// copied record carries the family's name and charset, so the inner run covers the styles in that
// one charset.
int CALLBACK per_family(const LOGFONTW *lf, const TEXTMETRICW *, DWORD, LPARAM param) {
    auto *n = reinterpret_cast<Nesting *>(param);
    n->families.push_back(lf->lfFaceName);
    HDC dc = GetDC(nullptr);
    LOGFONTW styles = *lf;
    EnumFontFamiliesExW(dc, &styles, count_styles, param, 0);
    ReleaseDC(nullptr, dc);
    return 1;
}

TEST_F(FamilyEnumerationTest, ACallbackMayEnumerateStylesInside) {
    HDC dc = GetDC(nullptr);
    LOGFONTW lf = logfont(u"", 0, 0, 0, ANSI_CHARSET);
    Nesting n;
    EXPECT_EQ(EnumFontFamiliesExW(dc, &lf, per_family, LPARAM(&n), 0), 1);
    EXPECT_EQ(n.families, (std::vector<std::u16string>{u"Grouped", u"Grouped Light"}));
    // Four styles of "Grouped" and one of "Grouped Light". The outer run asks for ANSI_CHARSET
    // alone; with DEFAULT_CHARSET each family would come twice and its styles be counted twice.
    EXPECT_EQ(n.styles, 5);
    ReleaseDC(nullptr, dc);
}

TEST_F(FamilyEnumerationTest, TheResultIsTheLastCallbackValue) {
    HDC dc = GetDC(nullptr);
    LOGFONTW lf = logfont(u"", 0, 0, 0, DEFAULT_CHARSET);
    int calls = 0;
    // Gives 0 on the call that brings the count to 2 and 7 on the others, so the result shows both
    // a stop and an ordinary last value.
    auto stop_second = [](const LOGFONTW *, const TEXTMETRICW *, DWORD, LPARAM p) -> int {
        return ++*reinterpret_cast<int *>(p) == 2 ? 0 : 7;
    };
    EXPECT_EQ(EnumFontFamiliesExW(dc, &lf, stop_second, LPARAM(&calls), 0), 0);
    EXPECT_EQ(calls, 2);
    // Starting at 5, the four calls (two families, two charsets) count 6 to 9 and never meet 2, so
    // the run ends by itself with 7.
    calls = 5;
    EXPECT_EQ(EnumFontFamiliesExW(dc, &lf, stop_second, LPARAM(&calls), 0), 7);
    LOGFONTW none = logfont(u"Absent", 0, 0, 0, DEFAULT_CHARSET);
    // With no matching font the callback is not run and the result is 1, so 1 does not prove that
    // anything was found. A null DC gives 0.
    EXPECT_EQ(EnumFontFamiliesExW(dc, &none, stop_second, LPARAM(&calls), 0), 1);
    EXPECT_EQ(EnumFontFamiliesExW(nullptr, &none, stop_second, LPARAM(&calls), 0), 0);
    ReleaseDC(nullptr, dc);
}

TEST_F(EnumerationTest, PitchAndFamilyBitsAsGdiSetsThem) {
    struct Case {
        const char16_t *name;
        uint8_t serif_style, proportion;
        bool fixed;
        BYTE lf_bits, tm_bits;
    };
    // The low bits differ between the two records. In the LOGFONT, 1 is fixed and 2 variable
    // pitch. In the metrics, 1 means variable pitch, 2 vector and 4 TrueType: 0x27 is FF_SWISS
    // with all three, and 0x36 is FF_MODERN with the pitch bit clear.
    const Case cases[] = {
        {u"Pf Sans", 11, 4, false, FF_SWISS | VARIABLE_PITCH, 0x27},
        {u"Pf Serif", 2, 4, false, FF_ROMAN | VARIABLE_PITCH, 0x17},
        {u"Pf Mono", 11, 9, true, FF_MODERN | FIXED_PITCH, 0x36},
    };
    for (const auto &c : cases) {
        auto d = tvx::testing::sample_ttf(c.name);
        // PANOSE byte 1 is the serif style, where 11 is a plain sans and 2 a serif; byte 3 is the
        // proportion, where 9 is monospaced.
        d.panose[1] = c.serif_style;
        d.panose[3] = c.proportion;
        d.fixed_pitch = c.fixed;
        // The file name is the family name without its spaces. The cast to char holds because the
        // names in the table are ASCII.
        std::string file;
        for (const char16_t *ch = c.name; *ch; ++ch)
            if (*ch != u' ')
                file += char(*ch);
        install(d, file + ".ttf");
        auto seen = enumerate(c.name, ANSI_CHARSET);
        ASSERT_EQ(seen.size(), 1u);
        EXPECT_EQ(seen[0].logfont.elfLogFont.lfPitchAndFamily, c.lf_bits);
        EXPECT_EQ(seen[0].metrics.ntmTm.tmPitchAndFamily, c.tm_bits);
        // The font is then selected from the enumerated record itself, and its own metrics have to
        // show the same bits.
        SelectedFont font(seen[0].logfont.elfLogFont);
        EXPECT_EQ(font.metrics().tmPitchAndFamily, c.tm_bits);
    }
}

TEST_F(EnumerationTest, RecordsCarryTheFontsNumbers) {
    auto d = tvx::testing::sample_ttf(u"Numbered");
    d.units_per_em = 2048;
    // The two words differ, so a swap of the signature's halves would be seen.
    d.code_pages[0] = 0x00000003;
    d.code_pages[1] = 0x40000000;
    install(d, "numbered.ttf");
    auto seen = enumerate(u"Numbered", ANSI_CHARSET);
    ASSERT_EQ(seen.size(), 1u);
    const NEWTEXTMETRICEXW &m = seen[0].metrics;
    EXPECT_EQ(m.ntmTm.ntmSizeEM, 2048u);
    EXPECT_EQ(m.ntmTm.ntmCellHeight, UINT(m.ntmTm.tmHeight));
    // The height is in font units at the em size of 2048, and the LOGFONT repeats it, so selecting
    // the record unchanged asks for a font that large.
    EXPECT_EQ(m.ntmTm.tmHeight, 900 + 250);
    EXPECT_EQ(m.ntmTm.tmDigitizedAspectY, 96);
    EXPECT_EQ(m.ntmFontSig.fsCsb[0], 0x00000003u);
    EXPECT_EQ(m.ntmFontSig.fsCsb[1], 0x40000000u);
    // Bit 0 of the Unicode ranges is Basic Latin.
    EXPECT_EQ(m.ntmFontSig.fsUsb[0], 1u);
    EXPECT_EQ(seen[0].logfont.elfLogFont.lfHeight, m.ntmTm.tmHeight);
    EXPECT_EQ(seen[0].logfont.elfLogFont.lfOutPrecision, OUT_STROKE_PRECIS);
}

TEST_F(EnumerationTest, AnsiRecordsNarrowTheNames) {
    install(tvx::testing::sample_ttf(u"Narrowed"), "narrowed.ttf");
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::strcpy(lf.lfFaceName, "Narrowed");
    std::vector<std::string> seen;
    EnumFontFamiliesExA(
        dc, &lf,
        [](const LOGFONTA *l, const TEXTMETRICA *t, DWORD, LPARAM p) {
            // The wider record begins with the LOGFONTA, as in collect. Its style and script are
            // arrays of unsigned bytes, hence the further casts to char.
            auto *e = reinterpret_cast<const ENUMLOGFONTEXA *>(l);
            auto *out = reinterpret_cast<std::vector<std::string> *>(p);
            out->push_back(std::string(l->lfFaceName) + "|" +
                           reinterpret_cast<const char *>(e->elfStyle) + "|" +
                           reinterpret_cast<const char *>(e->elfScript) + "|" +
                           std::to_string(t->tmFirstChar) + "|" + std::to_string(t->tmLastChar));
            return 1;
        },
        LPARAM(&seen), 0);
    ReleaseDC(nullptr, dc);
    // The first and last characters print as decimal numbers; 97 is the code of "a".
    EXPECT_EQ(seen, (std::vector<std::string>{"Narrowed|Regular|Western|30|97"}));
}

TEST_F(EnumerationTest, ASymbolCmapIsTheSymbolCharsetOnly) {
    auto d = tvx::testing::sample_ttf(u"Pictures", 0xF000);
    d.symbol_cmap = true;
    d.code_pages[0] = 1; // what the font says does not matter: its cmap makes it symbol
    install(d, "pictures.ttf");
    auto seen = enumerate(u"", DEFAULT_CHARSET);
    // Code-page bit 0 would mean ANSI_CHARSET for another font; here it adds no second call.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].logfont.elfLogFont.lfCharSet, SYMBOL_CHARSET);
    EXPECT_EQ(std::u16string(seen[0].logfont.elfScript), u"Symbol");
    EXPECT_TRUE(enumerate(u"", ANSI_CHARSET).empty());
}

TEST_F(EnumerationTest, WithoutCodePageBitsTheCoverageDecides) {
    auto d = tvx::testing::sample_ttf(u"Old Table");
    // Version 0 of the OS/2 table ends before the code-page fields, which came with version 1, so
    // the charsets have to be worked out from the characters.
    d.os2_version = 0;
    // The first and last letters of the basic Russian alphabet, capital A and small ya. With them
    // the font gets RUSSIAN_CHARSET after ANSI_CHARSET.
    d.glyphs.push_back({0x0410, 600, {{{0, 0}, {300, 700}, {600, 0}}}});
    d.glyphs.push_back({0x044F, 500, {{{0, 0}, {250, 500}, {500, 0}}}});
    install(d, "old.ttf");
    auto seen = enumerate(u"Old Table", DEFAULT_CHARSET);
    ASSERT_EQ(seen.size(), 2u);
    EXPECT_EQ(seen[0].logfont.elfLogFont.lfCharSet, ANSI_CHARSET);
    EXPECT_EQ(seen[1].logfont.elfLogFont.lfCharSet, RUSSIAN_CHARSET);

    auto none = tvx::testing::sample_ttf(u"No Table");
    none.os2_version = -1;
    install(none, "none.ttf");
    auto plain = enumerate(u"No Table", DEFAULT_CHARSET);
    // This font is not given the two Cyrillic glyphs, and ANSI_CHARSET is all that remains.
    ASSERT_EQ(plain.size(), 1u);
    EXPECT_EQ(plain[0].logfont.elfLogFont.lfCharSet, ANSI_CHARSET);
}

TEST_F(EnumerationTest, VirtualFontsAreEnumeratedWithTheirType) {
    TvxVirtualFont v = virtual_font(u"Screen Raster", RASTER_FONTTYPE, OEM_CHARSET,
                                    FIXED_PITCH | FF_MODERN, {12, 10, 8, 8});
    ASSERT_TRUE(TvxGdiAddVirtualFont(&v));
    auto seen = enumerate(u"", DEFAULT_CHARSET);
    // The virtual font is the only one listed, so the record checked below can be no other.
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].type, DWORD(RASTER_FONTTYPE));
    EXPECT_EQ(seen[0].logfont.elfLogFont.lfCharSet, OEM_CHARSET);
    EXPECT_EQ(seen[0].metrics.ntmTm.tmHeight, 12);
    EXPECT_EQ(seen[0].logfont.elfLogFont.lfPitchAndFamily, FF_MODERN | FIXED_PITCH);
    // Clearing takes effect at the next enumeration, which finds nothing again.
    TvxGdiClearVirtualFonts();
    EXPECT_TRUE(enumerate(u"", DEFAULT_CHARSET).empty());
}

int CALLBACK count_ansi_styles(const LOGFONTA *, const TEXTMETRICA *, DWORD, LPARAM param) {
    ++*reinterpret_cast<int *>(param);
    return 1;
}

// Compares the first ten characters, so each family whose name begins with "Liberation" adds its
// styles. The others return 1 as well, because 0 would end the run before the remaining families.
int CALLBACK styles_of_liberation(const LOGFONTA *lf, const TEXTMETRICA *, DWORD, LPARAM param) {
    if (std::strncmp(lf->lfFaceName, "Liberation", 10) != 0)
        return 1;
    HDC dc = GetDC(nullptr);
    LOGFONTA styles = *lf;
    EnumFontFamiliesExA(dc, &styles, count_ansi_styles, param, 0);
    ReleaseDC(nullptr, dc);
    return 1;
}

TEST_F(InstalledFontTest, StylesCanBeEnumeratedInsideTheFamilyCallback) {
    HDC dc = GetDC(nullptr);
    LOGFONTA lf{};
    // A single charset brings each family once; DEFAULT_CHARSET would count the same styles again
    // for each further charset.
    lf.lfCharSet = ANSI_CHARSET;
    int styles = 0;
    EXPECT_EQ(EnumFontFamiliesExA(dc, &lf, styles_of_liberation, LPARAM(&styles), 0), 1);
    EXPECT_EQ(styles, 12); // Liberation Mono, Sans and Serif, four styles each
    ReleaseDC(nullptr, dc);
}

TEST_F(InstalledFontTest, InstalledFamiliesComePerCharset) {
    auto all = enumerate(u"", DEFAULT_CHARSET);
    auto dejavu = of_family(all, u"DejaVu Sans");
    std::vector<BYTE> charsets;
    for (const auto &s : dejavu)
        charsets.push_back(s.logfont.elfLogFont.lfCharSet);
    // These four have to be present, and the family may have more.
    for (BYTE cs : {ANSI_CHARSET, RUSSIAN_CHARSET, GREEK_CHARSET, EASTEUROPE_CHARSET})
        EXPECT_NE(std::find(charsets.begin(), charsets.end(), cs), charsets.end()) << int(cs);
    // A set drops duplicates, so equal sizes mean that no charset came twice.
    EXPECT_EQ(std::set<BYTE>(charsets.begin(), charsets.end()).size(), charsets.size());
    ASSERT_FALSE(of_family(all, u"Liberation Sans").empty());
    // ANSI_CHARSET comes first among a family's calls, whatever else it covers.
    EXPECT_EQ(of_family(all, u"Liberation Sans").front().logfont.elfLogFont.lfCharSet,
              ANSI_CHARSET);
    EXPECT_FALSE(of_family(all, u"DejaVu Sans Light").empty());
    // Each style of an installed family, once: the Condensed faces are a family of their own.
    auto styles = enumerate(u"DejaVu Sans", ANSI_CHARSET);
    EXPECT_EQ(styles.size(), 4u);
    auto liberation = enumerate(u"Liberation Serif", RUSSIAN_CHARSET);
    // The charset narrows the calls but not the styles: all four come for Russian too.
    EXPECT_EQ(liberation.size(), 4u);
}

} // namespace
