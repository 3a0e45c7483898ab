// The type manager as its client binds it: found by name, its session putting the Type 1 faces
// into GDI, the root settings that take it away or keep it busy, the older platform, version and
// capabilities, font availability, selection and flags.
#include "atm_test_support.h"
#include "tvxplat/atm_testing.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/fontstore.h"

using namespace atm_test;

namespace {

// How many faces GDI enumerates for a family, and whether they carry the type manager's mark.
struct Enumerated {
    int faces = 0;
    int marked = 0;
};

// Counts through the callback of EnumFontFamiliesExW, which runs before that call returns, so a
// pointer to the local result can travel in the LPARAM. DEFAULT_CHARSET keeps the search from
// being narrowed to one character set, and a family GDI does not know leaves both counts at 0.
Enumerated enumerate(const char16_t *family) {
    LOGFONTW lf{};
    lf.lfCharSet = DEFAULT_CHARSET;
    std::u16string name = family;
    std::copy(name.begin(), name.end(), lf.lfFaceName);
    Enumerated seen;
    HDC dc = GetDC(nullptr);
    EnumFontFamiliesExW(
        dc, &lf,
        [](const LOGFONTW *, const TEXTMETRICW *tm, DWORD, LPARAM p) {
            auto *s = reinterpret_cast<Enumerated *>(p);
            ++s->faces;
            s->marked += tm->tmDigitizedAspectY == 1001 ? 1 : 0;
            // Nonzero asks for the next face; returning 0 would end the enumeration after the
            // first one.
            return 1;
        },
        LPARAM(&seen), 0);
    ReleaseDC(nullptr, dc);
    return seen;
}

TEST_F(TypeManagerTest, IsFoundByNameAndResolvesEveryEntry) {
    // Loading a library that is already loaded returns the same handle and adds a reference, which
    // the FreeLibrary below gives back so that module_ stays valid for the entries checked next.
    EXPECT_EQ(LoadLibraryA("atmlib.dll"), module_);
    FreeLibrary(module_);
    EXPECT_TRUE(atm.properlyLoaded && atm.finish && atm.getVersion && atm.getVersionEx &&
                atm.fontAvailable && atm.selectObject && atm.setFlags && atm.getOutline);
    EXPECT_EQ(GetProcAddress(module_, "ATMGetOutlineW"), nullptr);
}

TEST_F(TypeManagerTest, ItsSessionPutsTheType1FacesIntoGdi) {
    // The baseline of 0 shows that the four faces found later come from the session and not from
    // fonts GDI already had.
    EXPECT_EQ(enumerate(u"Nimbus Sans").faces, 0);
    ASSERT_TRUE(atm.properlyLoaded());
    Enumerated open = enumerate(u"Nimbus Sans");
    EXPECT_EQ(open.faces, 4);
    EXPECT_EQ(open.marked, 4);
    EXPECT_EQ(enumerate(u"DejaVu Sans").marked, 0);
    EXPECT_EQ(atm.finish(), ATM_NOERR);
    EXPECT_EQ(enumerate(u"Nimbus Sans").faces, 0);
}

TEST_F(TypeManagerTest, UnloadingTheLibraryEndsAnOpenSession) {
    ASSERT_TRUE(atm.properlyLoaded());
    // The session is left open on purpose of the test: no finish() precedes the unload. From here
    // the entries in atm point into an unloaded library, so the check goes through GDI alone, and
    // module_ is cleared because its reference has been given back.
    FreeLibrary(module_);
    module_ = nullptr;
    EXPECT_EQ(enumerate(u"Nimbus Sans").faces, 0);
}

TEST_F(TypeManagerTest, ABusyTypeManagerKeepsItsSession) {
    ASSERT_TRUE(atm.properlyLoaded());
    tvx::testing::make_type_manager_busy(true);
    // A refused finish() must change nothing: all four faces stay enumerable, and the same call
    // succeeds once the manager is no longer busy.
    EXPECT_EQ(atm.finish(), ATM_BUSY);
    EXPECT_EQ(enumerate(u"Nimbus Sans").faces, 4);
    tvx::testing::make_type_manager_busy(false);
    EXPECT_EQ(atm.finish(), ATM_NOERR);
    EXPECT_EQ(enumerate(u"Nimbus Sans").faces, 0);
}

TEST_F(TypeManagerTest, AMachineWithoutItAnswersNotLoaded) {
    tvx::testing::use_type_manager(false);
    EXPECT_FALSE(atm.properlyLoaded());
    EXPECT_EQ(enumerate(u"Nimbus Sans").faces, 0);
    // Starts as TRUE so that the FALSE expected below proves the failing call wrote its result.
    BOOL exact = TRUE;
    EXPECT_FALSE(atm.fontAvailable("Nimbus Sans", 400, 0, 0, 0, &exact));
    EXPECT_FALSE(exact);
    HDC dc = GetDC(nullptr);
    Walk walk;
    EXPECT_EQ(atm.getOutline(dc, 'O', nullptr, Walk::moveTo, Walk::lineTo, Walk::curveTo,
                             Walk::closePath, &walk),
              ATM_NOTUP);
    ReleaseDC(nullptr, dc);
    // The refusal has to come before any of the four outline callbacks is called.
    EXPECT_EQ(walk.calls, 0);
    // Turning the manager on again is enough: the entries bound earlier work without loading the
    // library a second time.
    tvx::testing::use_type_manager(true);
    EXPECT_TRUE(atm.properlyLoaded());
}

using OlderPlatformTest = tvx::testing::PlatformTest;

// Runs on the plain platform fixture because TypeManagerTest already holds the library loaded,
// while here the load itself is under test. The name has no extension; LoadLibrary adds ".dll" to
// such a name.
TEST_F(OlderPlatformTest, TheLibraryDoesNotLoadOnTheOlderPlatform) {
    tvx::testing::use_older_platform(true);
    EXPECT_EQ(LoadLibraryA("ATMLIB"), nullptr);
    tvx::testing::use_older_platform(false);
    HMODULE module = LoadLibraryA("ATMLIB");
    EXPECT_NE(module, nullptr);
    FreeLibrary(module);
}

TEST_F(TypeManagerTest, ReportsVersionFourWithGreyLevels) {
    WORD version = atm.getVersion();
    EXPECT_EQ(version & 0xFF, 4);
    ATMVERSIONINFOA info{};
    // The caller states the structure's size before the call. One byte less, as tried below, is
    // refused with ATM_BADPARAMETER, as is a null pointer.
    info.size = sizeof info;
    ASSERT_EQ(atm.getVersionEx(&info), ATM_NOERR);
    EXPECT_EQ(info.version, version);
    EXPECT_NE(info.capabilities & ATM_CAPS_ANTIALIAS, 0u);
    EXPECT_NE(info.build[0], 0);
    // A zero in the last byte guarantees that the build text ends inside its array, however long
    // it is.
    EXPECT_EQ(info.build[sizeof info.build - 1], 0);
    info.size = sizeof info - 1;
    EXPECT_EQ(atm.getVersionEx(&info), ATM_BADPARAMETER);
    EXPECT_EQ(atm.getVersionEx(nullptr), ATM_BADPARAMETER);
}

// One query and its two answers: available is the return value, exact the output argument. They
// differ when the family is known but another weight has to serve, as for weight 900.
struct AvailabilityCase {
    const char *face;
    int weight;
    BYTE italic;
    BOOL available;
    BOOL exact;
};

TEST_F(TypeManagerTest, KnowsItsFamiliesInEveryWeightAndSlant) {
    const AvailabilityCase cases[] = {
        {"Nimbus Sans", 400, 0, TRUE, TRUE},
        {"Nimbus Sans", 0, 0, TRUE, TRUE}, // any weight is the regular one
        {"nimbus sans", 700, 255, TRUE, TRUE},
        {"Nimbus Sans", 900, 0, TRUE, FALSE}, // the bold face stands in
        {"Nimbus Sans", 400, 1, TRUE, TRUE},
        {"C059", 700, 0, TRUE, TRUE},
        {"Standard Symbols PS", 400, 0, TRUE, TRUE},
        {"Nimbus Sans Narrow", 700, 0, TRUE, TRUE},
        {"DejaVu Sans", 400, 0, FALSE, FALSE}, // TrueType only
        {"Nimbus", 400, 0, FALSE, FALSE},
        {"", 400, 0, FALSE, FALSE},
    };
    for (const auto &c : cases) {
        // -1 is neither TRUE nor FALSE, so a call that leaves the output untouched fails the
        // comparison in every row.
        BOOL exact = -1;
        EXPECT_EQ(atm.fontAvailable(c.face, c.weight, c.italic, 1, 1, &exact), c.available)
            << c.face << " " << c.weight;
        EXPECT_EQ(exact, c.exact) << c.face << " " << c.weight;
    }
    // A null name is refused, whereas a null output pointer only means that the caller does not
    // want to know about exactness.
    EXPECT_FALSE(atm.fontAvailable(nullptr, 400, 0, 0, 0, nullptr));
    EXPECT_TRUE(atm.fontAvailable("Nimbus Sans", 400, 0, 0, 0, nullptr));
}

TEST_F(TypeManagerTest, FaceNamesAreComparedOnTheirFirst31Characters) {
    // A copy of a Type 1 font whose metrics file gives it a family name of 47 characters.
    std::string afm = read_file("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.afm");
    size_t at = afm.find("FamilyName ");
    ASSERT_NE(at, std::string::npos);
    // Replaces up to the line break but not the break itself, so the next entry of the metrics
    // file stays on its own line. The ASSERT above matters because replace() throws when given
    // npos.
    afm.replace(at, afm.find('\n', at) - at,
                "FamilyName An Extraordinarily Long Family Name Of Type One");
    write_file("C:\\WINDOWS\\FONTS\\longname.afm", afm);
    write_file("C:\\WINDOWS\\FONTS\\longname.t1",
               read_file("/usr/share/fonts/type1/urw-base35/NimbusSans-Regular.t1"));
    // Comes after both writes, so that the metrics and the font are on disk when the store reads
    // again.
    tvx::fonts::FontStore::the().reload();

    const char *full = "An Extraordinarily Long Family Name Of Type One";
    // A LOGFONT face name has 32 places, one of them for the terminator, which leaves 31. The full
    // name and its first 31 characters must both match, while 30 characters must not: the
    // comparison cuts long names but does not accept any prefix.
    std::string cut(full, 31);
    EXPECT_TRUE(atm.fontAvailable(full, 400, 0, 0, 0, nullptr));
    EXPECT_TRUE(atm.fontAvailable(cut.c_str(), 400, 0, 0, 0, nullptr));
    EXPECT_FALSE(atm.fontAvailable(std::string(full, 30).c_str(), 400, 0, 0, 0, nullptr));
    ASSERT_TRUE(atm.properlyLoaded());
    std::u16string wide(cut.begin(), cut.end());
    // Only the regular face was copied under the long name, hence one face and not four.
    EXPECT_EQ(enumerate(wide.c_str()).marked, 1);
}

TEST_F(TypeManagerTest, SelectsFontsAndReportsWhatItReplaced) {
    ASSERT_TRUE(atm.properlyLoaded());
    LOGFONTA lf{};
    lf.lfHeight = -20;
    std::strcpy(lf.lfFaceName, "Nimbus Sans");
    HFONT font = CreateFontIndirectA(&lf);
    HDC dc = GetDC(nullptr);
    // Kept both to check what selectObject reports as replaced and to put it back before the font
    // is deleted.
    HGDIOBJ stock = GetCurrentObject(dc, OBJ_FONT);
    HGDIOBJ previous = nullptr;
    EXPECT_EQ(atm.selectObject(dc, font, 0, &previous), ATM_SELECTED);
    EXPECT_EQ(previous, stock);
    EXPECT_EQ(GetCurrentObject(dc, OBJ_FONT), font);
    EXPECT_EQ(atm.selectObject(dc, nullptr, 0, &previous), ATM_SELECTERROR);
    EXPECT_EQ(atm.selectObject(nullptr, font, 0, nullptr), ATM_SELECTERROR);
    // The two failed calls left the font selected, so it has to be taken out of the DC before
    // DeleteObject.
    SelectObject(dc, stock);
    ReleaseDC(nullptr, dc);
    DeleteObject(font);
}

TEST_F(TypeManagerTest, FlagsChangeOnlyUnderTheirMask) {
    // The first argument holds the new bits, the second the mask, and the return value is the
    // state before the call. An empty mask changes nothing, which makes this call a plain read.
    WORD start = atm.setFlags(0, 0);
    EXPECT_EQ(atm.setFlags(ATM_FLAG_ANTIALIAS, ATM_FLAG_ANTIALIAS), start);
    // All bits are offered but the mask lets through only 0x0002. The next call shows that bit
    // added in its return value and clears everything with a full mask, so the last read gives 0.
    EXPECT_EQ(atm.setFlags(0xFFFF, 0x0002), start | ATM_FLAG_ANTIALIAS);
    EXPECT_EQ(atm.setFlags(0, 0xFFFF), (start | ATM_FLAG_ANTIALIAS | 0x0002) & 0xFFFF);
    EXPECT_EQ(atm.setFlags(0, 0), 0);
}

} // namespace
