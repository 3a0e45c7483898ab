// Queries on single fonts and the filtered face lists over a small hand-made catalogue: the
// version-2.0 font map, PostScript names from the font ini, the language lookups, the face-list
// modes, the Far East, vertical and character-set answers and the default Far East font.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "catalogue_fixture.h"
#include "fontbay/face_lists.h"
#include "fontbay/fontbay.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"
#include "tvxutl/ini.h"
#include "win32/windows.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

constexpr int kEnglish = 0x0409, kJapanese = 0x0411, kGreek = 0x0408, kHebrew = 0x040d;

// Ten faces in eight families: a repeated name with another charset adds a face to its family, and
// the vertical form of Mincho is a family of its own, marked by the leading @. The expected lists
// and counts below rest on exactly this set, so a face added here changes them.
class FontQueries : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        add_face({.name = "Arial"});
        add_face({.name = "Arial", .charset = GREEK_CHARSET, .script = "Greek"});
        add_face({.name = "Arial Black"});
        add_face({.name = "Times New Roman", .styles = 0x40 | 0x80 | 0x1000 | 0x2000});
        add_face({.name = "Symbolic", .charset = SYMBOL_CHARSET, .symbol = true});
        add_face({.name = "Mincho", .charset = SHIFTJIS_CHARSET, .farEast = true});
        add_face({.name = "@Mincho", .charset = SHIFTJIS_CHARSET, .farEast = true});
        add_face({.name = "Mincho", .charset = ANSI_CHARSET});
        add_face({.name = "Type Sans", .kind = kKindAtm});
        add_face({.name = "David", .charset = HEBREW_CHARSET, .script = "Hebrew"});
        // The fallback for names that can't be resolved: the version-2.0 map and the family lookup
        // below expect Arial when they report a default, and the map also expects style 0x40.
        FMGlobals::the().defaultFont = id_of("Arial");
        FMGlobals::the().defaultStyle = 0x40;
        char config[MAX_PATH] = {};
        INIGetConfigDir(config, MAX_PATH);
        // The four numbers after a face are size factors for styles 0x40, 0x1000, 0x80 and 0x2000,
        // in that order. Tabs, blanks and empty trailing fields have to be accepted. In the
        // PostScript section the key is the face name, a hyphen and the style name, and the number
        // after the PostScript name gives residence.
        write_file(std::string(config) + "\\TVXFONT.INI",
                   "[FontMapV20]\r\n"
                   "Times=Times New Roman\t900, 950,\t1000,1050,,\r\n"
                   "Helv= Arial Black,1000,1000,1000,1000\r\n"
                   "Gone=Vanished Face,800,800,800,800\r\n"
                   "[PSResidentFonts]\r\n"
                   "Arial-Bold=Helvetica-Bold,1\r\n"
                   "Arial-Normal=Helvetica\t0\r\n"
                   "Arial-Italic=Helvetica-Oblique\r\n");
    }
};

// A sizeFactor of -7 is the value the caller's variable starts with, so it means the call must
// leave that variable alone.
struct Map20Case {
    const char *oldName;
    FMStyleWord style;
    const char *face;
    int sizeFactor;
    int usedDefault;
};

TEST_F(FontQueries, Map20FaceReadsFaceAndSizeFactorOfTheStyle) {
    const Map20Case cases[] = {
        {"Times", 0x40, "Times New Roman", 900, 0},  {"Times", 0x1000, "Times New Roman", 950, 0},
        {"Times", 0x80, "Times New Roman", 1000, 0}, {"Times", 0x2000, "Times New Roman", 1050, 0},
        {"Times", 0x100, "Times New Roman", -7, 0}, // another style leaves the factor
        {"Helv", 0x40, "Arial Black", 1000, 0},      {"Gone", 0x1000, "Arial", 1000, 1},
        {"Unmapped", 0x40, "Arial", 1000, 1},
    };
    for (const Map20Case &c : cases) {
        SCOPED_TRACE(std::string(c.oldName) + " style " + std::to_string(c.style));
        FMFontId id = 0;
        FMStyleWord style = 0;
        int factor = -7, usedDefault = -1;
        ASSERT_EQ(XFMMap20Face(c.oldName, c.style, &id, &style, &factor, &usedDefault), 1);
        EXPECT_EQ(id, id_of(c.face));
        // The default font brings the default style with it. Gone is asked for with 0x1000, its
        // Vanished Face is not in the catalogue, and the result is Arial in 0x40 with factor 1000,
        // not the 800 from its line.
        EXPECT_EQ(style, c.usedDefault ? 0x40u : c.style);
        EXPECT_EQ(factor, c.sizeFactor);
        EXPECT_EQ(usedDefault, c.usedDefault);
    }
    EXPECT_EQ(XFMMap20Face(nullptr, 0x40, nullptr, nullptr, nullptr, nullptr), 0);
}

TEST_F(FontQueries, Map20FontNameStopsAtTheFirstBlank) {
    char buffer[32] = "junk";
    EXPECT_EQ(XFMMap20FontName("Times", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Times"); // where XFMMap20Face keeps "Times New Roman"
    EXPECT_EQ(XFMMap20FontName("Helv", buffer, sizeof buffer), 1);
    EXPECT_STREQ(buffer, "Arial");
    // A short buffer cuts the name and still counts as success: size 3 holds two characters and
    // the terminator. An unmapped name fails and empties the buffer. With size 0 there is no room
    // even for a terminator, so the call fails and writes nothing.
    EXPECT_EQ(XFMMap20FontName("Helv", buffer, 3), 1);
    EXPECT_STREQ(buffer, "Ar");
    EXPECT_EQ(XFMMap20FontName("Unmapped", buffer, sizeof buffer), 0);
    EXPECT_STREQ(buffer, "");
    buffer[0] = 'x';
    EXPECT_EQ(XFMMap20FontName("Helv", buffer, 0), 0);
    EXPECT_EQ(buffer[0], 'x');
}

struct FontInfoCase {
    FMStyleWord style;
    const char *psName;
    int resident;
};

TEST_F(FontQueries, FontInfoReadsPostScriptNameAndResidence) {
    const FontInfoCase cases[] = {
        {0x1000, "Helvetica-Bold", 1},
        {0x40, "Helvetica", 0},
        {0x80, "Helvetica-Oblique", 1}, // found without a number: resident
        {0x2000, "", 0},                // no entry
    };
    // The style picks the key: 0x1000 reads Arial-Bold, 0x40 reads Arial-Normal and 0x80 reads
    // Arial-Italic. A style without an entry still succeeds, with an empty PostScript name and
    // residence 0.
    for (const FontInfoCase &c : cases) {
        SCOPED_TRACE(c.psName);
        char name[8] = "x", ps[32] = "x";
        int resident = -1;
        ASSERT_EQ(
            XFMGetFontInfo(id_of("Arial"), c.style, name, sizeof name, ps, sizeof ps, &resident),
            1);
        EXPECT_STREQ(name, "Arial");
        EXPECT_STREQ(ps, c.psName);
        EXPECT_EQ(resident, c.resident);
    }
    // Both texts are cut to their buffers with the terminator kept: four bytes hold Ari, five hold
    // Helv. An output that is null is skipped, so a caller can ask for one answer alone.
    char shortName[4] = "x", shortPs[5] = "x";
    XFMGetFontInfo(id_of("Arial Black"), 0x40, shortName, sizeof shortName, nullptr, 0, nullptr);
    EXPECT_STREQ(shortName, "Ari");
    XFMGetFontInfo(id_of("Arial"), 0x1000, nullptr, 0, shortPs, sizeof shortPs, nullptr);
    EXPECT_STREQ(shortPs, "Helv");
    EXPECT_EQ(XFMGetFontInfo(0x7777, 0x40, shortName, 4, nullptr, 0, nullptr), 0);
}

struct LanguageCase {
    const char *what;
    int language;
    FMFontId given;
    int search, useGiven, acceptAnsi;
    int result;
    FMFontId found;
};

TEST_F(FontQueries, FindFontForLanguageFollowsGivenFontThenCatalogue) {
    FMFontId arial = id_of("Arial"), mincho = id_of("Mincho", SHIFTJIS_CHARSET);
    FMFontId greekArial = id_of("Arial", GREEK_CHARSET), black = id_of("Arial Black");
    FMFontId symbolic = id_of("Symbolic", SYMBOL_CHARSET);
    // The given font's own family comes before the catalogue: Greek for Arial finds that family's
    // Greek face. Arial Black has none, so with search on Arial is taken, its name being contained
    // in Arial Black. With acceptAnsi set, the Shift-JIS face of Mincho still wins over the ANSI
    // face that was given. Where the result is 0, found keeps the -5 it started with.
    const LanguageCase cases[] = {
        {"given font has the charset", kEnglish, arial, 0, 1, 0, 1, arial},
        {"symbol face is kept", kGreek, symbolic, 0, 1, 0, 1, symbolic},
        {"family face for the charset", kGreek, arial, 0, 1, 0, 1, greekArial},
        {"family lacks charset, no search", kJapanese, black, 0, 1, 0, 0, -5},
        {"ANSI face of the family", kJapanese, id_of("Mincho"), 0, 1, 1, 1, mincho},
        {"no ANSI face: given font", kHebrew, symbolic, 0, 1, 1, 1, symbolic},
        {"search: name contained", kGreek, black, 1, 1, 0, 1, greekArial},
        {"search without a given font", kJapanese, -1, 1, 0, 0, 1, mincho},
        {"search finds nothing", 0x041e, arial, 1, 1, 0, 0, -5}, // Thai
        {"unknown language", 0x0077, arial, 1, 1, 1, 0, -5},
    };
    for (const LanguageCase &c : cases) {
        SCOPED_TRACE(c.what);
        FMFontId found = -5;
        EXPECT_EQ(XFMFindFontForLanguageID(c.language, c.given, &found, c.search, c.useGiven,
                                           c.acceptAnsi),
                  c.result);
        EXPECT_EQ(found, c.found);
    }
}

// Records each face as "name/charset", with "-" for a negated (greyed) id.
int CALLBACK record_face(FMFaceInfo *info, LPARAM user) {
    auto &list = *reinterpret_cast<std::vector<std::string> *>(user);
    list.push_back(std::string(info->typefaceName) + "/" + std::to_string(info->charset) +
                   (info->fontId < 0 ? "-" : ""));
    return 1;
}

struct ListCase {
    const char *what;
    FMListOptions options;
    int mode, language, verticalMode;
    std::vector<std::string> faces;
};

TEST_F(FontQueries, FaceListModesChooseFacesPerFamily) {
    // gdiText drops the symbol family and the ATM family in mode 0. @Mincho appears in none of the
    // expected lists, even with the wider options: the vertical family is left out by the fill.
    const FMListOptions all = {1, 1, 1, 1, 0, 0}, gdiText = {1, 0, 0, 0, 0, 0};
    // Mode 0 reports each face that passes, so Arial comes twice. Modes 1 to 3 give at most one
    // face per family. For a family without a face for the language, mode 1 drops it, mode 2
    // reports it with charset 255 and a negated id, and mode 3 reports another of its faces
    // unchanged. For Greek the symbol face counts as fitting.
    const ListCase cases[] = {
        {"mode 0 every passing face",
         gdiText,
         0,
         kEnglish,
         0,
         {"Arial/0", "Arial/161", "Arial Black/0", "Times New Roman/0", "Mincho/0", "Mincho/128",
          "David/177"}},
        {"mode 1 the language's face", all, 1, kGreek, 0, {"Arial/161", "Symbolic/2"}},
        {"mode 2 others greyed",
         all,
         2,
         kGreek,
         0,
         {"Arial/161", "Arial Black/255-", "Times New Roman/255-", "Symbolic/2", "Mincho/255-",
          "Type Sans/255-", "David/255-"}},
        {"mode 3 others as they are",
         gdiText,
         3,
         kJapanese,
         0,
         // Type Sans fails the options: its ANSI face is reported without the filter
         {"Arial/0", "Arial Black/0", "Times New Roman/0", "Mincho/128", "David/177",
          "Type Sans/0"}},
        {"vertical mode 1 Far East only", all, 0, kJapanese, 1, {"Mincho/128"}},
        {"vertical mode 2 right-to-left only", all, 0, kEnglish, 2, {"David/177"}},
        {"other vertical mode rejects", all, 0, kEnglish, 5, {}},
    };
    for (const ListCase &c : cases) {
        SCOPED_TRACE(c.what);
        FMListOptions options = c.options;
        FMListRequest request = {&options, c.mode, c.language};
        std::vector<std::string> faces;
        FMFillFaceList(record_face, LPARAM(&faces), &request, 0, 0, c.verticalMode);
        // The order of the walk is not checked; sorting both sides still catches a face reported
        // twice or left out.
        std::sort(faces.begin(), faces.end());
        std::vector<std::string> expected = c.faces;
        std::sort(expected.begin(), expected.end());
        EXPECT_EQ(faces, expected);
    }
}

TEST_F(FontQueries, FilteredWalkBySymbolAndKind) {
    // Of the ten faces one is symbol and one is ATM, which leaves 10 - 1 - 1 = 8 for GDI text.
    // @Mincho counts here, unlike in the face lists above.
    struct Case {
        int symbol, nonSymbol, gdi, atm;
        size_t count;
    } cases[] = {{1, 0, 1, 1, 1}, {0, 1, 0, 1, 1}, {0, 1, 1, 0, 8}, {1, 1, 1, 1, 10}};
    for (const Case &c : cases) {
        SCOPED_TRACE(c.count);
        std::vector<std::string> out;
        FMEnumFacesFiltered(
            [](FMFaceInfo *info, LPARAM user) {
                reinterpret_cast<std::vector<std::string> *>(user)->push_back(info->typefaceName);
                return 1;
            },
            LPARAM(&out), c.symbol, c.nonSymbol, c.gdi, c.atm, 0, 0);
        EXPECT_EQ(out.size(), c.count);
    }
}

TEST_F(FontQueries, FarEastAndCharsetAnswers) {
    FMFontId mincho = id_of("Mincho", SHIFTJIS_CHARSET);
    FMFontId vertical = id_of("@Mincho", SHIFTJIS_CHARSET);
    // Yes comes back as -1 here but as 1 from XFMIsVerticalFont, so test for nonzero and don't
    // compare with 1. The ANSI face of the same family is not Japanese: the answer is per face.
    EXPECT_EQ(XFMIsJapaneseFont(mincho), -1);
    EXPECT_EQ(XFMIsJapaneseFont(id_of("Mincho")), 0);
    EXPECT_EQ(XFMIsVerticalFont(vertical), 1);
    EXPECT_EQ(XFMIsVerticalFont(mincho), 0);
    // The second argument picks the form, 1 for vertical and 0 for horizontal, by going between
    // Mincho and @Mincho. A font already in that form, or one without a counterpart such as Arial,
    // comes back unchanged; an invalid id gives 0.
    EXPECT_EQ(XFMGetAlternateJapaneseFont(mincho, 1), vertical);
    EXPECT_EQ(XFMGetAlternateJapaneseFont(vertical, 0), mincho);
    EXPECT_EQ(XFMGetAlternateJapaneseFont(mincho, 0), mincho);
    EXPECT_EQ(XFMGetAlternateJapaneseFont(id_of("Arial"), 1), id_of("Arial"));
    EXPECT_EQ(XFMGetAlternateJapaneseFont(0x7777, 1), 0);
    EXPECT_EQ(XFMIsRTLFont(id_of("David", HEBREW_CHARSET)), 1);
    EXPECT_EQ(XFMIsRTLFont(id_of("Arial")), 0);

    int charset = -1;
    // A failed query still fills the output with a default, DEFAULT_CHARSET here and code page
    // 1252 below, so the return value is what tells failure from an answer.
    EXPECT_EQ(XFMGetCharSet(0x7777, &charset), 0);
    EXPECT_EQ(charset, DEFAULT_CHARSET);
    EXPECT_EQ(XFMGetCharSet(mincho, &charset), 1);
    EXPECT_EQ(charset, SHIFTJIS_CHARSET);
    int codePage = 0;
    EXPECT_EQ(XFMGetCodePage(mincho, &codePage), 1);
    EXPECT_EQ(codePage, 932);
    EXPECT_EQ(XFMGetCodePage(0x7777, &codePage), 0);
    EXPECT_EQ(codePage, 1252);

    EXPECT_EQ(XFMToUpper('a', ANSI_CHARSET), UINT('A'));
    EXPECT_EQ(XFMToUpper(0xe9, ANSI_CHARSET), 0xc9u);
    // In Shift-JIS 0xe9 is the first byte of a two-byte character, so changing its case would
    // corrupt the text; ASCII letters still convert. A value above one byte, such as 0x141, is
    // returned as it is.
    EXPECT_EQ(XFMToUpper(0xe9, SHIFTJIS_CHARSET), 0xe9u);
    EXPECT_EQ(XFMToLower(0x141, ANSI_CHARSET), 0x141u);
    EXPECT_EQ(XFMToLower('Q', SHIFTJIS_CHARSET), UINT('q'));
}

TEST_F(FontQueries, DefaultFarEastFontIsTheFarEastFaceOfTheLibrarysDefaultFamily) {
    // The default name follows the Windows language, so the language is set before the name is
    // read, and the faces are then built from whatever name comes back.
    TvxI18nSetWindowsLanguage(I18N_LANG_JAPANESE);
    char name[LF_FACESIZE] = {};
    ASSERT_GT(I18NGetDefaultFarEastFontName(name, LF_FACESIZE), 0);
    add_face({.name = name, .charset = SHIFTJIS_CHARSET, .farEast = true});
    add_face({.name = name, .charset = ANSI_CHARSET});
    add_face({.name = std::string("@") + name, .charset = SHIFTJIS_CHARSET, .farEast = true});
    FMFontId farEast = id_of(name, SHIFTJIS_CHARSET);
    FMFontId vertical = id_of(std::string("@") + name, SHIFTJIS_CHARSET);
    struct {
        const char *what;
        FMFontId id;
        int expected;
    } const cases[] = {
        {"Far East face of the default", farEast, 1},
        {"its face that is not Far East", id_of(name), 0},
        {"the vertical family", vertical, 0},
        {"another Far East family", id_of("Mincho", SHIFTJIS_CHARSET), 0},
        {"invalid id", 0x7777, 0},
    };
    for (const auto &c : cases)
        EXPECT_EQ(XFMIsDefaultFarEastFont(c.id), c.expected) << c.what;
    EXPECT_EQ(XFMGetDefaultFarEastFontIndex(0), farEast);
    EXPECT_EQ(XFMGetDefaultFarEastFontIndex(1), vertical);
}

TEST_F(FontQueries, DefaultFarEastFontIndexTakesTheLastFamilyOfTheName) {
    TvxI18nSetDefaultFarEastFontName("Gothic");
    add_face({.name = "Gothic", .charset = SHIFTJIS_CHARSET, .farEast = true});
    add_face({.name = "Gothic", .charset = SHIFTJIS_CHARSET, .farEast = true, .kind = kKindAtm});
    FMFontId first = id_of("Gothic", SHIFTJIS_CHARSET);
    // Both faces share name and charset, but the other kind makes a second family, and id_of finds
    // the first. Families are numbered from 1, so size() is the number of the last one. Both count
    // as the default by name, yet the index call settles on the later.
    FMFontId last = make_font_id(FMFontCatalogue::the().size(), SHIFTJIS_CHARSET);
    ASSERT_NE(first, last);
    EXPECT_EQ(XFMIsDefaultFarEastFont(first), 1);
    EXPECT_EQ(XFMIsDefaultFarEastFont(last), 1);
    EXPECT_EQ(XFMGetDefaultFarEastFontIndex(0), last);
    EXPECT_EQ(XFMGetDefaultFarEastFontIndex(1), last); // no vertical family: the face itself
}

TEST_F(FontQueries, DefaultFarEastFontIndexPerDefaultName) {
    FMFontId mincho = id_of("Mincho", SHIFTJIS_CHARSET);
    FMFontId vertical = id_of("@Mincho", SHIFTJIS_CHARSET);
    // An expected 0 means that no default Far East font was found. A leading @ in the default name
    // makes no difference: @Mincho gives the same pair as Mincho.
    struct {
        const char *what;
        LANGID language;
        const char *name; // null: the language's default
        FMFontId horizontal, verticalForm;
    } const cases[] = {
        {"a family with a Far East face", I18N_LANG_ENGLISH, "Mincho", mincho, vertical},
        {"named by its vertical family", I18N_LANG_ENGLISH, "@Mincho", mincho, vertical},
        {"a family without a Far East face", I18N_LANG_ENGLISH, "Arial", 0, 0},
        {"a family not in the catalogue", I18N_LANG_ENGLISH, "Nowhere", 0, 0},
        {"the Japanese default, absent", I18N_LANG_JAPANESE, nullptr, 0, 0},
        {"Western Windows has none", I18N_LANG_ENGLISH, nullptr, 0, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TvxI18nSetWindowsLanguage(c.language);
        // Set again on each pass, so a name from the case before can't carry over; null goes back
        // to the default of the language.
        TvxI18nSetDefaultFarEastFontName(c.name);
        EXPECT_EQ(XFMGetDefaultFarEastFontIndex(0), c.horizontal);
        EXPECT_EQ(XFMGetDefaultFarEastFontIndex(1), c.verticalForm);
    }
}

TEST_F(FontQueries, EnumFaceReportsASymbolFamilyWithTextFlagForBothAnswers) {
    add_face({.name = "Dual", .symbol = true});
    PHYSFACEDATA *dual = FMFaceFromId(id_of("Dual"));
    ASSERT_NE(dual, nullptr);
    // With both flags the face passes for text and for symbols, while Symbolic may show up just
    // for symbol 1. The pointer leads into the catalogue itself, which is why the walk sees the
    // change.
    dual->flags |= kFaceSymbol | kFaceNonSymbol;
    for (int symbol : {0, 1}) {
        SCOPED_TRACE(symbol);
        std::vector<std::string> names;
        XFMEnumFace(
            [](FMFaceInfo *info, LPARAM user) {
                reinterpret_cast<std::vector<std::string> *>(user)->push_back(info->typefaceName);
                return 1;
            },
            LPARAM(&names), symbol);
        EXPECT_NE(std::find(names.begin(), names.end(), "Dual"), names.end());
        EXPECT_EQ(std::find(names.begin(), names.end(), "Symbolic") != names.end(), symbol == 1);
    }
}

TEST_F(FontQueries, FaceFromFamilyAndDocumentPresence) {
    FMFaceInfo info;
    int usedDefault = -1;
    // A null usedDefault makes the call fail even though Arial Black exists. With the pointer
    // given, an unknown family succeeds with the default font and the flag tells of the
    // substitution.
    EXPECT_EQ(XFMGetFaceFromFamily("Arial Black", 0, &info, nullptr), 0);
    ASSERT_EQ(XFMGetFaceFromFamily("Nowhere", 0, &info, &usedDefault), 1);
    EXPECT_EQ(usedDefault, 1);
    EXPECT_STREQ(info.typefaceName, "Arial");
    EXPECT_EQ(XFMDocumentFontsPresent(0), 0);
    EXPECT_EQ(XFMSetKernPairExceptions(1, 2, 3, 4, 5), 0);
    EXPECT_EQ(XFMSetTrackingScaleFactor(1, 2, 3), 0);
}

} // namespace
