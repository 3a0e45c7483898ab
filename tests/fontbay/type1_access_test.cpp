// Type 1 fonts through the type manager: the URW Times and Helvetica clones reach the catalogue as
// Type 1 faces and open accesses like TrueType faces; without the type manager they are absent.
// Also the binding itself: binding once, a busy type manager kept, selection and outlines.
#include <gtest/gtest.h>

#include <cstring>

#include "access_fixture.h"
#include "fontbay/atm_binding.h"
#include "fontbay/font_access.h"
#include "tvxplat/atm_testing.h"
#include "tvxplat/faults.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Exercises the catalogue, font accesses and the type manager binding over one generated TrueType
// family and three URW clone files, installed before each test body. Calling XFMInitFontManager is
// left to the tests, so that one can first switch the type manager off or install one more font.
// Catalogue tests go from a family name to a font id, and from there to a typeface or an access
// handle. Binding tests work on AtmLoad and AtmUnload directly.
class Type1Access : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
        // ASSERT in SetUp is fatal: with a font file missing, the test fails here and its body
        // does not run on half a font set.
        for (const char *stem : {"NimbusRoman-Regular", "NimbusSans-Regular", "NimbusSans-Bold"})
            ASSERT_TRUE(install_urw(stem)) << stem << ": the URW base-35 fonts are missing";
    }
    void TearDown() override {
        // A test that stops at an ASSERT leaves its accesses open, so each handle, counted from 1,
        // is ended until the call answers 0.
        for (int h = 1; h <= kFMSlotCount; ++h)
            while (XFMEndFontAccess(h)) {
            }
        // AtmUnload refuses while the flag is on, and a test that stops early would leave it on
        // for whatever runs next.
        tvx::testing::make_type_manager_busy(false);
        FontManagerTest::TearDown();
    }
    // Gives null for an id the catalogue does not know, so a caller that dereferences the result
    // needs an id that was found.
    static const PHYSTYPEFACE *typeface_of(FMFontId id) {
        PHYSTYPEFACE *typeface = nullptr;
        return FMFaceFromId(id, &typeface) ? typeface : nullptr;
    }
};

TEST_F(Type1Access, TheCloneFamiliesReachTheCatalogueAsType1Faces) {
    ASSERT_EQ(XFMInitFontManager(), 1);
    // The masks follow the files SetUp installs: the one Roman file gives 0x40, the two Sans files
    // together 0x40 | 0x1000 = 0x1040.
    struct {
        const char *family;
        int styles;
    } cases[] = {{"Nimbus Roman", 0x40}, {"Nimbus Sans", 0x40 | 0x1000}};
    for (const auto &k : cases) {
        FMFontId id = FMFindFontId(k.family, ANSI_CHARSET);
        // Fatal because the next check dereferences the typeface. A family that is not found gives
        // an id of 0 or less.
        ASSERT_GT(id, 0) << k.family;
        EXPECT_EQ(typeface_of(id)->kind, kKindAtm) << k.family;
        EXPECT_EQ(FMFaceFromId(id)->styleMask & int(kStyleBits), k.styles) << k.family;
        FMFaceInfo info = {};
        EXPECT_EQ(XFMGetTypefaceStyles(id, &info.styleMask), 1);
    }
    EXPECT_EQ(typeface_of(FMFindFontId("Tvx Sans", ANSI_CHARSET))->kind, kKindGdi);
    EXPECT_EQ(XFMIsATMProperlyLoaded(), 1);
    EXPECT_EQ(FMAtmHasFont("Nimbus Sans", 0x1000), 1);
    EXPECT_EQ(FMAtmHasFont("nimbus sans", 0x40), 1);
    EXPECT_EQ(FMAtmHasFont("Tvx Sans", 0x40), 0); // a TrueType family
    EXPECT_EQ(FMAtmHasFont(nullptr, 0x40), 0);
    LOGFONTA lf = {};
    std::strcpy(lf.lfFaceName, "Nimbus Roman");
    lf.lfWeight = 400;
    EXPECT_NE(XFMIsATMFontAvailable(&lf), 0);
    // Only the name changes and the weight stays 400, so the different answer comes from the
    // family alone.
    std::strcpy(lf.lfFaceName, "Tvx Sans");
    EXPECT_EQ(XFMIsATMFontAvailable(&lf), 0);
    EXPECT_EQ(XFMIsATMFontAvailable(nullptr), 0);
}

TEST_F(Type1Access, WithoutTheTypeManagerTheFamiliesAreAbsent) {
    // Has to come before the init, which fills the catalogue.
    tvx::testing::use_type_manager(false);
    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_LE(FMFindFontId("Nimbus Roman", ANSI_CHARSET), 0);
    EXPECT_LE(FMFindFontId("Nimbus Sans", ANSI_CHARSET), 0);
    // The TrueType family is still found, so the two absences above do not come from an empty
    // catalogue.
    EXPECT_GT(FMFindFontId("Tvx Sans", ANSI_CHARSET), 0);
    EXPECT_EQ(XFMIsATMProperlyLoaded(), 0);
    EXPECT_EQ(FMAtmHasFont("Nimbus Sans", 0x40), 0);
    EXPECT_EQ(FMGlobals::the().noAtmFonts, 1);
}

TEST_F(Type1Access, AFamilyInstalledInTwoKindsGivesTwoTypefaces) {
    // A TrueType file with the family name of an installed Type 1 clone, added before the init so
    // that both are catalogued.
    install("NSANS.TTF", {u"Nimbus Sans"});
    ASSERT_EQ(XFMInitFontManager(), 1);
    // Indexed by the typeface's kind, which relies on kKindAtm and kKindGdi being 0 and 1.
    int kinds[2] = {0, 0};
    FMFontCatalogue::the().for_each_typeface([&](int, PHYSTYPEFACE &typeface) {
        if (std::strcmp(typeface.name, "Nimbus Sans") == 0)
            ++kinds[typeface.kind];
        return true;
    });
    EXPECT_EQ(kinds[kKindAtm], 1);
    EXPECT_EQ(kinds[kKindGdi], 1);
}

TEST_F(Type1Access, AnAccessOnAType1FaceWorksLikeOneOnATrueTypeFace) {
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMGlobals::the().fontSmoothing = true;
    MemoryDc dc(32, 32, 32);
    struct {
        const char *family;
        int kind;
    } cases[] = {{"Nimbus Roman", kKindAtm}, {"Tvx Sans", kKindGdi}};
    for (const auto &k : cases) {
        FMFontId id = FMFindFontId(k.family, ANSI_CHARSET);
        // Taken anew for each family, so that the count checked below covers only this pass.
        int creations = TvxFaultCount(TVX_FAULT_FONT_CREATE);
        int h = XFMBeginFontAccess(dc.get(), id, 0x40, 40, nullptr, 0, 0);
        ASSERT_NE(h, 0) << k.family;
        // Handles count from 1 and slots from 0. This is a reference, so it shows the slot as it
        // is now, not a copy.
        const FMAccessSlot &s = FMCaches::the().slots[h - 1];
        EXPECT_EQ(s.kind, k.kind) << k.family;
        EXPECT_EQ(s.fontId, id) << k.family;
        EXPECT_TRUE(s.flags & kSlotMetricsRead) << k.family;
        EXPECT_TRUE(s.flags & kSlotBitmapOutput) << k.family;
        EXPECT_TRUE(s.flags & kSlotAntiAliasing) << k.family; // 32 bits, grey-capable
        EXPECT_EQ((s.flags & kSlotAtmWithinLimits) != 0, k.kind == kKindAtm) << k.family;
        char face[LF_FACESIZE] = "";
        // During an access the font is selected in the DC. Getting the family's own name back
        // shows that no substitute was chosen.
        GetTextFaceA(dc.get()->hdc, LF_FACESIZE, face);
        EXPECT_STREQ(face, k.family);
        int first = 0, last = 0;
        EXPECT_EQ(XFMGetFontCharRange(h, &first, &last, nullptr), 1);
        EXPECT_LE(first, 'A') << k.family;
        XFMEndFontAccess(h);
        // The ended access leaves its font in the slot: the same request gets the same handle, and
        // both opens together cost one font creation.
        EXPECT_EQ(XFMBeginFontAccess(dc.get(), id, 0x40, 40, nullptr, 0, 0), h) << k.family;
        EXPECT_EQ(TvxFaultCount(TVX_FAULT_FONT_CREATE) - creations, 1) << k.family;
        XFMEndFontAccess(h);
    }
}

TEST_F(Type1Access, TheTypeManagerDrawsTheOutlineOfTheSelectedFace) {
    ASSERT_EQ(XFMInitFontManager(), 1);
    MemoryDc dc(32, 32, 32);
    int h = XFMBeginFontAccess(dc.get(), FMFindFontId("Nimbus Sans", 0), 0x40, 100, nullptr, 0, 0);
    ASSERT_NE(h, 0);
    // The callbacks are lambdas without captures, as plain function pointers require, so the
    // counts reach them through the data pointer.
    struct Counts {
        int moves = 0, closes = 0;
    } counts;
    auto move = [](const ATMFixedPoint *, LPVOID data) -> BOOL {
        ++static_cast<Counts *>(data)->moves;
        return TRUE;
    };
    auto line = [](const ATMFixedPoint *, LPVOID) -> BOOL { return TRUE; };
    auto curve = [](const ATMFixedPoint *, const ATMFixedPoint *, const ATMFixedPoint *,
                    LPVOID) -> BOOL { return TRUE; };
    auto close = [](LPVOID data) -> BOOL {
        ++static_cast<Counts *>(data)->closes;
        return TRUE;
    };
    EXPECT_EQ(AtmGetOutline(dc.get()->hdc, 'O', nullptr, move, line, curve, close, &counts),
              ATM_NOERR);
    // An 'O' has two contours, the outer edge and the hole, each with one move and one close.
    EXPECT_EQ(counts.moves, 2);
    EXPECT_EQ(counts.closes, 2);
    XFMShutdownFontManager(); // lets the type manager go
    EXPECT_EQ(AtmGetOutline(dc.get()->hdc, 'O', nullptr, move, line, curve, close, &counts),
              kAtmNotBound);
}

TEST_F(Type1Access, TheBindingIsMadeOnceAndABusyTypeManagerKeepsIt) {
    EXPECT_TRUE(AtmLoad());
    EXPECT_TRUE(AtmLoad()); // bound already
    EXPECT_EQ(AtmGetVersion() & 0xFF, 4);
    EXPECT_TRUE(AtmHasAntiAliasing());
    tvx::testing::make_type_manager_busy(true);
    EXPECT_EQ(AtmUnload(), kAtmBusy);
    EXPECT_TRUE(AtmIsLoaded());
    EXPECT_TRUE(AtmLoad());
    tvx::testing::make_type_manager_busy(false);
    // The binding is not counted: AtmLoad has succeeded three times by now, yet this one call lets
    // it go. The refused unload above changed nothing.
    EXPECT_EQ(AtmUnload(), 0);
    EXPECT_FALSE(AtmIsLoaded());
    EXPECT_EQ(AtmUnload(), kAtmNotBound); // nothing left to let go
    EXPECT_EQ(AtmGetVersion(), 0);
}

TEST_F(Type1Access, OnTheOlderPlatformTheTypeManagerCannotBeBound) {
    tvx::testing::use_older_platform(true);
    EXPECT_FALSE(AtmLoad());
    EXPECT_EQ(XFMIsATMProperlyLoaded(), 0);
    HDC dc = GetDC(nullptr);
    // Without a binding even a stock font is not selected, and the answer is 0 instead of
    // ATM_SELECTED.
    EXPECT_EQ(XFM_ATMSelectObject(dc, GetStockObject(SYSTEM_FONT), 0, nullptr), 0);
    ReleaseDC(nullptr, dc);
    tvx::testing::use_older_platform(false);
}

TEST_F(Type1Access, SelectionGoesThroughGdiAndReportsTheReplacedObject) {
    HDC dc = GetDC(nullptr);
    LOGFONTA lf = {};
    std::strcpy(lf.lfFaceName, "Tvx Sans");
    HFONT font = CreateFontIndirectA(&lf);
    HGDIOBJ previous = nullptr;
    EXPECT_EQ(XFM_ATMSelectObject(dc, font, 0, &previous), ATM_SELECTED);
    EXPECT_NE(previous, nullptr);
    // Putting the old object back first matters because a font should not be deleted while a DC
    // holds it. The out pointer may be null.
    EXPECT_EQ(XFM_ATMSelectObject(dc, previous, 0, nullptr), ATM_SELECTED);
    EXPECT_EQ(XFM_ATMSelectObject(dc, nullptr, 0, &previous), ATM_SELECTERROR);
    DeleteObject(font);
    ReleaseDC(nullptr, dc);
}

} // namespace
