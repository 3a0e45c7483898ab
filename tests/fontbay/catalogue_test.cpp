// The typeface catalogue filled as font enumeration fills it: new and merged faces, symbol
// fonts, simulated styles, iteration order, lookups, face records and allocation failures.
#include <gtest/gtest.h>

#include <vector>

#include "catalogue_fixture.h"
#include "fontbay/face_lookup.h"

using namespace fontbay;
using namespace fontbay::testing;

namespace {

// Feeds enumeration records to the typeface catalogue through add_face and checks the faces, ids
// and counts that come out. A record joins a family when name, kind and device flag agree, and a
// charset new to that family adds a face to it. Font ids combine the family's position, counted
// from 1, with the charset, so the order of the add_face calls fixes the expected ids. The
// catalogue and the globals are shared state that the fixture clears around each test. The barcode
// name check at the end works on names alone and needs no catalogue.
class Catalogue : public CatalogueTest {};

TEST_F(Catalogue, SymbolFontEnumeratedForBothMeaningsIsOneFaceCountedOnceEach) {
    ASSERT_EQ(add_face({.name = "Wingbats", .charset = 2, .symbol = true}), 1);
    // Same name and charset, so this record merges into the first face and only adds the other
    // meaning; the face total stays at 1 while both family counts reach 1.
    ASSERT_EQ(add_face({.name = "Wingbats", .charset = 2, .symbol = false}), 1);
    auto &catalogue = FMFontCatalogue::the();
    ASSERT_EQ(catalogue.size(), 1);
    EXPECT_EQ(catalogue.numberOfFaces, 1);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 1);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 1);
    PHYSFACEDATA *face = FMFaceFromId(id_of("Wingbats", 2));
    ASSERT_NE(face, nullptr);
    EXPECT_EQ(face->flags & (kFaceSymbol | kFaceNonSymbol), kFaceSymbol | kFaceNonSymbol);
}

TEST_F(Catalogue, TemporarySymbolRecordDoesNotAddTheSymbolMeaning) {
    ASSERT_EQ(add_face({.name = "Glyphs", .charset = 2, .symbol = false}), 1);
    // The record is accepted and returns 1, yet being temporary it changes neither the symbol flag
    // nor the symbol count.
    ASSERT_EQ(add_face({.name = "Glyphs", .charset = 2, .symbol = true, .permanent = false}), 1);
    EXPECT_EQ(FMFaceFromId(id_of("Glyphs", 2))->flags & kFaceSymbol, 0);
    EXPECT_EQ(XFMNumberOfSymbolFamilies(), 0);
}

TEST_F(Catalogue, SimulationAddsBoldBoldItalicAndItalicUntilRealStylesArrive) {
    ASSERT_EQ(add_face({.name = "Plain Sans", .styles = 0x40, .simulate = true}), 1);
    PHYSFACEDATA *face = FMFaceFromId(id_of("Plain Sans"));
    ASSERT_NE(face, nullptr);
    // One regular record with simulate set yields four styles: the real 0x40 plus italic, bold and
    // bold italic, which are also noted in simulatedStyles.
    EXPECT_EQ(face->styleMask, 0x40 | 0x80 | 0x1000 | 0x2000);
    EXPECT_EQ(face->simulatedStyles, 0x80 | 0x1000 | 0x2000);

    // A real bold clears the simulated styles at and below it; bold italic stays simulated.
    ASSERT_EQ(add_face({.name = "Plain Sans", .styles = 0x1000}), 1);
    // Starting from 0x3080, the arrival of 0x1000 clears 0x1000 and the lower 0x80, which leaves
    // 0x2000. The merge updates the record in place, so the pointer taken before it still reads
    // the current values.
    EXPECT_EQ(face->simulatedStyles, 0x2000);
    ASSERT_EQ(add_face({.name = "Plain Sans", .styles = 0x2000}), 1);
    EXPECT_EQ(face->simulatedStyles, 0);
    EXPECT_EQ(FMFontCatalogue::the().numberOfFaces, 1);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 1);
}

TEST_F(Catalogue, MergeKeepsFarEastAndRightToLeftOnceSet) {
    ASSERT_EQ(add_face({.name = "Mixed", .charset = 177, .farEast = true}), 1);
    // This record leaves farEast false, so the flag seen below can only come from the first one;
    // the style masks are united rather than replaced.
    ASSERT_EQ(add_face({.name = "Mixed", .charset = 177, .styles = 0x1000}), 1);
    PHYSFACEDATA *face = FMFaceFromId(id_of("Mixed", 177));
    EXPECT_TRUE(face->flags & kFaceFarEast);
    EXPECT_EQ(face->rightToLeft, 1);
    EXPECT_EQ(face->styleMask, 0x40 | 0x1000);
}

TEST_F(Catalogue, DeviceFlagAndKindKeepFamiliesOfOneNameApart) {
    ASSERT_EQ(add_face({.name = "Courier"}), 1);
    ASSERT_EQ(add_face({.name = "Courier", .device = true}), 1);
    ASSERT_EQ(add_face({.name = "Courier", .kind = kKindAtm}), 1);
    // Shares name, device flag and kind with the second record, so its bold lands in family 2 and
    // the catalogue stays at three families.
    ASSERT_EQ(add_face({.name = "Courier", .styles = 0x1000, .device = true}), 1);
    auto &catalogue = FMFontCatalogue::the();
    ASSERT_EQ(catalogue.size(), 3);
    EXPECT_EQ(catalogue.typeface(1)->flags & kTypefaceDevice, 0);
    EXPECT_EQ(catalogue.typeface(2)->flags & kTypefaceDevice, kTypefaceDevice);
    EXPECT_EQ(catalogue.typeface(2)->face(0)->styleMask, 0x40 | 0x1000);
    EXPECT_EQ(catalogue.typeface(3)->kind, kKindAtm);
    // All three families have a face of charset 0 under this name; the lookup returns the first in
    // array order.
    EXPECT_EQ(id_of("Courier"), make_font_id(1, 0));
}

TEST_F(Catalogue, IteratesTypefacesInArrayOrderAndCharsetsInMapOrder) {
    for (BYTE charset : {0, 2, 204, 161})
        ASSERT_EQ(add_face({.name = "Scripts", .charset = charset}), 1);
    ASSERT_EQ(add_face({.name = "Second", .charset = 238}), 1);
    std::vector<FMFontId> ids;
    FMIterator it;
    for (PHYSFACEDATA *face = FMFirstFontId(&it); face; face = FMNextFontId(&it)) {
        // The iterator's id always belongs to the face just returned, so a caller can take the
        // charset from either.
        EXPECT_EQ(face->charset, font_id_charset(it.fontId));
        ids.push_back(it.fontId);
    }
    // Buckets (charset >> 4) % 17: 2 and 0 share bucket 0 (newest first), 161 is in 10, 204 in
    // 12.
    std::vector<FMFontId> expected = {make_font_id(1, 2), make_font_id(1, 0), make_font_id(1, 161),
                                      make_font_id(1, 204), make_font_id(2, 238)};
    EXPECT_EQ(ids, expected);
    // Running off the end clears the iterator, and a further call returns null again instead of
    // starting over.
    EXPECT_EQ(it.typeface, 0);
    EXPECT_EQ(it.fontId, kNoFont);
    EXPECT_EQ(FMNextFontId(&it), nullptr);
}

TEST_F(Catalogue, IterationSkipsFamiliesWithoutFaces) {
    FMIterator it;
    EXPECT_EQ(FMFirstFontId(&it), nullptr);
    ASSERT_EQ(add_face({.name = "Only"}), 1);
    auto &catalogue = FMFontCatalogue::the();
    // Inserting at the front moves "Only" from position 1 to 2. Ids encode that position, so an id
    // taken before such an insertion no longer names the same family.
    catalogue.typefaces.InsertAt(0, new PHYSTYPEFACE); // an empty family before it
    ASSERT_NE(FMFirstFontId(&it), nullptr);
    EXPECT_EQ(it.fontId, make_font_id(2, 0));
    EXPECT_EQ(FMNextFontId(&it), nullptr);
}

TEST_F(Catalogue, LongNamesAreCutTo31CharactersInBothRecords) {
    // The fixture already cuts the family name to 31 characters when it fills the LOGFONT, but the
    // script is passed at its full 40, so that cut happens in the code under test. The lookup
    // below receives all 40 letters and still finds the face.
    std::string family(40, 'F'), script(40, 'S');
    ASSERT_EQ(add_face({.name = family, .script = script}), 1);
    FMFaceInfo info;
    ASSERT_EQ(FMFillFaceInfo(id_of(family), &info), 1);
    EXPECT_EQ(std::string(info.typefaceName), std::string(31, 'F'));
    EXPECT_EQ(std::string(info.faceName), std::string(31, 'S'));
    EXPECT_EQ(id_of(std::string(31, 'F')), make_font_id(1, 0));
}

TEST_F(Catalogue, FindsFontIdsCaseSensitively) {
    ASSERT_EQ(add_face({.name = "Arial", .charset = 0}), 1);
    EXPECT_EQ(FMFindFontId("Arial", 0), make_font_id(1, 0));
    EXPECT_EQ(FMFindFontId("arial", 0), kNoFont);
    // The charset must match exactly; a family of the right name without that charset is not
    // enough.
    EXPECT_EQ(FMFindFontId("Arial", 204), kNoFont);
    EXPECT_EQ(FMFindFontId(nullptr, 0), 0);
}

TEST_F(Catalogue, RejectsIdsOutsideTheCatalogue) {
    ASSERT_EQ(add_face({.name = "Arial", .styles = 0x40 | 0x1000}), 1);
    // Covers no id at all, negative values, which the slot cache uses as tags for LOGFONT
    // reservations, a position past the last family, and a charset that family 1 lacks.
    for (FMFontId id : {0, -1, make_font_id(2, 0), make_font_id(1, 204), -20}) {
        EXPECT_FALSE(FMIsValidFontId(id)) << id;
        int mask = 0;
        EXPECT_EQ(XFMGetTypefaceStyles(id, &mask), 0);
        // A refused id still overwrites the mask, with regular, so callers must look at the return
        // value to tell this from a real answer.
        EXPECT_EQ(mask, 0x40);
    }
    int mask = 0;
    // 0x7F leaves the sign bit clear, so the id stays positive, unlike the negative ids refused
    // above.
    FMFontId id = make_font_id(1, 0) | 0x7F000000; // bits 24-31 are ignored
    EXPECT_EQ(XFMGetTypefaceStyles(id, &mask), 1);
    EXPECT_EQ(mask, 0x40 | 0x1000);
}

// The face has the styles in mask; the call rewrites requested into expected and returns exact,
// which is 1 when the style asked for is present.
struct NearestStyleCase {
    int mask;
    FMStyleWord requested;
    FMStyleWord expected;
    int exact;
};

// Upright and slanted styles alternate, so one step of weight within a slant is two bits: from
// 0x1000, 0x4000 is one step up and 0x40 three down. In the last row 0x8000 reaches 0x2000 one
// step down, before 0x80 at four. Bits above the styles, such as 5 << 18, come back unchanged.
const NearestStyleCase kNearestStyles[] = {
    {0x40 | 0x4000, 0x1000, 0x4000, 0},      // up one step, down three
    {0x40 | 0x10000, 0x400, 0x40, 0},        // down two steps, up three
    {0x40 | 0x4000, 0x400, 0x4000, 0},       // two each way: the heavier
    {0x40 | 0x1000, 0x40 | 0x1000, 0x40, 1}, // several bits: the lowest stays
    {0x40 | 0x1000, 0x1000 | (5u << 18), 0x1000 | (5u << 18), 1},
    {0x40 | 0x1000, 0x2000 | (1u << 27), 0x40 | (1u << 27), 0}, // no italic: regular
    {0x10 | 0x1000, 0x80, 0x10, 0}, // no italic, no regular: the lowest bit
    {0x40, 0, 0x40, 0},             // no bit asked
    {0x80 | 0x2000, 0x8000, 0x2000, 0},
};

TEST_F(Catalogue, NearestAvailableStyleSearchesTheSameSlantUpAndDown) {
    for (const auto &c : kNearestStyles) {
        // Without the reset the rows would merge into one face and pile up styles. The second row
        // would then still have 0x4000 from the first, two steps above 0x400 and level with 0x40
        // below it, and the heavier 0x4000 would win.
        reset_state();
        ASSERT_EQ(add_face({.name = "Face", .styles = c.mask}), 1);
        FMStyleWord style = c.requested;
        EXPECT_EQ(XFMValidateFontStyle(id_of("Face"), &style), c.exact)
            << std::hex << c.requested << " in " << c.mask;
        EXPECT_EQ(style, c.expected) << std::hex << c.requested << " in " << c.mask;
    }
}

TEST_F(Catalogue, NearestStyleOfAnInvalidIdIsRegular) {
    FMStyleWord style = 0x2000 | (2u << 24);
    EXPECT_EQ(FMNearestAvailableStyle(make_font_id(9, 0), &style), 0);
    // Only the style bit falls back to regular; the higher bits of the word survive even when the
    // id is invalid.
    EXPECT_EQ(style, 0x40 | (2u << 24));
    EXPECT_EQ(XFMValidateFontStyle(make_font_id(9, 0), nullptr), 0);
}

TEST_F(Catalogue, FaceRecordsCarryTheFamilyAndFaceFlags) {
    ASSERT_EQ(add_face({.name = "C39P24DL",
                        .charset = 0,
                        .styles = 0x40,
                        .device = true,
                        .script = "Western",
                        .pitchAndFamily = 0x31}),
              1);
    ASSERT_EQ(
        add_face({.name = "Temp Sans", .charset = 204, .permanent = false, .script = "Cyrillic"}),
        1);
    FMFaceInfo info;
    // The non-zero filling exposes a field the call fails to write, such as documentId, which must
    // come out as 0.
    std::memset(&info, 0xCC, sizeof info);
    ASSERT_EQ(FMFillFaceInfo(id_of("C39P24DL"), &info), 1);
    EXPECT_STREQ(info.typefaceName, "C39P24DL");
    EXPECT_STREQ(info.faceName, "Western");
    EXPECT_EQ(info.fontId, make_font_id(1, 0));
    EXPECT_EQ(info.kind, kKindGdi);
    EXPECT_EQ(info.pitchAndFamily, 0x31);
    EXPECT_EQ(info.flags, FM_FACE_NONSYMBOL | FM_FACE_DEVICE | FM_FACE_BARCODE | FM_FACE_AVAILABLE |
                              FM_FACE_PERMANENT);
    EXPECT_EQ(info.linkId, kNoFont);
    EXPECT_EQ(info.documentId, 0);

    PHYSFACEDATA *temp = FMFaceFromId(id_of("Temp Sans", 204));
    // Set directly on the record because add_face has no field for a link and always passes the
    // available state.
    temp->linkId = make_font_id(1, 0);
    temp->state = kFaceUnconfirmed;
    ASSERT_EQ(FMFillFaceInfo(id_of("Temp Sans", 204), &info), 1);
    EXPECT_EQ(info.flags, FM_FACE_NONSYMBOL);
    EXPECT_EQ(info.charset, 204);
    EXPECT_EQ(info.linkId, make_font_id(1, 0)); // a temporary family shows the face's link

    std::memset(&info, 0xCC, sizeof info);
    // Unlike the style query, which writes regular for an invalid id, this call leaves the record
    // alone, so a caller that ignores the 0 reads its old contents.
    EXPECT_EQ(FMFillFaceInfo(make_font_id(3, 0), &info), 0);
    EXPECT_EQ(info.fontId, FMFontId(0xCCCCCCCC)); // untouched
    EXPECT_EQ(FMFillFaceInfo(id_of("Temp Sans", 204), nullptr), 0);
}

TEST_F(Catalogue, LookupsFallBackToTheDefaultFontOfTheScript) {
    ASSERT_EQ(add_face({.name = "Latin", .styles = 0x40 | 0x80}), 1);
    ASSERT_EQ(add_face({.name = "Hebrew Sans", .charset = 177, .styles = 0x1000}), 1);
    FMGlobals::the().defaultFont = id_of("Latin");
    FMGlobals::the().defaultRtlFont = id_of("Hebrew Sans", 177);

    FMFontId id = 0;
    int mask = 0;
    EXPECT_EQ(FMFindFaceOrDefault("Hebrew Sans", 177, &id, &mask), 1);
    EXPECT_EQ(mask, 0x1000);
    // A return of 0 means the name was not found, but id and mask are still filled, here from the
    // default font.
    EXPECT_EQ(FMFindFaceOrDefault("Missing", 0, &id, &mask), 0);
    EXPECT_EQ(id, id_of("Latin"));
    EXPECT_EQ(mask, 0x40 | 0x80);
    // Hebrew (177) and Arabic (178) take the right-to-left default; the neighbouring 179 below
    // goes back to the ordinary one. The mask pointer may be null.
    for (BYTE rtl : {177, 178}) {
        EXPECT_EQ(FMFindFaceOrDefault("Missing", rtl, &id, &mask), 0);
        EXPECT_EQ(id, id_of("Hebrew Sans", 177));
    }
    EXPECT_EQ(FMFindFaceOrDefault("Missing", 179, &id, nullptr), 0);
    EXPECT_EQ(id, id_of("Latin"));
}

TEST_F(Catalogue, MappableFontTakesAnyCharsetForDefaultAndReportsTheNearestStyle) {
    ASSERT_EQ(add_face({.name = "Serif", .charset = 204, .styles = 0x40 | 0x4000}), 1);
    ASSERT_EQ(add_face({.name = "Serif", .charset = 161, .styles = 0x40}), 1);
    FMStyleWord bold = 0x1000, regular = 0x40, nearest = 0;
    // DEFAULT_CHARSET: the first face in map order (161 is in an earlier bucket than 204).
    EXPECT_EQ(FMFindMappableFont("Serif", 1, &regular, 0, 0, &nearest), make_font_id(1, 161));
    EXPECT_EQ(FMFindMappableFont("Serif", 204, &regular, 0, 0, &nearest), make_font_id(1, 204));
    // Charset 0 is a real charset here, not a wildcard like 1, and the family has no such face.
    EXPECT_EQ(FMFindMappableFont("Serif", 0, &regular, 0, 0, &nearest), kNoFont);

    // The face lacks bold: no font, and the nearest style it has.
    EXPECT_EQ(FMFindMappableFont("Serif", 204, &bold, 0, 0, &nearest), kNoFont);
    // From 0x1000, 0x4000 is one step up while 0x40 is three down.
    EXPECT_EQ(nearest, 0x4000u);

    // Several style bits never qualify; nor does a face outside the subset or not confirmed.
    FMStyleWord two = 0x40 | 0x4000;
    // Stricter than XFMValidateFontStyle, which accepts a word with several style bits and keeps
    // the lowest.
    EXPECT_EQ(FMFindMappableFont("Serif", 204, &two, 0, 0, &nearest), kNoFont);
    // With 1 as the fourth argument only faces flagged kFaceInSubset qualify; with 0 the flag
    // plays no part.
    EXPECT_EQ(FMFindMappableFont("Serif", 204, &regular, 1, 0, &nearest), kNoFont);
    FMFaceFromId(make_font_id(1, 204))->flags |= kFaceInSubset;
    EXPECT_EQ(FMFindMappableFont("Serif", 204, &regular, 1, 0, &nearest), make_font_id(1, 204));
    FMFaceFromId(make_font_id(1, 204))->state = kFaceUnconfirmed;
    EXPECT_EQ(FMFindMappableFont("Serif", 204, &regular, 0, 0, &nearest), kNoFont);
}

TEST_F(Catalogue, AllocationFailureLeavesTheCatalogueAsItWas) {
    ASSERT_EQ(add_face({.name = "First"}), 1);
    auto &catalogue = FMFontCatalogue::the();
    // Each allocation of a new family (record, map table, map block, face, array growth) in turn.
    int failures = 0;
    // Fails the first allocation, then the second, and so on, until nth exceeds what one add needs
    // and the add succeeds, which ends the loop. The bound of 20 stops the test if that never
    // happens.
    for (int nth = 1; nth < 20; ++nth) {
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, nth, FALSE);
        int added = add_face({.name = "Second", .charset = 204});
        // Disarmed before the checks, so that a fault not yet used up cannot hit an allocation
        // outside the add.
        TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
        if (added)
            break;
        ++failures;
        // A failed add must undo all its steps; a family left half built would change these counts
        // and be met by the next attempt.
        EXPECT_EQ(catalogue.size(), 1);
        EXPECT_EQ(catalogue.numberOfFaces, 1);
        EXPECT_EQ(XFMNumberOfFontFamilies(), 1);
        EXPECT_EQ(id_of("Second", 204), kNoFont);
    }
    // Guards against a loop that succeeds at once and so tests no failure at all.
    EXPECT_GE(failures, 3);
    EXPECT_EQ(catalogue.size(), 2);
    EXPECT_EQ(XFMNumberOfFontFamilies(), 2);

    // A new face of an existing family.
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 1, TRUE);
    EXPECT_EQ(add_face({.name = "First", .charset = 161}), 0);
    TvxFaultFailNth(TVX_FAULT_HEAP_ALLOC, 0, FALSE);
    EXPECT_EQ(id_of("First", 161), kNoFont);
    // The two faces are "First" with charset 0 and "Second" with 204; the failed one is not
    // counted.
    EXPECT_EQ(catalogue.numberOfFaces, 2);
}

TEST_F(Catalogue, IgnoresRecordsWithoutLogfont) {
    // A zeroed record has a null LOGFONT pointer, so there is no name to file the face under.
    FMEnumRecord record = {};
    EXPECT_EQ(FMAddEnumeratedFace(&record), 0);
    EXPECT_EQ(FMAddEnumeratedFace(nullptr), 0);
    EXPECT_EQ(FMFontCatalogue::the().size(), 0);
}

struct BarcodeCase {
    const char *name;
    bool barcode;
};

// Matching ignores case and allows text after the entry, as in "FimCodes Bold", but it is anchored
// at the start, so "XC39P24DL" fails. The group prefix alone does not suffice: "C39" and
// "C39P99DL" are refused, and so is "FIMCODE", one letter short.
const BarcodeCase kBarcodes[] = {
    {"C39P24DL", true},    {"c39hrp48dm Regular", true},
    {"EANP72X", true},     {"INTHRP60DL", true},
    {"UPCEBWRP36X", true}, {"upchr", true},
    {"POSTNET", true},     {"POSTNETHR", true},
    {"FIMCODES", true},    {"FimCodes Bold", true},
    {"C39", false},        {"C39P99DL", false},
    {"EANX", false},       {"INT Sans", false},
    {"UPCZ", false},       {"POSTNE", false},
    {"Arial", false},      {"", false},
    {"XC39P24DL", false},  {"FIMCODE", false},
};

TEST(BarcodeNames, BeginWithAnEntryOfTheirGroup) {
    for (const auto &c : kBarcodes)
        EXPECT_EQ(FMIsBarcodeFontName(c.name), c.barcode) << c.name;
    EXPECT_FALSE(FMIsBarcodeFontName(nullptr));
}

} // namespace
