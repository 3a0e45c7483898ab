// The built-in database: its header, its order, its rows, and lookups in it.
#include <gtest/gtest.h>

#include <string>

#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/panose_match.h"
#include "fontbay/panose/panose_result.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

using panose_test::PanoseDatabaseTest;
using tvx::bytes::get_u16;

PanoseBuiltinDatabase open_builtin() {
    auto db = PanoseBuiltinDatabase::open(PanoseBuiltinDatabaseBytes());
    EXPECT_TRUE(db.has_value());
    return *db;
}

TEST(PanoseBuiltinDatabase, HeaderHoldsTheShippedConstants) {
    auto bytes = PanoseBuiltinDatabaseBytes();
    // This has to be an ASSERT: the reads below index straight into the bytes.
    ASSERT_EQ(bytes.size(), 4663u);
    EXPECT_EQ(get_u16(&bytes[0]), 0x6512);
    EXPECT_EQ(get_u16(&bytes[2]), 4);
    EXPECT_EQ(get_u16(&bytes[4]), 0);
    EXPECT_EQ(get_u16(&bytes[6]), 137);
    for (size_t i = 8; i < 20; ++i)
        EXPECT_EQ(bytes[i], 0) << i;
    // The highest valid name offset, counted from the start of the name area. The next field is
    // where that area starts: 24 header bytes plus 137 entries of 16 bytes make 2216.
    EXPECT_EQ(get_u16(&bytes[20]), 2433);
    EXPECT_EQ(get_u16(&bytes[22]), 2216);
}

TEST(PanoseBuiltinDatabase, NameAreaKeepsTheShippedOrder) {
    auto bytes = PanoseBuiltinDatabaseBytes();
    const char *area = reinterpret_cast<const char *>(bytes.data()) + 2216;
    EXPECT_STREQ(area, "Adobe Symbol");
    // "Adobe Symbol" takes 12 characters and a terminator, so the next name starts at 13.
    EXPECT_STREQ(area + 13, "Arial Bold");
    // The last name starts at the highest valid offset. 2216 + 2433 + 14 bytes, terminator
    // included, gives the full 4663.
    EXPECT_STREQ(area + 2433, "Zapf Chancery");
    EXPECT_EQ(bytes.back(), 0);
}

TEST(PanoseBuiltinDatabase, EntriesAreSortedAndUnkeyed) {
    auto db = open_builtin();
    auto bytes = PanoseBuiltinDatabaseBytes();
    for (uint16_t i = 0; i < db.count(); ++i) {
        EXPECT_FALSE(db.name(i).empty()) << i;
        // Entry i starts at 24 + 16 * i. The 16-bit fields at 2 and 4 within it must be zero in
        // every row.
        EXPECT_EQ(get_u16(&bytes[24 + 16 * i + 2]), 0) << i;
        EXPECT_EQ(get_u16(&bytes[24 + 16 * i + 4]), 0) << i;
        if (i > 0) {
            // The comparison is strict and on normalised names, so two entries that differ only in
            // ways the normalising removes would fail here.
            EXPECT_LT(PanoseNormaliseName(db.name(i - 1)), PanoseNormaliseName(db.name(i)))
                << db.name(i);
        }
    }
}

TEST(PanoseBuiltinDatabase, EveryNameFindsItsOwnEntry) {
    auto db = open_builtin();
    for (uint16_t i = 0; i < db.count(); ++i) {
        auto found = db.find(db.name(i));
        ASSERT_TRUE(found.has_value()) << db.name(i);
        EXPECT_EQ(*found, db.number(i)) << db.name(i);
    }
}

// Every row is a real classification that the distance can compare: a hit stops the lookup, so
// a row the distance cannot measure would hide the font from matching altogether.
TEST(PanoseBuiltinDatabase, EveryRowIsAComparableClassification) {
    PanoseMatchContext context;
    ASSERT_GT(PanoseMatchInit(&context, sizeof context), 0);
    // The threshold is switched off so that a row is judged only on whether it can be measured at
    // all. Against itself each must give 0, and kPanoseNoMatch would fail.
    context.noThreshold = 1;
    auto db = open_builtin();
    for (uint16_t i = 0; i < db.count(); ++i) {
        PanoseNumber n = db.number(i);
        EXPECT_NE(n, kPanoseUnknown) << db.name(i);
        EXPECT_GE(n[0], 2) << db.name(i);
        EXPECT_LE(n[0], 5) << db.name(i);
        EXPECT_EQ(PanoseDistance(&context, n.data(), 10, n.data(), 10, n[0]), 0) << db.name(i);
    }
}

TEST(PanoseBuiltinDatabase, CarriesTheGivenNumbers) {
    const panose_test::NamedNumber rows[] = {
        {"Arial", {2, 11, 6, 4, 2, 2, 2, 2, 2, 4}},
        {"Arial Bold", {2, 11, 7, 4, 2, 2, 2, 2, 2, 4}},
        {"Wingdings", {5, 5, 1, 2, 1, 8, 4, 8, 7, 8}},
        {"Zapf Chancery", {3, 2, 7, 2, 4, 4, 5, 8, 5, 4}},
    };
    auto db = open_builtin();
    for (const auto &row : rows)
        EXPECT_EQ(db.find(row.name), row.number) << row.name;
}

TEST(PanoseBuiltinDatabase, RefusesBytesThatDoNotHoldTheirEntries) {
    auto good = PanoseBuiltinDatabaseBytes();
    // The tests that damage the database work on a copy, which leaves the built-in bytes intact
    // for the others.
    std::vector<uint8_t> bytes(good.begin(), good.end());
    // One byte short of the 24-byte header.
    EXPECT_FALSE(PanoseBuiltinDatabase::open(std::span(bytes).first(23)));
    // Room for 136 entries, while the header still announces 137.
    EXPECT_FALSE(PanoseBuiltinDatabase::open(std::span(bytes).first(24 + 16 * 136)));
    // A single flipped bit in the first 16-bit value is enough for open to refuse the bytes,
    // though their size is right again.
    bytes[0] ^= 1;
    EXPECT_FALSE(PanoseBuiltinDatabase::open(bytes));
}

TEST(PanoseBuiltinDatabase, NamesOutsideTheAreaReadAsNoName) {
    auto good = PanoseBuiltinDatabaseBytes();
    std::vector<uint8_t> bytes(good.begin(), good.end());
    // The first field of an entry is its name offset. This changes entry 0, and the write at 24 +
    // 16 changes entry 1.
    tvx::bytes::put_u16(&bytes[24], 2434);        // above the highest valid offset
    tvx::bytes::put_u16(&bytes[20], 0xFFFF);      // every offset valid now
    tvx::bytes::put_u16(&bytes[24 + 16], 0xFFF0); // but this one lies past the end
    auto db = PanoseBuiltinDatabase::open(bytes);
    ASSERT_TRUE(db);
    // One past the start of "Zapf Chancery", so the name lacks its first letter.
    EXPECT_EQ(db->name(0), "apf Chancery"); // offset 2434 counts now
    // 0xFFF0 passes the raised limit but points far beyond the 4663 bytes, so the size of the data
    // has to be checked as well as the limit.
    EXPECT_EQ(db->name(1), "");
    // With the old limit back, 2434 is one too high and the same entry reads as empty.
    tvx::bytes::put_u16(&bytes[20], 2433);
    db = PanoseBuiltinDatabase::open(bytes);
    EXPECT_EQ(db->name(0), "");
}

struct NameCase {
    const char *query;
    const char *entry;
};

TEST_F(PanoseDatabaseTest, LookupFindsEntriesUnderEverySpellingOfTheirName) {
    const NameCase cases[] = {
        {"Arial Bold", "Arial Bold"},
        {"ARIAL BOLD", "Arial Bold"},
        {"Arial-Bold", "Arial Bold"},
        {"arial-bold", "Arial Bold"},
        {"Arial-BoldItalic", "Arial Bold Italic"},
        {"Arial-Normal", "Arial"},
        {"Times New Roman-Normal", "Times New Roman"},
        {"TimesNewRoman-Italic", "Times New Roman Italic"},
        {"Zapf Chancery", "Zapf Chancery"},
        {"Adobe Symbol", "Adobe Symbol"},
    };
    auto db = open_builtin();
    for (const auto &c : cases) {
        auto [number, hit] = lookup(c.query);
        EXPECT_EQ(hit, 1) << c.query;
        // The expected number is looked up under the entry's stored name, so the cases need no
        // digits of their own.
        EXPECT_EQ(number, db.find(c.entry)) << c.query;
    }
}

TEST_F(PanoseDatabaseTest, UnknownNamesGetTheUnknownNumber) {
    // "ArialBoldX" shows that beginning like a known name is not enough for a hit.
    for (const char *name : {"Arial Black Extended", "ArialBoldX", "", "Zzz"}) {
        auto [number, hit] = lookup(name);
        EXPECT_EQ(hit, 0) << name;
        // A miss still writes the number, so the caller never keeps a stale one.
        EXPECT_EQ(number, kPanoseUnknown) << name;
    }
    EXPECT_EQ(PanoseLookupByName(nullptr, PanoseNumber{}.data()), 0);
    EXPECT_EQ(PanoseLookupByName("Arial", nullptr), 0);
}

TEST_F(PanoseDatabaseTest, LoadingWithoutTheResourceFails) {
    // The loaded database must go first, or the lookup after the failed load could still be
    // answered from it.
    ReleasePanoseDatabase();
    const TvxModuleResources &tables = panose_test::module_tables();
    TvxUnregisterResources(&tables, &tables);
    // EXPECT rather than ASSERT lets the test run on to the registration below, which later tests
    // depend on even if this check fails.
    EXPECT_EQ(LoadPanoseDatabase(), kPanoseFailure);
    TvxRegisterResources(&tables, &tables);
    auto [number, hit] = lookup("Arial");
    EXPECT_EQ(hit, 0) << "nothing is loaded after a failed load";
    EXPECT_EQ(LoadPanoseDatabase(), kPanoseSuccess);
    EXPECT_EQ(lookup("Arial").second, 1);
}

} // namespace
