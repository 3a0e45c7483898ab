// Font-mapping sessions on generated fonts: entries set once per request, the catalogue, the
// device and the style hint before the PANOSE engine, how each result was found, the record of
// LOGFONT access slots, and the PANOSE exports.
#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "font_manager_fixture.h"
#include "fontbay/document_fonts.h"
#include "fontbay/face_lookup.h"
#include "fontbay/fontbay.h"
#include "fontbay/panose/settings_file.h"
#include "tests/fontbay/panose/panose_kinds.h"
#include "tvxutl/ini.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Any value but 0 will do for a document: owner 0 means that no document asks, and then the
// mapping calls catalogue nothing. kOwner + 1 serves as a second document.
constexpr int kOwner = 7;
constexpr BYTE kAnsi = ANSI_CHARSET;
constexpr BYTE kCyrillic = RUSSIAN_CHARSET;
// Bit 2 of ulCodePageRange1. A font generated with this value alone has bit 0 clear, so it offers
// Cyrillic but not Latin 1.
constexpr uint32_t kCyrillicCodePage = 1u << 2;

// A session ended with the scope.
class Session {
public:
    // The handle belongs to this object from here on. Copying is deleted because two copies would
    // end the same session twice.
    Session() : handle_(XFMBeginMapFonts()) {}
    ~Session() { XFMEndMapFonts(handle_); }
    Session(const Session &) = delete;
    Session &operator=(const Session &) = delete;
    FMMapSessionHandle get() const { return handle_; }

    // Gives the entry's index, which later reads of the mapping take, or -1 on refusal. A null
    // style means that no style is asked, which is a different entry from one that asks for
    // kRegular.
    int set(const char *name, BYTE charset, const FMStyleWord *style = nullptr) {
        return XFMSetMapFont(handle_, name, charset, style, nullptr, nullptr);
    }

private:
    FMMapSessionHandle handle_;
};

// The starting values are marks that no successful call is expected to give, so a field that still
// holds -9 or 0xDEAD shows that the call did not write it.
struct Mapping {
    int result = -9;
    FMFontId id = -9;
    FMStyleWord style = 0xDEAD;
    int kind = -9;
};

// Does not judge the result: for an index the session lacks, result becomes 0 and the other three
// fields keep their marks.
Mapping mapping_of(const Session &session, int index) {
    Mapping m;
    m.result = XFMGetFontMappingEx(session.get(), index, &m.id, &m.style, &m.kind);
    return m;
}

// An id that cannot be filled in gives an empty string, so a comparison with an expected name
// fails instead of reading an unfilled record.
std::string typeface_name(FMFontId id) {
    FMFaceInfo info;
    return FMFillFaceInfo(id, &info) ? info.typefaceName : "";
}

FMFontId id_of(const char *name, BYTE charset = ANSI_CHARSET) {
    return FMFindFontId(name, charset);
}

// A file that cannot be opened gives an empty vector, which callers must check before they install
// the bytes.
std::vector<uint8_t> file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Installs its fonts but does not start the font manager. Each test calls start() itself, because
// some must first prepare the settings folder, and others must install a font after the catalogue
// is built.
class FontMapping : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
        install("CYR.TTF", {u"Cyr Sans", u"Regular", 400, 0x40, kCyrillicCodePage});
    }

    // The font manager with Tvx Sans as its default font.
    static void start(int noAtmFonts = 0) {
        // A nonzero noAtmFonts starts the manager with Type 1 fonts off. The default font can only
        // be set after this call, since its id is looked up in the catalogue that the start
        // builds.
        ASSERT_EQ(XFMInitFontManagerEx(0, noAtmFonts, 0), 1);
        ASSERT_EQ(XFMSetDefaultFont(FMFindFontId("Tvx Sans", ANSI_CHARSET), kRegular), 1);
    }

    static FMFontId default_font() {
        FMFontId id = kNoFont;
        FMStyleWord style = 0;
        XFMGetDefaultFont(&id, &style);
        return id;
    }
};

// Indexes count up from 0 in the order in which new entries appear. An entry is known by its exact
// name, its charset, and its style or the lack of one. A repeat gives back the old index, so the
// last step, equal to the first, returns 0 although four other entries were made in between.
TEST_F(FontMapping, SetMapFontGivesOneEntryPerNameCharsetAndStyle) {
    start();
    Session session;
    // bold and bold2 hold the same value at different addresses. Both must give index 3, which
    // shows that styles are compared by value and not by pointer.
    const FMStyleWord bold = kBold, bold2 = kBold, italic = kItalic;
    struct Step {
        const char *what;
        const char *name;
        BYTE charset;
        const FMStyleWord *style;
        int index;
    } steps[] = {
        {"first font", "Geneva", kAnsi, nullptr, 0},
        {"same again", "Geneva", kAnsi, nullptr, 0},
        {"other charset", "Geneva", kCyrillic, nullptr, 1},
        {"name differs in case", "geneva", kAnsi, nullptr, 2},
        {"with a style", "Geneva", kAnsi, &bold, 3},
        {"the same style word elsewhere", "Geneva", kAnsi, &bold2, 3},
        {"another style", "Geneva", kAnsi, &italic, 4},
        {"without a style again", "Geneva", kAnsi, nullptr, 0},
    };
    for (const Step &s : steps)
        EXPECT_EQ(session.set(s.name, s.charset, s.style), s.index) << s.what;
    EXPECT_EQ(XFMSetMapFont(session.get(), nullptr, kAnsi, nullptr, nullptr, nullptr), -1);
    EXPECT_EQ(XFMSetMapFont(nullptr, "Geneva", kAnsi, nullptr, nullptr, nullptr), -1);
}

// The session holds one entry, so index 0 is the only valid one. The tries are one below it, one
// past it and one far past it.
TEST_F(FontMapping, ReadingAnEntryTheSessionLacksLeavesTheOutputsAlone) {
    start();
    Session session;
    session.set("Tvx Sans", kAnsi);
    ASSERT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0);
    for (int index : {-1, 1, 1000}) {
        Mapping m = mapping_of(session, index);
        EXPECT_EQ(m.result, 0) << index;
        EXPECT_EQ(m.id, -9) << index;
        EXPECT_EQ(m.style, 0xDEADu) << index;
        EXPECT_EQ(m.kind, -9) << index;
    }
    Mapping none;
    none.result = XFMGetFontMappingEx(nullptr, 0, &none.id, &none.style, &none.kind);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.id, -9);
}

// Three entries for one family differ only in style: one the face has, one it lacks, and none at
// all. All must reach the same font id, and only the style that comes back differs.
TEST_F(FontMapping, FontsTheCatalogueHoldsAreFoundAsNamed) {
    start();
    Session session;
    // The shift binds before the or, so bold is the bold style bit plus a 1 in the underline
    // field. Tvx Sans is installed as regular, bold and italic only, so medium asks for a weight
    // that it lacks.
    const FMStyleWord bold = kBold | 1u << kUnderlineShift, medium = 0x100;
    const int asked = session.set("Tvx Sans", kAnsi, &bold);
    const int hinted = session.set("Tvx Sans", kAnsi, &medium);
    const int plain = session.set("Tvx Sans", kAnsi);
    ASSERT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0);
    const FMFontId sans = id_of("Tvx Sans");

    Mapping m = mapping_of(session, asked);
    EXPECT_EQ(m.result, 1);
    EXPECT_EQ(m.kind, FM_MAPPED_AS_NAMED);
    EXPECT_EQ(m.id, sans);
    EXPECT_EQ(m.style, bold) << "the older fields come along";

    m = mapping_of(session, hinted);
    EXPECT_EQ(m.kind, FM_MAPPED_AS_NAMED);
    EXPECT_EQ(m.id, sans);
    EXPECT_EQ(m.style, kRegular) << "medium is missing: the nearest style the face offers";

    m = mapping_of(session, plain);
    EXPECT_EQ(m.kind, FM_MAPPED_AS_NAMED);
    EXPECT_EQ(m.id, sans);
    EXPECT_EQ(m.style & kStyleBits, 0u) << "no style was asked";
    // The style passed here has no style bits set, as the line above checks. The access must still
    // open and report the same font.
    int handle = XFMBeginFontAccess(nullptr, m.id, m.style, 24, nullptr, 0, 0);
    EXPECT_NE(handle, 0) << "an access takes the entry's style";
    FMFontId accessId = kNoFont;
    FMStyleWord accessStyle = 0;
    EXPECT_EQ(XFMGetIndexAndStyle(handle, &accessId, &accessStyle), 1);
    EXPECT_EQ(accessId, sans);
    XFMEndFontAccess(handle);
}

// Even with an owner given, a name set without a style must not lead to a new catalogue entry.
// Compare the device font test, where the same call with a style adds one.
TEST_F(FontMapping, AnUnknownNameWithoutStyleGoesStraightToTheEngine) {
    start();
    const int families = FMFontCatalogue::the().size();
    Session session;
    session.set("No Such Family", kAnsi);
    // Starts at -1 so that the 0 expected below proves that the call wrote it.
    int changed = -1;
    ASSERT_EQ(XFMMapFontsEx(session.get(), 1, nullptr, kOwner, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_EQ(FMFontCatalogue::the().size(), families) << "nothing catalogued";
    Mapping m = mapping_of(session, 0);
    EXPECT_NE(m.kind, FM_MAPPED_AS_NAMED);
    EXPECT_TRUE(FMIsValidFontId(m.id));
}

// A family installed after the catalogue was built: GDI has it, the catalogue does not.
TEST_F(FontMapping, DeviceFontsJoinTheCatalogueOnlyForAnOwnerOutsideSubsetMode) {
    // The start must come before the install, or the new family would be in the catalogue from the
    // beginning and no case could show it being added.
    start();
    install_family("LATE", u"Late Sans");
    // Makes sure that GDI really lists the family. Without this, the two cases that expect nothing
    // to be added would pass for the wrong reason.
    ASSERT_GT(gdi_fonts_of("Late Sans"), 0);
    const int families = FMFontCatalogue::the().size();
    const FMStyleWord bold = kBold;
    struct Case {
        const char *what;
        bool subset;
        int owner;
        bool added;
    } cases[] = {
        {"owner 0", false, 0, false},
        {"subset mode", true, kOwner, false},
        {"an owner", false, kOwner, true},
    };
    // The case that adds the font must stay last. The catalogue keeps what it added, so a case run
    // after it would see families + 1 and find Late Sans as named.
    for (const Case &c : cases) {
        Session session;
        session.set("Late Sans", kAnsi, &bold);
        int changed = -1;
        int result = c.subset ? XFMMapFontsToSubsetEx(session.get(), 1, nullptr, c.owner, &changed)
                              : XFMMapFontsEx(session.get(), 1, nullptr, c.owner, &changed);
        ASSERT_EQ(result, 0) << c.what;
        Mapping m = mapping_of(session, 0);
        EXPECT_EQ(changed, c.added ? 1 : 0) << c.what;
        EXPECT_EQ(m.kind == FM_MAPPED_AS_NAMED, c.added) << c.what;
        EXPECT_EQ(FMFontCatalogue::the().size(), families + (c.added ? 1 : 0)) << c.what;
        if (!c.added)
            continue;
        // The new typeface must carry the owner's id, which marks it as a document font of that
        // document, and the kind that tells where it was found.
        PHYSTYPEFACE *typeface = nullptr;
        ASSERT_TRUE(FMFaceFromId(m.id, &typeface)) << c.what;
        EXPECT_STREQ(typeface->name, "Late Sans");
        EXPECT_TRUE(typeface->is_document());
        EXPECT_EQ(typeface->documentId, kOwner);
        EXPECT_EQ(typeface->kind, kKindGdi) << "found on the display";
        EXPECT_EQ(m.style, bold);
    }
}

// A URW Type 1 font installed after the catalogue was built: the type manager has it (and shows
// it to GDI), the catalogue does not.
TEST_F(FontMapping, AFontOnlyTheTypeManagerHasIsAddedAsItsFontWhileType1IsOn) {
    const std::string folder = "/usr/share/fonts/type1/urw-base35/";
    // The bytes are read once, up front, so that each pass can install them after its own start. A
    // missing set stops the test here.
    auto metrics = file_bytes(folder + "NimbusSans-Regular.afm");
    auto font = file_bytes(folder + "NimbusSans-Regular.t1");
    ASSERT_FALSE(metrics.empty() || font.empty()) << "the URW base-35 fonts are installed";
    // Type 1 on comes first on purpose. Nothing here removes the two files after a pass, so a
    // later pass with Type 1 on could already find them when it builds its catalogue, and the
    // check for kNoFont before the mapping would fail.
    for (int type1Off : {0, 1}) {
        reset_font_manager();
        start(type1Off);
        tvx::testing::install_font("NimbusSans-Regular.afm", metrics);
        tvx::testing::install_font("NimbusSans-Regular.t1", font);
        // The precondition of both passes: the font is not catalogued yet. In the second pass this
        // holds although the files are already in the folder, because Type 1 is off.
        ASSERT_EQ(FMFindFontId("Nimbus Sans", kAnsi), kNoFont);
        Session session;
        const FMStyleWord regular = kRegular;
        session.set("Nimbus Sans", kAnsi, &regular);
        int changed = -1;
        ASSERT_EQ(XFMMapFontsEx(session.get(), 1, nullptr, kOwner, &changed), 0);
        Mapping m = mapping_of(session, 0);
        PHYSTYPEFACE *typeface = nullptr;
        if (type1Off) {
            EXPECT_EQ(changed, 0);
            EXPECT_NE(m.kind, FM_MAPPED_AS_NAMED);
            EXPECT_EQ(FMFindFontId("Nimbus Sans", kAnsi), kNoFont);
            continue;
        }
        EXPECT_EQ(changed, 1);
        EXPECT_EQ(m.kind, FM_MAPPED_AS_NAMED);
        ASSERT_TRUE(FMFaceFromId(m.id, &typeface));
        // GDI shows this font as well, yet the entry must be of the type manager's kind, unlike
        // Late Sans above, which gets kKindGdi.
        EXPECT_EQ(typeface->kind, kKindAtm);
        EXPECT_EQ(typeface->documentId, kOwner);
    }
}

TEST_F(FontMapping, ANameTooLongForALogfontIsNeverFoundOnTheDevice) {
    start();
    install_family("LATE", u"Late Sans");
    // 9 letters and 40 more make 49, while lfFaceName holds 31 and a terminating null. The name
    // begins with that of an installed family, so a lookup that matched on a shortened name or a
    // prefix might find Late Sans by mistake.
    std::string longName = "Late Sans" + std::string(40, 'x');
    const FMStyleWord regular = kRegular;
    Session session;
    // The same name is set with and without a style, which gives entries 0 and 1, so both ways
    // through the mapping are tried.
    session.set(longName.c_str(), kAnsi, &regular);
    session.set(longName.c_str(), kAnsi);
    int changed = -1;
    ASSERT_EQ(XFMMapFontsEx(session.get(), 1, nullptr, kOwner, &changed), 0);
    EXPECT_EQ(changed, 0);
    EXPECT_NE(mapping_of(session, 0).kind, FM_MAPPED_AS_NAMED);
    EXPECT_NE(mapping_of(session, 1).kind, FM_MAPPED_AS_NAMED);
}

// How each kind comes about, and what XFMGetFontMapping and XFMMapFontEx say of it.
TEST_F(FontMapping, DefaultUsedFollowsTheKind) {
    start();
    struct Case {
        const char *what;
        const char *name;
        BYTE charset;
        int kind;
        std::string face;
    } cases[] = {
        {"catalogued", "Tvx Sans", kAnsi, FM_MAPPED_AS_NAMED, "Tvx Sans"},
        {"any font of the charset", "No Such Family", kCyrillic, FM_MAPPED_SUBSTITUTE, "Cyr Sans"},
        {"the preferences' default (its stand-in)", "No Such Family", kAnsi,
         FM_MAPPED_PREFS_DEFAULT, typeface_name(default_font())},
    };
    // Cyr Sans is the only installed font with the Cyrillic bit, so the second case can end
    // nowhere else. For the Latin charset the same unknown name falls through to the default.
    for (const Case &c : cases) {
        Session session;
        session.set(c.name, c.charset);
        ASSERT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0) << c.what;
        Mapping m = mapping_of(session, 0);
        EXPECT_EQ(m.kind, c.kind) << c.what;
        EXPECT_EQ(typeface_name(m.id), c.face) << c.what;
        // The kinds are ordered: those up to FM_MAPPED_SUBSTITUTE count as a real match and give
        // 1, and the defaults after it give 0. The code relies on that order, so a new kind must
        // be placed on the right side.
        EXPECT_EQ(m.result, c.kind <= FM_MAPPED_SUBSTITUTE ? 1 : 0) << c.what;

        FMFontId id = -9;
        FMStyleWord style = 0;
        int defaultUsed = -9;
        // The call for a single font returns 1 even when it had to fall back; only defaultUsed
        // tells. It is the reverse of the session's result: the unknown name gives result 1 and
        // defaultUsed 0 for Cyrillic, but 0 and 1 for Latin.
        ASSERT_EQ(XFMMapFontEx(c.name, c.charset, nullptr, nullptr, &id, &style, 0, &defaultUsed),
                  1);
        EXPECT_EQ(id, m.id) << c.what;
        EXPECT_EQ(defaultUsed, m.result == 0 ? 1 : 0) << c.what;
    }
}

TEST_F(FontMapping, AnEngineThatCannotOpenLeavesTheFontManagersDefault) {
    // A folder where the settings file belongs: the engine can neither read nor replace it.
    char custom[MAX_PATH] = "";
    ASSERT_GT(INIGetCustomDir(custom, sizeof custom), 0);
    // Must happen before anything opens the engine. CreateDirectoryA fails if the name is taken,
    // so this also relies on the fresh platform root.
    ASSERT_TRUE(CreateDirectoryA((std::string(custom) + "\\panose100.bin").c_str(), nullptr));
    start();
    EXPECT_EQ(XFMIsPanoseMappingEnabled(), 0);
    FMFontId id = -9;
    FMStyleWord style = 0;
    int defaultUsed = -9;
    ASSERT_EQ(XFMMapFontEx("No Such Family", kAnsi, nullptr, nullptr, &id, &style, 0, &defaultUsed),
              1);
    EXPECT_EQ(id, default_font());
    EXPECT_EQ(defaultUsed, 1);
    Session session;
    session.set("No Such Family", kAnsi);
    ASSERT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0);
    // This kind differs from FM_MAPPED_PREFS_DEFAULT, which needs a working engine with its
    // preferences. Both count as a default, but only this one comes from the font manager alone.
    EXPECT_EQ(mapping_of(session, 0).kind, FM_MAPPED_FM_DEFAULT);
    // Not initialised, because the call must write it even when it returns 0; the check of
    // number[0] depends on that.
    BYTE number[10];
    EXPECT_EQ(XFMGetPanoseNumberFromName("Arial", number), 0);
    EXPECT_EQ(number[0], 1);
}

TEST_F(FontMapping, AMissingPreferencesDefaultStandsInForThisRunOnly) {
    start();
    ASSERT_EQ(XFMIsPanoseMappingEnabled(), 1) << "opens the engine";
    char custom[MAX_PATH] = "";
    INIGetCustomDir(custom, sizeof custom);
    const std::string path = std::string(custom) + "\\panose100.bin";
    Session session;
    session.set("No Such Family", kAnsi);
    ASSERT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0);
    Mapping m = mapping_of(session, 0);
    EXPECT_EQ(m.kind, FM_MAPPED_PREFS_DEFAULT);
    EXPECT_EQ(m.id, default_font());
    reset_font_manager(); // closes the engine, saving only what changed
    // The image comes as a global memory handle: it must be locked before it is read, unlocked
    // after, and then given back through FreeExceptionsFile.
    HGLOBAL settings = ReadExceptionsFile(path.c_str());
    ASSERT_NE(settings, nullptr);
    auto *image = static_cast<PanoseSettings *>(GlobalLock(settings));
    EXPECT_STREQ(image->preferences.defaultName, kPanosePrefsDefaultFont);
    GlobalUnlock(settings);
    FreeExceptionsFile(settings);
}

// The return value and the number are separate answers. An unknown name is a success with the
// number kPanoseUnknown, and an unknown face is a failure that still fills in kPanoseUnknown.
// Arial is not installed, so its number is found by name alone.
TEST_F(FontMapping, PanoseExportsAnswerForNamesAndFaces) {
    start();
    BYTE number[10] = {};
    EXPECT_EQ(XFMGetPanoseNumberFromName("Arial", number), 1);
    EXPECT_EQ(PanoseNumber(std::to_array(number)), (PanoseNumber{2, 11, 6, 4, 2, 2, 2, 2, 2, 4}));
    EXPECT_EQ(XFMGetPanoseNumberFromName("No Such Family", number), 1);
    EXPECT_EQ(PanoseNumber(std::to_array(number)), kPanoseUnknown);
    // The check before left kPanoseUnknown in the buffer. Clearing it makes the next check prove
    // that the failing call writes the number itself.
    std::memset(number, 0, sizeof number);
    EXPECT_EQ(XFMGetPanoseNumber(fontbay::make_font_id(999, 0), kRegular, number), 0);
    EXPECT_EQ(PanoseNumber(std::to_array(number)), kPanoseUnknown);
    EXPECT_EQ(XFMGetPanoseNumber(id_of("Tvx Sans"), kBold, number), 1);
    EXPECT_EQ(XFMGetPanoseNumber(id_of("Tvx Sans"), kBold, nullptr), 0);
}

// stopAfter is the number of names after which the callback asks the enumeration to end. It must
// outlive the call, since the callback gets only its address.
struct Reported {
    std::vector<std::string> names;
    int stopAfter;
};

int CALLBACK collect(const char *name, int, const char *, const void *record, LPARAM user) {
    auto &r = *reinterpret_cast<Reported *>(user);
    uint16_t index = 0;
    // The record starts with a 16-bit face index. Copying the bytes avoids any demand on the
    // alignment of the pointer.
    std::memcpy(&index, record, sizeof index);
    r.names.push_back(std::string(name) + "#" + std::to_string(index));
    // Nonzero goes on and 0 stops. With stopAfter 1, the first name makes the size 1, and 1 < 1 is
    // false, so no second call should follow.
    return int(r.names.size()) < r.stopAfter;
}

TEST_F(FontMapping, AvailablePanoseFontsAreEveryStyleOfEveryFace) {
    start();
    // The limit of 1000 is meant to be out of reach, so that the whole list is collected.
    Reported all{{}, 1000};
    ASSERT_EQ(XFMEnumAvailablePanoseFonts(collect, reinterpret_cast<LPARAM>(&all)), 1);
    const std::string sans = std::to_string(font_id_index(id_of("Tvx Sans")));
    // Builds names such as "Tvx Sans-Bold#" followed by the family's index, in the form that
    // collect stores. The regular face is reported as Normal.
    for (const char *style : {"-Normal#", "-Italic#", "-Bold#"})
        EXPECT_NE(std::find(all.names.begin(), all.names.end(), "Tvx Sans" + (style + sans)),
                  all.names.end())
            << style;
    Reported one{{}, 1};
    XFMEnumAvailablePanoseFonts(collect, reinterpret_cast<LPARAM>(&one));
    EXPECT_EQ(one.names.size(), 1u) << "a callback's 0 stops";
}

// The LOGFONT slots: italic is a style bit, underline and strike-out are their own kinds.
TEST_F(FontMapping, TheFaceOfALogfontSlotCarriesItsDecorations) {
    start();
    struct Case {
        const char *what;
        BYTE italic, underline, strikeOut;
        FMStyleWord style;
    } cases[] = {
        {"italic", 1, 0, 0, kItalic},
        {"underlined", 0, 1, 0, kRegular | 1u << kUnderlineShift},
        {"struck out", 0, 0, 1, kRegular | 1u << kStrikeOutShift},
        {"bold, all three", 1, 1, 1, kBoldItalic | 1u << kUnderlineShift | 1u << kStrikeOutShift},
    };
    for (const Case &c : cases) {
        LOGFONTA lf = {};
        std::strcpy(lf.lfFaceName, "Tvx Sans");
        // Weight comes from the expected style. kBoldItalic is tested beside kBold because it is a
        // style bit of its own and not the two bits together; if it were, the plain italic case
        // would also get 700.
        lf.lfWeight = c.style & (kBold | kBoldItalic) ? 700 : 400;
        lf.lfItalic = c.italic;
        lf.lfUnderline = c.underline;
        lf.lfStrikeOut = c.strikeOut;
        // Slots have negative ids, which keeps them apart from catalogue ids. Slot n is -(n + 1),
        // so slot 0 is -1 and slot 2 is -3. The face read through a slot reports that tag as its
        // fontId, not the id of the catalogued font.
        FMFontId tag = FMSlotForLogfont(&lf);
        ASSERT_LT(tag, 0) << c.what;
        FMFaceInfo info;
        ASSERT_EQ(XFMGetFace(tag, &info), 1) << c.what;
        EXPECT_STREQ(info.typefaceName, "Tvx Sans") << c.what;
        EXPECT_EQ(info.fontId, tag) << c.what;
        EXPECT_EQ(FMStyleWord(info.styleMask), c.style) << c.what;
    }
    // The cases above have filled slots, so they are emptied first; otherwise -3 might still name
    // a face.
    FMInitCaches();
    FMFaceInfo info;
    EXPECT_EQ(XFMGetFace(-3, &info), 0) << "slot 2 holds no LOGFONT";
    EXPECT_EQ(XFMGetFace(id_of("Tvx Sans"), nullptr), 0);
    EXPECT_EQ(XFMGetFace(id_of("Tvx Sans"), &info), 1);
}

// Returns 1 each time so that the enumeration runs to its end and the count is complete.
int CALLBACK count_face(FMFaceInfo *, LPARAM user) {
    ++*reinterpret_cast<int *>(user);
    return 1;
}

// Counts are compared with the one taken before the font was added, so the test does not depend on
// how many faces are installed. The owner sees one more; a plain enumeration and another document
// see the old number.
TEST_F(FontMapping, EnumFaceShowsDocumentFontsOnlyToTheirDocument) {
    start();
    int before = 0;
    XFMEnumFace(count_face, reinterpret_cast<LPARAM>(&before), 0);
    ASSERT_GE(FMAddDocumentFont("Doc Face", kAnsi, kRegular, kOwner, nullptr, 1), 0);
    int plain = 0, own = 0, other = 0;
    XFMEnumFace(count_face, reinterpret_cast<LPARAM>(&plain), 0);
    XFMEnumFaceEx(count_face, reinterpret_cast<LPARAM>(&own), 0, kOwner);
    XFMEnumFaceEx(count_face, reinterpret_cast<LPARAM>(&other), 0, kOwner + 1);
    EXPECT_EQ(plain, before);
    EXPECT_EQ(own, before + 1);
    EXPECT_EQ(other, before);
}

} // namespace

namespace {

// The machine's installed font set.
class InstalledMapping : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        // Must stand between the two calls around it: the base SetUp switches fontconfig off, and
        // the catalogue is built at initialisation, so a later switch would come after it.
        tvx::testing::use_fontconfig(true);
        ASSERT_EQ(XFMInitFontManager(), 1);
    }
};

// Needs these three families on the machine. A lacking style must not count as a lacking font: the
// result is still as named, with the nearest style that the face offers. Z003 shows that even
// kRegular can be the style that is missing.
TEST_F(InstalledMapping, AStyleTheFaceLacksIsFoundThroughItsNearestStyle) {
    constexpr FMStyleWord kExtraLight = 0x4; // class 200 upright
    struct Case {
        const char *family;
        FMStyleWord style;
        bool asNamed; // the face has the style itself
    } cases[] = {
        {"DejaVu Sans Light", kExtraLight, true},
        {"DejaVu Sans", kExtraLight, false},
        {"Z003", kRegular, false},
    };
    for (const Case &c : cases) {
        const FMFontId id = FMFindFontId(c.family, ANSI_CHARSET);
        ASSERT_NE(id, kNoFont) << c.family << " is installed";
        int mask = 0;
        FMGetFaceStyles(id, &mask);
        // Checks the assumption about the installed font before the mapping is judged, so a
        // different font release fails here and not in a misleading way below.
        ASSERT_EQ((FMStyleWord(mask) & c.style) != 0, c.asNamed) << c.family;
        const FMStyleWord expected = c.asNamed ? c.style : FMNearestStyleBit(c.style, mask);
        Session session;
        session.set(c.family, ANSI_CHARSET, &c.style);
        // Owner 0 keeps the catalogue as it is, and the last argument may be null when the caller
        // does not need to know about changes.
        ASSERT_EQ(XFMMapFontsEx(session.get(), 1, nullptr, 0, nullptr), 0) << c.family;
        Mapping m = mapping_of(session, 0);
        EXPECT_EQ(m.kind, FM_MAPPED_AS_NAMED) << c.family;
        EXPECT_EQ(m.id, id) << c.family;
        EXPECT_EQ(m.style, expected) << c.family;
        EXPECT_NE(FMStyleWord(mask) & m.style, 0u) << c.family << ": a style the face offers";
    }
}

} // namespace

namespace {

// Fonts the machine lacks, each mapped by the engine to an installed face of its kind.
TEST_F(InstalledMapping, MissingFontsMapToAnInstalledFaceOfTheirKind) {
    // The kind is the word that panose_test::fits_kind understands. Rows without a charset take
    // ANSI_CHARSET from the member's default value.
    struct Case {
        const char *name;
        const char *kind;
        BYTE charset = ANSI_CHARSET;
    } cases[] = {
        {"Geneva", "sans"},
        {"Chicago", "sans"},
        {"Optima", "sans"},
        {"Futura", "sans"},
        {"Gill Sans", "sans"},
        {"New York", "serif"},
        {"Baskerville", "serif"},
        {"Bookman Old Style", "serif"},
        {"Rockwell", "serif"},
        {"Lucida Bright", "serif"},
        {"Letter Gothic", "monospace"},
        {"Monaco", "monospace"},
        {"Lucida Console", "monospace"},
        {"Courier 10 Pitch", "monospace"},
        {"Lucida Calligraphy", "script"},
        {"Brush Script MT", "script"},
        {"Mistral", "script"},
        {"Apple Chancery", "script"},
        {"Dingbats", "symbol", SYMBOL_CHARSET},
        {"Wingdings", "symbol", SYMBOL_CHARSET},
    };
    ASSERT_EQ(XFMIsATMProperlyLoaded(), 1) << "Type 1 fonts are on";
    // One session holds all the rows, and the loop below reads entry i as row i. That works only
    // while no two rows share both name and charset: a repeat would return an old index and shift
    // all later rows by one.
    Session session;
    for (const Case &c : cases) {
        // If the machine had the font, it would be mapped as named and the row would say nothing
        // about substitution.
        ASSERT_EQ(FMFindFontId(c.name, c.charset), kNoFont) << c.name << " is missing here";
        session.set(c.name, c.charset);
    }
    ASSERT_EQ(XFMMapFonts(session.get(), 1, nullptr), 0);
    for (int i = 0; i < int(std::size(cases)); ++i) {
        const Case &c = cases[i];
        Mapping m = mapping_of(session, i);
        EXPECT_EQ(m.kind, FM_MAPPED_SUBSTITUTE) << c.name;
        EXPECT_EQ(m.result, 1) << c.name;
        BYTE number[10];
        // These entries were set without a style, so the mapped style may have no style bits. The
        // PANOSE number is then asked for the regular face.
        FMStyleWord style = m.style & kStyleBits ? m.style : kRegular;
        ASSERT_EQ(XFMGetPanoseNumber(m.id, style, number), 1) << c.name;
        EXPECT_TRUE(panose_test::fits_kind(c.kind, std::to_array(number)))
            << c.name << " -> " << typeface_name(m.id) << " is no " << c.kind << " face";
        // The id itself carries a charset, so this catches a symbol request answered with a text
        // font even where the face would pass the kind check.
        EXPECT_EQ(font_id_charset(m.id), c.charset) << c.name;
    }
}

} // namespace
