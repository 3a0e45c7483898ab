// The LOGFONT entry and the per-script roles on generated fonts, the access angle of a LOGFONT,
// and creating the Windows font of a catalogue face.
#include <gtest/gtest.h>

#include <cstring>

#include "font_manager_fixture.h"
#include "fontbay/document_fonts.h"
#include "fontbay/font_creation.h"
#include "fontbay/script_fonts.h"
#include "tvxi18n/tvxi18n.h"
#include "tvxplat/i18n_testing.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// The structure starts zeroed and strncpy copies at most 31 bytes, so the face name keeps its
// terminator however long `face` is. The negative height asks GDI for an em of 24 pixels rather
// than a cell of that height.
LOGFONTA logfont(const char *face, BYTE pitchAndFamily = 0, LONG weight = 400, BYTE charset = 0) {
    LOGFONTA lf = {};
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    lf.lfPitchAndFamily = pitchAndFamily;
    lf.lfWeight = weight;
    lf.lfCharSet = charset;
    lf.lfHeight = -24;
    return lf;
}

// Installs a small set of Latin families and keeps their ids, so that a test can tell which font a
// LOGFONT was resolved to. There is no roman, script or decorative face, which lets the tests
// reach the fallback to the default font.
class LogfontEntry : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("ARIAL", u"Arial");
        install("ARIBLK.TTF", {u"Arial Black", u"Regular", 900, 0x40});
        install("COUR.TTF", {u"Courier New"});
        install("AAA.TTF", {u"Aaa First"}); // sorts first: the default font
        // The fonts have to be in place before the manager starts, because its catalogue and role
        // table are filled from them. A test that installs another font later must call
        // XFMWndFontMessage, as the Hebrew one does.
        ASSERT_EQ(XFMInitFontManager(), 1);
        arial = FMFindFontId("Arial", 0);
        black = FMFindFontId("Arial Black", 0);
        courier = FMFindFontId("Courier New", 0);
        XFMGetDefaultFont(&defaultFont, nullptr);
        // Catalogue ids are positive. Zero would mean that a face was not found, and negative ids
        // belong to the LOGFONT slots.
        ASSERT_GT(arial, 0);
        ASSERT_GT(black, 0);
        ASSERT_GT(courier, 0);
    }

    struct Answer {
        FMFontId id;
        FMStyleWord style;
    };
    // Takes the LOGFONT by value because the lookup may rewrite its face name, which must not leak
    // into the caller's copy. The lookup is expected to succeed and set `found` even for a face
    // that is not installed, since a role or the default font then answers.
    static Answer look_up(LOGFONTA lf, int tryLogfontAccess = 0) {
        Answer a = {0, 0};
        int found = 0;
        EXPECT_EQ(
            XFMGetIndexStyleFromLogFont(nullptr, &lf, tryLogfontAccess, &a.id, &a.style, &found),
            1);
        EXPECT_EQ(found, 1);
        return a;
    }

    FMFontId arial = 0, black = 0, courier = 0, defaultFont = 0;
};

TEST_F(LogfontEntry, RoleTableHoldsTheLatinFamiliesOrNothing) {
    EXPECT_EQ(FMScriptRoleFont(kRoleSans, false).id, arial);
    EXPECT_EQ(FMScriptRoleFont(kRoleLightSans, false).id, arial);
    EXPECT_EQ(FMScriptRoleFont(kRoleHeavySans, false).id, black);
    EXPECT_EQ(FMScriptRoleFont(kRoleModern, false).id, courier);
    // Style words give each weight two neighbouring bits, upright below italic: 400 is 0x40 and
    // 0x80, 700 is 0x1000 and 0x2000. Weight 900 upright is therefore 0x10000.
    EXPECT_EQ(FMScriptRoleFont(kRoleHeavySans, false).styleMask, 0x10000);
    for (FMScriptRole missing : {kRoleRoman, kRoleScript, kRoleDecorative})
        EXPECT_EQ(FMScriptRoleFont(missing, false).id, kNoFont);
    for (int role = 0; role < kRoleCount; ++role) // not looked up on Western Windows
        EXPECT_EQ(FMScriptRoleFont(FMScriptRole(role), true).id, kNoFont);
}

TEST_F(LogfontEntry, InstalledFaceGivesItsStyleForTheWeight) {
    // FF_ROMAN contradicts the face on purpose: an installed name wins, and the family bits are
    // not consulted.
    Answer a = look_up(logfont("Arial", FF_ROMAN, 800));
    EXPECT_EQ(a.id, arial);
    EXPECT_EQ(a.style, 0x1000u); // the family's nearest weight below 800
    LOGFONTA italic = logfont("Arial", 0, 400);
    italic.lfItalic = 1;
    italic.lfUnderline = 1;
    italic.lfStrikeOut = 1;
    a = look_up(italic);
    // 0x80 is weight 400 italic. Underline and strikeout do not choose a face; they add bits 18
    // and 24 above the weight bits.
    EXPECT_EQ(a.style, 0x80u | (1u << 18) | (1u << 24));
}

// One LOGFONT for a face that is not installed, with the font and style that must answer. The
// family is kept by name because ids exist only once the fixture has started the manager.
struct RoleCase {
    const char *face;
    BYTE pitchAndFamily;
    LONG weight;
    const char *family; // null: the default font
    FMStyleWord style;
};

// The high four bits of the pitch byte choose the role, and for the sans roles the weight then
// picks light, normal or heavy. FF_DONTCARE and the undefined family 0x60 both count as sans.
// Where the default font stands in, the style is 0x40 even for a requested weight of 700.
const RoleCase kRoles[] = {
    {"Unknown Mono", FF_MODERN | FIXED_PITCH, 400, "Courier New", 0x40},
    {"Unknown Heavy", FF_SWISS, 900, "Arial Black", 0x40}, // the style for weight 400
    {"Unknown Light", FF_SWISS, 200, "Arial", 0x40},
    {"Unknown Sans", FF_SWISS, 700, "Arial", 0x1000},
    {"Unknown Sans", FF_SWISS, 0, "Arial", 0x40},
    {"Unknown Any", FF_DONTCARE, 700, "Arial", 0x1000},
    {"Unknown High", 0x60, 700, "Arial", 0x1000},
    {"BrushScript BT", FF_SCRIPT, 400, nullptr, 0x40}, // absent: the default
    {"Unknown Roman", FF_ROMAN, 400, nullptr, 0x40},
    {"Unknown Fancy", FF_DECORATIVE, 700, nullptr, 0x40},
};

TEST_F(LogfontEntry, MissingFaceTakesTheRoleOfItsFamilyAndWeight) {
    for (const auto &c : kRoles) {
        Answer a = look_up(logfont(c.face, c.pitchAndFamily, c.weight));
        FMFontId expected = c.family ? FMFindFontId(c.family, 0) : defaultFont;
        EXPECT_EQ(a.id, expected) << c.face << " " << int(c.pitchAndFamily) << " " << c.weight;
        EXPECT_EQ(a.style, c.style) << c.face << " " << c.weight;
    }
}

// The lookup is called directly here instead of through look_up, whose by-value copy would hide
// the rewritten name. The profile entries are written after the manager has started, so they must
// take effect without a restart.
TEST_F(LogfontEntry, FontSubstitutesRewriteTheCallersFaceName) {
    ASSERT_TRUE(WriteProfileStringA("FontSubstitutes", "Helvetica", "Arial"));
    ASSERT_TRUE(WriteProfileStringA("FontSubstitutes", "Gone Serif", "Missing Serif"));
    // By its role FF_MODERN would give Courier New, so getting Arial proves that the substitute is
    // tried before the role.
    LOGFONTA lf = logfont("Helvetica", FF_MODERN, 700);
    FMFontId id = 0;
    FMStyleWord style = 0;
    ASSERT_EQ(XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, &style, nullptr), 1);
    EXPECT_EQ(id, arial);
    EXPECT_EQ(style, 0x1000u);
    EXPECT_STREQ(lf.lfFaceName, "Arial");

    // A substitute that is itself missing still replaces the name; the role decides.
    lf = logfont("Gone Serif", FF_MODERN, 400);
    ASSERT_EQ(XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, &style, nullptr), 1);
    EXPECT_STREQ(lf.lfFaceName, "Missing Serif");
    EXPECT_EQ(id, courier);
}

// With the third argument set, a missing face gets a negative id from a fixed range of twenty
// instead of the role's font. An equal LOGFONT must find its slot again, while a change of weight
// alone makes it a different one.
TEST_F(LogfontEntry, LogfontAccessLookupReservesOneSlotPerLogfont) {
    LOGFONTA lf = logfont("Unknown Face", FF_SWISS, 700);
    Answer first = look_up(lf, 1);
    EXPECT_LE(first.id, -1);
    EXPECT_GE(first.id, -20);
    EXPECT_EQ(first.style, 0x1000u);
    EXPECT_EQ(look_up(lf, 1).id, first.id);
    lf.lfWeight = 400;
    Answer other = look_up(lf, 1);
    EXPECT_NE(other.id, first.id);
    EXPECT_EQ(look_up(logfont("Arial"), 1).id, arial); // an installed face needs no slot
}

// Charsets 177 and 178 are Hebrew and Arabic. The language is switched after SetUp has already
// looked the roles up, so the right-to-left column stays empty until XFMWndFontMessage runs.
TEST_F(LogfontEntry, RightToLeftCharsetsUseTheRightToLeftColumnOnHebrewWindows) {
    TvxI18nSetWindowsLanguage(I18N_LANG_HEBREW);
    install("ARIALHEB.TTF", {u"Arial (Hebrew)", u"Regular", 400, 0x40, 0x20}); // code page 1255
    EXPECT_EQ(XFMWndFontMessage(), 1); // looks the roles up again
    FMFontId hebrew = FMFindFontId("Arial (Hebrew)", 177);
    ASSERT_GT(hebrew, 0);
    EXPECT_EQ(FMScriptRoleFont(kRoleSans, true).id, hebrew);
    Answer a = look_up(logfont("Unknown Sans", FF_SWISS, 400, 177));
    EXPECT_EQ(a.id, hebrew);
    // A right-to-left role that is missing falls back to the right-to-left default.
    FMFontId rtl = 0;
    XFMGetDefaultRTLFont(&rtl, nullptr);
    // Courier New holds the modern role in the Latin column, but an Arabic request must not borrow
    // it.
    a = look_up(logfont("Unknown Mono", FF_MODERN, 400, 178));
    EXPECT_EQ(a.id, rtl);
}

// The LOGFONT and the outputs for id and style are required. The last pointer is optional: other
// tests pass null for it and succeed.
TEST_F(LogfontEntry, RefusesMissingPointersAndReadsNamesWithinTheirBytes) {
    LOGFONTA lf = logfont("Arial");
    FMFontId id = 0;
    FMStyleWord style = 0;
    EXPECT_EQ(XFMGetIndexStyleFromLogFont(nullptr, nullptr, 0, &id, &style, nullptr), 0);
    EXPECT_EQ(XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, nullptr, &style, nullptr), 0);
    EXPECT_EQ(XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, nullptr, nullptr), 0);
    EXPECT_EQ(XFMBeginFontAccessFromLogfont(nullptr, nullptr, 0), 0);
    // A name that fills all 32 bytes is read as its first 31 characters.
    std::memset(lf.lfFaceName, 'A', LF_FACESIZE);
    // The name no longer has a terminator, so reading past its 32 bytes would run into memory
    // after the structure. The name matches no font, and family 0 at weight 400 leads to Arial.
    ASSERT_EQ(XFMGetIndexStyleFromLogFont(nullptr, &lf, 0, &id, &style, nullptr), 1);
    EXPECT_EQ(id, arial); // a sans role
}

struct AngleCase {
    LONG escapement;
    int angle;
};

// A tenth of a degree is 100000 millionths, so 900 becomes 90000000. Negative values wrap upwards:
// -900 is 2700 tenths. INT32_MIN leaves -848 after whole turns, which is 2752 tenths. Reducing to
// one turn before multiplying keeps the product within 32 bits.
const AngleCase kAngles[] = {
    {0, 0},
    {900, 90000000},
    {3599, 359900000},
    {3600, 0},
    {-900, 270000000},
    {7200 + 450, 45000000},
    {INT32_MIN, 275200000},
};

TEST(LogfontAngle, EscapementBecomesMillionthsOfADegreeWithinOneTurn) {
    for (const auto &c : kAngles)
        EXPECT_EQ(FMAngleFromEscapement(c.escapement), c.angle) << c.escapement;
}

// Runs font creation against an information context, which is enough to select fonts and measure
// them. A created font comes back already selected, so each test must select the previous object
// again before it deletes the font.
class FontCreation : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
        install("SYM.TTF", {u"Tvx Symbols", u"Regular", 400, 0x40, 0, true});
        ASSERT_EQ(XFMInitFontManager(), 1);
        dc = CgiCreateIC("DISPLAY", NULL, NULL, NULL);
        ASSERT_NE(dc, nullptr);
    }
    void TearDown() override {
        CgiDeleteDC(dc);
        FontManagerTest::TearDown();
    }
    LOGFONTA created_logfont(HFONT font) {
        LOGFONTA lf = {};
        EXPECT_EQ(GetObjectA(font, sizeof lf, &lf), int(sizeof lf));
        return lf;
    }
    LPCGIDC dc = nullptr;
};

// Only whole tenths of a degree within one turn can come back unchanged, and the values chosen
// here are of that kind.
TEST_F(FontCreation, LogfontRotationSurvivesTheRoundTripThroughTheAccessAngle) {
    FMFontId sans = FMFindFontId("Tvx Sans", 0);
    for (LONG escapement : {900, 0, 2700, 450}) {
        HFONT font = nullptr;
        HGDIOBJ previous = nullptr;
        int angle = FMAngleFromEscapement(escapement);
        ASSERT_EQ(FMCreateFontForId(dc, sans, 0x40, 20, angle, &font, &previous, nullptr), 1);
        LOGFONTA lf = created_logfont(font);
        EXPECT_EQ(lf.lfEscapement, escapement);
        EXPECT_EQ(lf.lfOrientation, escapement);
        SelectObject(dc->hdc, previous);
        DeleteObject(font);
    }
}

TEST_F(FontCreation, FaceFontCarriesStyleCharsetAndPrecisions) {
    FMFontId sans = FMFindFontId("Tvx Sans", 0);
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    // 0x2000 is the italic bit of weight 700, and the size of 30 comes back as a negative height,
    // meaning the em.
    ASSERT_EQ(FMCreateFontForId(dc, sans, 0x2000, 30, 0, &font, &previous, nullptr), 1);
    EXPECT_EQ(GetCurrentObject(dc->hdc, OBJ_FONT), font);
    LOGFONTA lf = created_logfont(font);
    EXPECT_EQ(lf.lfHeight, -30);
    EXPECT_EQ(lf.lfWidth, 0);
    EXPECT_EQ(lf.lfWeight, 700);
    EXPECT_EQ(lf.lfItalic, 1);
    EXPECT_EQ(lf.lfCharSet, 0);
    EXPECT_EQ(lf.lfOutPrecision, OUT_TT_ONLY_PRECIS);
    EXPECT_EQ(lf.lfClipPrecision, CLIP_DEFAULT_PRECIS);
    EXPECT_EQ(lf.lfQuality, PROOF_QUALITY);
    EXPECT_STREQ(lf.lfFaceName, "Tvx Sans");
    // GetTextFaceA names the font GDI really selected, whereas lfFaceName only repeats what was
    // asked for.
    char face[40] = "";
    GetTextFaceA(dc->hdc, sizeof face, face);
    EXPECT_STREQ(face, "Tvx Sans");
    SelectObject(dc->hdc, previous);
    DeleteObject(font);

    ASSERT_EQ(FMCreateFontForId(dc, FMFindFontId("Tvx Symbols", 2), 0x40, 30, 0, &font, &previous,
                                nullptr),
              1);
    EXPECT_EQ(created_logfont(font).lfCharSet, SYMBOL_CHARSET);
    SelectObject(dc->hdc, previous);
    DeleteObject(font);
}

TEST_F(FontCreation, UnlinkedDocumentFontIsAskedForWithEmbeddedClipping) {
    // No installed font has this name, so the document font has nothing to link to. The catalogue
    // face above gets CLIP_DEFAULT_PRECIS instead.
    FMFontId doc = FMAddDocumentFont("Lost Serif", 0, 0x40, 3, nullptr, 1);
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    ASSERT_EQ(FMCreateFontForId(dc, doc, 0x40, 12, 0, &font, &previous, nullptr), 1);
    EXPECT_EQ(created_logfont(font).lfClipPrecision, CLIP_EMBEDDED);
    SelectObject(dc->hdc, previous);
    DeleteObject(font);
}

TEST_F(FontCreation, GivenLogfontIsScaledThroughTheMappingMode) {
    LPCGIDC memory = CgiCreateCompatibleDC(nullptr);
    ASSERT_NE(memory, nullptr);
    CgiSetMapMode(memory, MM_ANISOTROPIC);
    CgiSetWindowExt(memory, 10, 10, nullptr);
    CgiSetViewportExt(memory, 20, 30, nullptr);
    LOGFONTA given = logfont("Tvx Sans");
    // The extents scale x by 20/10 and y by 30/10. Height 10 becomes 30 and is made negative to
    // mean the em; width -5 becomes 10, with its sign dropped.
    given.lfHeight = 10;
    given.lfWidth = -5;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    ASSERT_EQ(FMCreateFontForId(memory, 0, 0, 0, 0, &font, &previous, &given), 1);
    LOGFONTA lf = created_logfont(font);
    EXPECT_EQ(lf.lfHeight, -30);
    EXPECT_EQ(lf.lfWidth, 10);
    // The DC keeps its mapping after the selection made in MM_TEXT.
    SIZE window = {}, viewport = {};
    EXPECT_EQ(CgiGetMapMode(memory), MM_ANISOTROPIC);
    CgiGetWindowExt(memory, &window);
    CgiGetViewportExt(memory, &viewport);
    EXPECT_EQ(window.cx, 10);
    EXPECT_EQ(viewport.cy, 30);
    SelectObject(memory->hdc, previous);
    DeleteObject(font);
    CgiDeleteDC(memory);
}

TEST_F(FontCreation, FailuresLeaveNothingSelected) {
    HGDIOBJ before = GetCurrentObject(dc->hdc, OBJ_FONT);
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    EXPECT_EQ(FMCreateFontForId(dc, make_font_id(99, 0), 0x40, 12, 0, &font, &previous, nullptr),
              0);
    // Makes the next font creation fail, so this call gets past the id check that stopped the one
    // before it.
    TvxFaultFailNth(TVX_FAULT_FONT_CREATE, 1, FALSE);
    EXPECT_EQ(
        FMCreateFontForId(dc, FMFindFontId("Tvx Sans", 0), 0x40, 12, 0, &font, &previous, nullptr),
        0);
    EXPECT_EQ(font, nullptr);
    EXPECT_EQ(GetCurrentObject(dc->hdc, OBJ_FONT), before);
    EXPECT_EQ(FMCreateFontForId(nullptr, FMFindFontId("Tvx Sans", 0), 0x40, 12, 0, &font, &previous,
                                nullptr),
              0);
}

TEST_F(FontCreation, DuringStartUpTheWidthIsMeasuredOnTheDisplay) {
    // Zero puts the manager back into its start-up state, where the width is computed instead of
    // being left at 0.
    FMGlobals::the().fontsCreatedAfterStartUp = 0;
    HFONT font = nullptr;
    HGDIOBJ previous = nullptr;
    ASSERT_EQ(
        FMCreateFontForId(dc, FMFindFontId("Tvx Sans", 0), 0x40, 100, 0, &font, &previous, nullptr),
        1);
    TEXTMETRICA tm;
    LOGFONTA probeLogfont = logfont("Tvx Sans");
    probeLogfont.lfHeight = -100;
    HFONT probe = CreateFontIndirectA(&probeLogfont);
    LOGFONTA lf = created_logfont(font);
    SelectObject(dc->hdc, probe);
    GetTextMetricsA(dc->hdc, &tm);
    // Height less internal leading is the em height. The expected width is thus the probe's
    // average character width scaled to an em of 100, rounded by MulDiv.
    EXPECT_EQ(lf.lfWidth, MulDiv(100, tm.tmAveCharWidth, tm.tmHeight - tm.tmInternalLeading));
    EXPECT_GT(lf.lfWidth, 0);
    SelectObject(dc->hdc, previous);
    DeleteObject(font);
    DeleteObject(probe);
}

} // namespace
