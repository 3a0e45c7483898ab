// The font manager's life cycle on generated fonts: counted initialisation and shutdown, roots
// without fonts, both sources off, allocation failures during the first initialisation, device
// reinitialisation and the font-change message.
#include <gtest/gtest.h>

#include "font_manager_fixture.h"
#include "fontbay/atm_binding.h"
#include "fontbay/document_fonts.h"
#include "fontbay/face_lookup.h"
#include "tvxplat/atm_testing.h"
#include "tvxplat/gdi_testing.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/utl_testing.h"
#include "win32/windows.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Starts, stops and rebuilds the font manager over small sets of generated fonts and reads the
// results from its reference count, catalogue, caches and message boxes. Fonts are installed
// before the manager is initialised or told of a font change, since those calls enumerate them.
// LifeCycle begins with one family installed, while EmptyRoot and FontChange leave that to their
// tests. A failed initialisation is expected to leave the count and the catalogue at zero, and a
// font change to keep existing ids valid.
const char *const kNoFontsText =
    "No fonts were found.  This application may not have been properly installed.";

class LifeCycle : public FontManagerTest {
protected:
    void SetUp() override {
        FontManagerTest::SetUp();
        install_family("SANS", u"Tvx Sans");
    }
};

TEST_F(LifeCycle, InitTwiceKeepsTheCatalogueUntilTheSecondShutdown) {
    ASSERT_EQ(XFMInitFontManager(), 1);
    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_EQ(reference_count(), 2);
    FMFontId sans = FMFindFontId("Tvx Sans", 0);
    ASSERT_GT(sans, 0);
    int mask = 0;
    XFMGetTypefaceStyles(sans, &mask);
    // The family brings three styles; 0x2000 is missing here and is what the simulation option
    // adds in a later test.
    EXPECT_EQ(mask, 0x40 | 0x80 | 0x1000);
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), 1u);

    // The first of two shutdowns takes the count from 2 to 1, so the catalogue and its ids must
    // survive it.
    EXPECT_EQ(XFMShutdownFontManager(), 1);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 1);
    EXPECT_TRUE(FMIsValidFontId(sans));

    EXPECT_EQ(XFMShutdownFontManager(), 1);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 0);
    EXPECT_FALSE(FMIsValidFontId(sans));
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), 0u);

    // One shutdown too many still returns 1, but the count must stop at 0. From -1 the next
    // initialisation would bring it to 0 rather than 1.
    EXPECT_EQ(XFMShutdownFontManager(), 1);
    EXPECT_EQ(reference_count(), 0);
    // A count that stayed at 0 builds again on the next initialisation.
    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_EQ(reference_count(), 1);
    EXPECT_EQ(FMFindFontId("Tvx Sans", 0), sans);
    EXPECT_TRUE(tvx::message_boxes().empty());
}

TEST_F(LifeCycle, FirstInitialisationChoosesTheDefaultsAndEndsStartUp) {
    // Set before the initialisation, which looks for the type manager and leaves the result in
    // noAtmFonts.
    tvx::testing::use_type_manager(false);
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMFontId id = 0;
    FMStyleWord style = 0;
    XFMGetDefaultFont(&id, &style);
    EXPECT_EQ(id, FMFindFontId("Tvx Sans", 0));
    EXPECT_EQ(style, 0x40u);
    EXPECT_EQ(FMGlobals::the().fontsCreatedAfterStartUp, 1);
    EXPECT_EQ(FMGlobals::the().noAtmFonts, 1); // no type manager on this machine
}

TEST_F(LifeCycle, AnInstalledTypeManagerKeepsType1FontsOnAndIsLetGoAtTheLastShutdown) {
    ASSERT_EQ(XFMInitFontManager(), 1);
    EXPECT_EQ(FMGlobals::the().noAtmFonts, 0);
    EXPECT_TRUE(FMGlobals::the().atmVersion4);
    EXPECT_TRUE(AtmIsLoaded());
    XFMShutdownFontManager();
    EXPECT_FALSE(AtmIsLoaded());
}

TEST_F(LifeCycle, BothSourcesOffRefuseThisAndEveryLaterInitialisation) {
    // The refusal lasts: later calls fail too, even with both sources allowed. No box appears,
    // unlike the case where fonts were looked for and none found.
    EXPECT_EQ(XFMInitFontManagerEx(1, 1, 0), 0);
    EXPECT_EQ(reference_count(), 0);
    EXPECT_EQ(XFMInitFontManager(), 0);
    EXPECT_EQ(XFMInitFontManagerEx(0, 0, 1), 0);
    EXPECT_EQ(reference_count(), 0);
    EXPECT_EQ(XFMReinitDevFontManager(nullptr), 0);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 0);
    EXPECT_TRUE(tvx::message_boxes().empty());
}

TEST_F(LifeCycle, GdiFontsOffLeaveNoFontsToFind) {
    // The first argument turns off GDI's fonts, and the one family installed is a TrueType one, so
    // the search finds nothing and reports it.
    EXPECT_EQ(XFMInitFontManagerEx(1, 0, 0), 0);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoFontsText);
    EXPECT_EQ(reference_count(), 0);
}

TEST_F(LifeCycle, SimulationOptionGivesTrueTypeFamiliesEveryStyle) {
    ASSERT_EQ(XFMInitFontManagerEx(0, 0, 1), 1);
    PHYSFACEDATA *face = FMFaceFromId(FMFindFontId("Tvx Sans", 0));
    ASSERT_NE(face, nullptr);
    // 0x2000 joins the mask and stands alone in simulatedStyles, so the simulated style can be
    // told from the three real ones.
    EXPECT_EQ(face->styleMask, 0x40 | 0x80 | 0x1000 | 0x2000);
    EXPECT_EQ(face->simulatedStyles, 0x2000);
}

TEST_F(LifeCycle, InjectedAllocationFailuresLeaveNothingHalfOpen) {
    install("CYR.TTF", {u"Tvx Cyrillic", u"Regular", 400, 0x40, 1 | 4});
    install("SYM.TTF", {u"Tvx Symbols", u"Regular", 400, 0x40, 0, true});
    int failedInits = 0;
    // Each pass makes a later allocation fail, until the initialisation succeeds. The bound of 200
    // ends the loop if that never happens.
    for (int nth = 1; nth < 200; ++nth) {
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        int result = XFMInitFontManager();
        // Disarmed before the checks, which may allocate themselves and could otherwise meet the
        // failure.
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        if (result) {
            // The break leaves the manager initialised, and the family counts after the loop read
            // that catalogue.
            EXPECT_EQ(reference_count(), 1);
            break;
        }
        ++failedInits;
        EXPECT_EQ(reference_count(), 0) << nth;
        EXPECT_EQ(XFMNumberOfFontFamilies(), 0) << nth;
        EXPECT_EQ(XFMNumberOfSymbolFamilies(), 0) << nth;
        EXPECT_EQ(FMFontCatalogue::the().size(), 0) << nth;
        EXPECT_EQ(TvxUtlLiveBitmapCaches(), 0u) << nth;
    }
    // Shows that the failures really struck the initialisation instead of letting it succeed at
    // once.
    EXPECT_GT(failedInits, 5);
    // Each face counts: Latin and Cyrillic of one family, and the symbol font's other meaning.
    EXPECT_EQ(XFMNumberOfFontFamilies(), 4);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 1);
    // A failure before the first family was made finds no fonts and says so.
    for (const auto &box : tvx::message_boxes())
        EXPECT_EQ(box.text, kNoFontsText);
    // So at least one failed initialisation was silent: the box stands for finding no fonts, not
    // for every failed allocation.
    EXPECT_LT(tvx::message_boxes().size(), size_t(failedInits));
}

TEST_F(LifeCycle, ReinitialisationAddsTheDevicesFontsAsDeviceFamilies) {
    EXPECT_EQ(XFMReinitDevFontManager(nullptr), 1); // before initialisation: nothing to do
    ASSERT_EQ(XFMInitFontManager(), 1);
    // Zeroed first, so the name, copied in without a terminator, still ends in one.
    TvxVirtualFont printer = {};
    std::u16string name = u"Printer Gothic";
    std::copy(name.begin(), name.end(), printer.faceName);
    printer.fontType = DEVICE_FONTTYPE;
    printer.pitchAndFamily = FIXED_PITCH | FF_MODERN;
    printer.weight = 400;
    printer.height = 12;
    printer.ascent = 10;
    printer.aveCharWidth = 6;
    printer.maxCharWidth = 6;
    ASSERT_TRUE(TvxGdiAddVirtualFont(&printer));
    EXPECT_EQ(FMFindFontId("Printer Gothic", 0), kNoFont); // init takes no device fonts

    LPCGIDC screen = CgiGetDC(NULL);
    EXPECT_EQ(XFMReinitDevFontManager(screen), 1);
    CgiReleaseDC(NULL, screen);
    PHYSTYPEFACE *typeface = nullptr;
    ASSERT_NE(FMFaceFromId(FMFindFontId("Printer Gothic", 0), &typeface), nullptr);
    EXPECT_TRUE(typeface->is_device());
    EXPECT_EQ(typeface->kind, kKindGdi);
}

class EmptyRoot : public FontManagerTest {};

TEST_F(EmptyRoot, InitialisationFailsWithOneBoxAndUndoesItself) {
    EXPECT_EQ(XFMInitFontManager(), 0);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].text, kNoFontsText);
    EXPECT_EQ(boxes[0].caption, "Font Manager");
    EXPECT_EQ(boxes[0].style, MB_TASKMODAL | MB_ICONWARNING);
    EXPECT_EQ(reference_count(), 0);
    EXPECT_EQ(TvxUtlLiveBitmapCaches(), 0u);
    // The DC layer was started and stopped as often.
    EXPECT_EQ(XFMInitFontManager(), 0);
    EXPECT_EQ(tvx::message_boxes().size(), 2u);
}

TEST_F(EmptyRoot, OnlySymbolFontsStillInitialise) {
    install("SYM.TTF", {u"Tvx Symbols", u"Regular", 400, 0x40, 0, true});
    EXPECT_EQ(XFMInitFontManager(), 1); // the symbol font also enumerates as non-symbol
    EXPECT_EQ(XFMNumberOfFontFamilies(), 1);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 1);
}

TEST_F(EmptyRoot, TheLoadedLibraryShowsItsOwnMessages) {
    HMODULE module = LoadLibraryA("fontbay");
    ASSERT_NE(module, nullptr);
    using Init = int(WINAPI *)();
    auto init = reinterpret_cast<Init>(
        reinterpret_cast<void (*)()>(GetProcAddress(module, "XFMInitFontManager")));
    ASSERT_NE(init, nullptr);
    EXPECT_EQ(init(), 0);
    auto boxes = tvx::message_boxes();
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_EQ(boxes[0].caption, "Font Manager");
    // The initialisation failed and so holds nothing open; the module is unloaded without a
    // shutdown.
    FreeLibrary(module);
}

class FontChange : public FontManagerTest {};

TEST_F(FontChange, MessageBeforeInitialisationDoesNothing) {
    EXPECT_EQ(XFMWndFontMessage(), 1);
    EXPECT_EQ(FMFontCatalogue::the().size(), 0);
}

TEST_F(FontChange, RemovedFontFileLeavesItsFaceUnconfirmed) {
    install_family("SANS", u"Tvx Sans");
    // Written to a directory of its own and registered by hand, so that it can be taken away while
    // the manager runs.
    std::string extra = tvx::native_path("C:\\EXTRA\\GONE.TTF");
    write_file(extra, [] {
        auto bytes = font_bytes({u"Tvx Gone"});
        return std::string(bytes.begin(), bytes.end());
    }());
    ASSERT_EQ(AddFontResourceA("C:\\EXTRA\\GONE.TTF"), 1);
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMFontId gone = FMFindFontId("Tvx Gone", 0);
    FMFontId sans = FMFindFontId("Tvx Sans", 0);
    ASSERT_GT(gone, 0);

    ASSERT_TRUE(RemoveFontResourceA("C:\\EXTRA\\GONE.TTF"));
    ASSERT_EQ(DeleteFileA("C:\\EXTRA\\GONE.TTF"), TRUE);
    install("NEW.TTF", {u"Tvx New"});
    EXPECT_EQ(XFMWndFontMessage(), 1);

    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(gone, &info), 1); // the id stays valid
    EXPECT_EQ(FMFaceFromId(gone)->state, kFaceUnconfirmed);
    EXPECT_EQ(info.flags & FM_FACE_AVAILABLE, 0);
    EXPECT_EQ(FMFaceFromId(sans)->state, kFaceAvailable);
    EXPECT_GT(FMFindFontId("Tvx New", 0), font_id_index(gone)); // new families are appended
    FMStyleWord regular = 0x40;
    // The stale face can still be described through its id, yet the search for a mappable font
    // must pass it over.
    EXPECT_EQ(FMFindMappableFont("Tvx Gone", 0, &regular, 0, 0, nullptr), kNoFont);
}

TEST_F(FontChange, MessageWhileAnAccessIsOpenRebuildsButReportsIt) {
    install_family("SANS", u"Tvx Sans");
    ASSERT_EQ(XFMInitFontManager(), 1);
    // Imitates an open access by its flag alone. Slot 4 is given a font but not that flag, so it
    // counts as idle and is freed.
    FMCaches::the().slots[3].flags |= kSlotInUse;
    FMCaches::the().slots[4].fontId = FMFindFontId("Tvx Sans", 0); // an idle cached font
    install("NEW.TTF", {u"Tvx New"});
    // 0 reports that an access was open during the rebuild; the new font is in the catalogue all
    // the same.
    EXPECT_EQ(XFMWndFontMessage(), 0);
    EXPECT_GT(FMFindFontId("Tvx New", 0), 0);
    EXPECT_EQ(FMCaches::the().slots[4].fontId, 0); // idle slots were freed
    EXPECT_EQ(FMCaches::the().slots[3].flags & kSlotInUse, kSlotInUse);
    // No handle was opened, so the flag is cleared by hand; the next message then returns 1.
    FMCaches::the().slots[3].flags = 0;
    EXPECT_EQ(XFMWndFontMessage(), 1);
}

TEST_F(FontChange, DocumentFaceFollowsTheInstalledFontItStandsFor) {
    install_family("SANS", u"Tvx Sans");
    ASSERT_EQ(XFMInitFontManager(), 1);
    FMFontId sans = FMFindFontId("Tvx Sans", 0);
    FMFontId alias = FMAddDocumentFontAlias("Helvetica", 0, 0x40, sans, 5);
    ASSERT_NE(alias, kNoFont);
    // Makes the alias's mask stale. The message must bring it back in line with the installed
    // font's, turning 0x40 into 0x40 | 0x80 | 0x1000.
    FMFaceFromId(alias)->styleMask = 0x40;
    EXPECT_EQ(XFMWndFontMessage(), 1);
    EXPECT_EQ(FMFaceFromId(alias)->styleMask, FMFaceFromId(sans)->styleMask);
    EXPECT_EQ(FMFaceFromId(alias)->state, kFaceAvailable);
}

} // namespace
