// Document fonts: added, found again and merged per document, aliased to installed fonts,
// cleared with their document (their places reused), and replaced by installed fonts.
#include <gtest/gtest.h>

#include "catalogue_fixture.h"
#include "fontbay/document_fonts.h"
#include "fontbay/face_lookup.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

class DocumentFonts : public CatalogueTest {
protected:
    void SetUp() override {
        CatalogueTest::SetUp();
        // This is typeface 1 in each test, so the first document font gets index 2 and the counts
        // below include this one. If the assertion fails, gtest skips the test body.
        ASSERT_EQ(add_face({.name = "Installed Sans", .styles = 0x40 | 0x1000}), 1);
        // The default is set by hand, as these tests never call FMChooseDefaultFonts; name lookups
        // that find nothing fall back to it.
        FMGlobals::the().defaultFont = id_of("Installed Sans");
        FMGlobals::the().defaultStyle = 0x40;
    }
    FMFontCatalogue &catalogue = FMFontCatalogue::the();
};

TEST_F(DocumentFonts, AddedFontIsAPermanentDocumentFamilyOfItsDocument) {
    // The id combines the catalogue index 2 with charset 204. The bit 1 << 18 does not reach the
    // style mask, and a null kind makes a GDI family.
    FMFontId id = FMAddDocumentFont("Lost Serif", 204, 0x1000 | (1u << 18), 7, nullptr, 1);
    ASSERT_EQ(id, make_font_id(2, 204));
    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(id, &info), 1);
    EXPECT_STREQ(info.typefaceName, "Lost Serif");
    EXPECT_EQ(info.styleMask, 0x1000);
    EXPECT_EQ(info.kind, kKindGdi);
    EXPECT_EQ(info.pitchAndFamily, 2);
    EXPECT_EQ(info.flags,
              FM_FACE_NONSYMBOL | FM_FACE_AVAILABLE | FM_FACE_DOCUMENT | FM_FACE_PERMANENT);
    EXPECT_EQ(info.documentId, 7);
    EXPECT_EQ(info.linkId, kNoFont);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 2);
    EXPECT_EQ(catalogue.numberOfFaces, 2);
}

TEST_F(DocumentFonts, SameDocumentMergesStylesOtherDocumentsGetTheirOwnFamily) {
    FMFontId first = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, nullptr, 1);
    EXPECT_EQ(FMAddDocumentFont("Lost Serif", 0, 0x2000, 7, nullptr, 1), first);
    EXPECT_EQ(FMFaceFromId(first)->styleMask, 0x40 | 0x2000);
    // Another charset of the same document merges into the family's first face.
    EXPECT_EQ(FMAddDocumentFont("Lost Serif", 204, 0x80, 7, nullptr, 1), first);
    EXPECT_EQ(FMFaceFromId(first)->styleMask, 0x40 | 0x80 | 0x2000);

    FMFontId other = FMAddDocumentFont("Lost Serif", 0, 0x40, 8, nullptr, 1);
    EXPECT_NE(other, first);
    EXPECT_EQ(font_id_index(other), 3);
    // A given kind must match: a Type 1 request makes its own family.
    int atm = kKindAtm;
    FMFontId type1 = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, &atm, 1);
    EXPECT_EQ(font_id_index(type1), 4);
    EXPECT_EQ(catalogue.typeface(4)->kind, kKindAtm);
    // A Type 1 face carries both the symbol and the non-symbol flag, and its family is counted
    // among the symbol families.
    EXPECT_EQ(FMFaceFromId(type1)->flags, kFaceSymbol | kFaceNonSymbol);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 1);
}

TEST_F(DocumentFonts, WithoutMergeEveryAddMakesAFamily) {
    // The last argument, 0, turns merging off: the same name, document and kind still give a
    // second family, and the first keeps its 0x40 alone.
    FMFontId first = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, nullptr, 0);
    FMFontId second = FMAddDocumentFont("Lost Serif", 0, 0x1000, 7, nullptr, 0);
    EXPECT_NE(first, second);
    EXPECT_EQ(FMFaceFromId(first)->styleMask, 0x40);
    EXPECT_EQ(catalogue.size(), 3);
}

TEST_F(DocumentFonts, RemovalClearsOnlyTheDocumentAndLowersExactlyItsCounts) {
    int atm = kKindAtm;
    FMFontId plain = FMAddDocumentFont("Doc Sans", 0, 0x40, 7, nullptr, 1);
    FMFontId type1 = FMAddDocumentFont("Doc Type", 0, 0x40, 7, &atm, 1);
    FMFontId kept = FMAddDocumentFont("Doc Sans", 0, 0x40, 9, nullptr, 1);
    ASSERT_NE(plain, kNoFont);
    ASSERT_NE(type1, kNoFont);
    // The catalogue holds four typefaces but three font families: Installed Sans and the two
    // called Doc Sans. Doc Type counts as a symbol family instead.
    EXPECT_EQ(XFMNumberOfFontFamilies(), 3);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 1);

    // Families are emptied in place rather than taken out, so the index inside the id of the kept
    // font still leads to it. Only the family counts drop, here by one each.
    EXPECT_EQ(FMRemoveDocumentFonts(7), 1);
    EXPECT_FALSE(FMIsValidFontId(plain));
    EXPECT_FALSE(FMIsValidFontId(type1));
    EXPECT_TRUE(FMIsValidFontId(kept));
    EXPECT_EQ(XFMNumberOfFontFamilies(), 2);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 0);
    EXPECT_EQ(catalogue.size(), 4); // cleared families keep their places
    EXPECT_EQ(catalogue.numberOfFaces, 4);

    // Removing again lowers nothing further.
    EXPECT_EQ(FMRemoveDocumentFonts(7), 1);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 2);

    // The next document font reuses the first cleared family.
    FMFontId reused = FMAddDocumentFont("Another", 161, 0x40, 11, nullptr, 1);
    // The new font has the index of the cleared one with its own charset, so an index remembered
    // from before the removal can now lead to another font.
    EXPECT_EQ(reused, make_font_id(font_id_index(plain), 161));
    EXPECT_STREQ(catalogue.typeface(font_id_index(reused))->name, "Another");
    EXPECT_EQ(catalogue.size(), 4);
}

TEST_F(DocumentFonts, AliasStandsForAnInstalledFont) {
    FMFontId installed = id_of("Installed Sans");
    FMFontId alias = FMAddDocumentFontAlias("Helvetica", 0, 0x1000, installed, 7);
    ASSERT_NE(alias, kNoFont);
    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(alias, &info), 1);
    EXPECT_STREQ(info.typefaceName, "Helvetica");
    EXPECT_EQ(info.linkId, installed);
    EXPECT_EQ(info.documentId, 7);
    EXPECT_TRUE(info.flags & FM_FACE_DOCUMENT);

    // No alias without a document, for an invalid font, or for another document font.
    EXPECT_EQ(FMAddDocumentFontAlias("Helvetica", 0, 0x40, installed, 0), kNoFont);
    EXPECT_EQ(FMAddDocumentFontAlias("Helvetica", 0, 0x40, make_font_id(40, 0), 7), kNoFont);
    // The alias is itself a document font, so aliases cannot be chained.
    EXPECT_EQ(FMAddDocumentFontAlias("Helv", 0, 0x40, alias, 7), kNoFont);
}

TEST_F(DocumentFonts, CheckedAddRefusesType1FontsWhileTheyAreOff) {
    int atm = kKindAtm, gdi = kKindGdi;
    FMGlobals::the().noAtmFonts = 1;
    EXPECT_EQ(FMAddDocumentFontChecked("Doc Type", 0, 0x40, 7, &atm), kNoFont);
    // The refusal comes without a trace: Installed Sans is still the sole typeface.
    EXPECT_EQ(catalogue.size(), 1);
    EXPECT_NE(FMAddDocumentFontChecked("Doc Sans", 0, 0x40, 7, &gdi), kNoFont);
    // With the flag cleared the same request succeeds, so the refusal depended on the flag and not
    // on the font.
    FMGlobals::the().noAtmFonts = 0;
    EXPECT_NE(FMAddDocumentFontChecked("Doc Type", 0, 0x40, 7, &atm), kNoFont);
}

TEST_F(DocumentFonts, NameLookupsShowDocumentFontsOnlyToTheirDocument) {
    FMFontId doc = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, nullptr, 1);
    FMFaceInfo info;
    // Starting at -1 shows that the 0 expected below was written by the call.
    int usedDefault = -1;
    ASSERT_EQ(FMGetFaceFromName("Lost Serif", 0, &info, &usedDefault, 7), 1);
    EXPECT_EQ(usedDefault, 0);
    EXPECT_EQ(info.fontId, doc);
    for (int otherDocument : {0, 8}) {
        // The lookup returns 1 even when the name is hidden from the asking document; usedDefault
        // is what tells a fallback from a match. FMFindMappableFont below has no such fallback and
        // returns kNoFont.
        ASSERT_EQ(FMGetFaceFromName("Lost Serif", 0, &info, &usedDefault, otherDocument), 1);
        EXPECT_EQ(usedDefault, 1);
        EXPECT_EQ(info.fontId, id_of("Installed Sans"));
    }
    FMStyleWord regular = 0x40;
    EXPECT_EQ(FMFindMappableFont("Lost Serif", 0, &regular, 0, 8, nullptr), kNoFont);
    EXPECT_EQ(FMFindMappableFont("Lost Serif", 0, &regular, 0, 7, nullptr), doc);
}

TEST_F(DocumentFonts, InstalledFontReplacesTheDocumentFontOfItsName) {
    FMFontId doc = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, nullptr, 1);
    ASSERT_EQ(add_face({.name = "Lost Serif", .charset = 0, .styles = 0x1000}), 1);
    // The installed font takes over the document family in its place, so the old id stays valid.
    // The styles are joined, 0x40 from the document and 0x1000 from the installation, and with
    // documentId 0 the family no longer belongs to document 7.
    PHYSTYPEFACE *typeface = catalogue.typeface(font_id_index(doc));
    EXPECT_FALSE(typeface->is_document());
    EXPECT_EQ(typeface->documentId, 0);
    EXPECT_EQ(FMFaceFromId(doc)->styleMask, 0x40 | 0x1000);
    // Removing the document no longer touches it.
    FMRemoveDocumentFonts(7);
    EXPECT_TRUE(FMIsValidFontId(doc));
}

TEST_F(DocumentFonts, FontInstalledAfterItsDocumentClosedIsNoDocumentFont) {
    FMFontId doc = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, nullptr, 1);
    FMRemoveDocumentFonts(7);
    ASSERT_EQ(add_face({.name = "Lost Serif", .charset = 0, .styles = 0x40}), 1);
    // The installed font gets the place of the cleared family and thus the same id. A document
    // mark left behind there would hide it from the lookup for document 0 below.
    EXPECT_EQ(id_of("Lost Serif"), doc);
    FMFaceInfo info;
    int usedDefault = -1;
    ASSERT_EQ(FMGetFaceFromName("Lost Serif", 0, &info, &usedDefault, 0), 1);
    EXPECT_EQ(usedDefault, 0);
    EXPECT_EQ(info.flags & (FM_FACE_DOCUMENT | FM_FACE_PERMANENT), FM_FACE_PERMANENT);
}

TEST_F(DocumentFonts, AllocationFailureAddsNothing) {
    // Each round fails a later allocation, to catch a family left half added at that point. Once
    // an add succeeds, it needed fewer than nth allocations and there is nothing further to fail.
    for (int nth = 1; nth <= 4; ++nth) {
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        FMFontId id = FMAddDocumentFont("Lost Serif", 0, 0x40, 7, nullptr, 1);
        // The fault is switched off before the checks, so that it cannot hit an allocation outside
        // the add.
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        if (id != kNoFont)
            break;
        EXPECT_EQ(catalogue.size(), 1) << nth;
        EXPECT_EQ(XFMNumberOfFontFamilies(), 1) << nth;
    }
    EXPECT_EQ(FMAddDocumentFont(nullptr, 0, 0x40, 7, nullptr, 1), kNoFont);
}

} // namespace
