// "panose.dat": building and reading, damaged files and blocks, the lookup order of the three
// sources, and the default file of a platform root.
#include <gtest/gtest.h>

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include "fontbay/panose/builtin_database.h"
#include "fontbay/panose/default_database.h"
#include "fontbay/panose/panose_dat.h"
#include "fontbay/panose/panose_match.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "win32/bytes.h"
#include "win32/kernel32.h"

namespace {

using panose_test::PanoseDatabaseTest;
using tvx::bytes::get_u16;
using tvx::bytes::get_u32;
using tvx::bytes::put_u16;
using tvx::bytes::put_u32;

// These digits run in plain sequence, unlike the other rows, so a lookup that returns them must
// have read the file.
constexpr PanoseNumber kMine = {2, 3, 4, 5, 6, 7, 8, 9, 10, 11};
// "Arial" is also in the built-in database. Its different digits here show which of the two
// sources answered.
const panose_db::Row kRows[] = {
    {"Alpha", {2, 2, 6, 3, 5, 4, 5, 2, 3, 4}},
    {"Beta Bold", {2, 11, 7, 4, 2, 2, 2, 2, 2, 4}},
    {"Gamma-Italic", {2, 7, 4, 9, 2, 2, 5, 9, 4, 4}},
    {"Delta", {3, 2, 7, 2, 4, 4, 5, 8, 5, 4}},
    {"Arial", kMine},
};

std::vector<uint8_t> sample_file() {
    // Five rows in four buckets force at least two names to share a block, so finding a name has
    // to search within a block too.
    return PanoseBuildDatabaseFile(kRows, 4);
}

std::optional<PanoseNumber> find_in(const std::vector<uint8_t> &bytes, const char *name) {
    // A refused file and an absent name both give nullopt, so this helper suits only tests that
    // expect a hit.
    auto file = PanoseDatFile::open(PanoseMemorySource(bytes));
    return file ? file->find(name) : std::nullopt;
}

// File offset of the block that files `name`.
size_t block_of(const std::vector<uint8_t> &bytes, const char *name) {
    // The header holds the index offset at byte 12 and the bucket count at byte 18. Index slots
    // are four bytes wide and give block positions in units of four bytes. In the sample file the
    // index starts at byte 20; "Arial" hashes to 44406, which is bucket 2 of 4, so its slot is at
    // byte 28.
    uint16_t buckets = get_u16(&bytes[18]);
    size_t slot = get_u32(&bytes[12]) + 4 * (PanoseNameHash(name) % buckets);
    return size_t(get_u32(&bytes[slot])) * 4;
}

TEST(PanoseDatFile, EveryRowIsFoundUnderItsNormalisedName) {
    auto bytes = sample_file();
    auto file = PanoseDatFile::open(PanoseMemorySource(bytes));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->bucket_count(), 4);
    EXPECT_EQ(file->block_size() % 4, 0);
    for (const auto &row : kRows)
        EXPECT_EQ(file->find(row.name), row.number) << row.name;
    // The query is normalised like the stored name, so case, spaces, hyphens and a final "-Normal"
    // make no difference.
    EXPECT_EQ(file->find("BETA-BOLD"), kRows[1].number);
    EXPECT_EQ(file->find("Gamma Italic"), kRows[2].number);
    EXPECT_EQ(file->find("Alpha-Normal"), kRows[0].number);
    EXPECT_EQ(file->find("Epsilon"), std::nullopt);
    EXPECT_EQ(file->find(""), std::nullopt);
}

TEST(PanoseDatFile, BuilderRefusesWhatTheFormatCannotHold) {
    EXPECT_TRUE(PanoseBuildDatabaseFile(kRows, 0).empty());
    EXPECT_TRUE(PanoseBuildDatabaseFile({}, 4).empty());
    // 70000 characters are more than the 16-bit offsets inside a block can reach. The builder
    // answers with an empty vector rather than a truncated file.
    std::string longName(70000, 'x');
    const panose_db::Row huge[] = {{longName, kMine}};
    EXPECT_TRUE(PanoseBuildDatabaseFile(huge, 1).empty());
}

struct Damage {
    const char *what;
    std::function<void(std::vector<uint8_t> &)> apply;
};

// These faults must be found when the file is opened, before any name is looked up. Every case
// breaks one thing in an otherwise good file.
TEST(PanoseDatFile, DamagedHeadersAndIndexesAreRefused) {
    // The sample index is 16 bytes for 4 buckets. An index starting 8 bytes before the end
    // therefore runs over by 8. The huge values test the arithmetic: 0xFFFFFFF0 + 16 wraps to 0 in
    // 32 bits, and slot 0xFFFFFFFF times 4 wraps to 0xFFFFFFFC, so range checks need wider sums.
    // The block past the end starts one four-byte unit too late.
    const Damage cases[] = {
        {"magic", [](auto &b) { put_u16(&b[0], 0x6513); }},
        {"version", [](auto &b) { put_u16(&b[2], 5); }},
        {"entry word 0", [](auto &b) { put_u16(&b[6], 0); }},
        {"block size low bits 0", [](auto &b) { put_u32(&b[8], 0x10000); }},
        {"index offset 0", [](auto &b) { put_u32(&b[12], 0); }},
        {"index size not 4 x buckets", [](auto &b) { put_u16(&b[16], get_u16(&b[16]) + 4); }},
        {"bucket count 0", [](auto &b) { put_u16(&b[16], 0), put_u16(&b[18], 0); }},
        {"index past the end", [](auto &b) { put_u32(&b[12], uint32_t(b.size() - 8)); }},
        {"index offset huge", [](auto &b) { put_u32(&b[12], 0xFFFFFFF0u); }},
        {"block past the end",
         [](auto &b) { put_u32(&b[20], uint32_t((b.size() - get_u32(&b[8]) + 4) / 4)); }},
        {"block offset huge", [](auto &b) { put_u32(&b[20], 0xFFFFFFFFu); }},
        {"last block cut short", [](auto &b) { b.pop_back(); }},
        {"header cut short", [](auto &b) { b.resize(19); }},
        {"index missing", [](auto &b) { b.resize(20); }},
        {"empty", [](auto &b) { b.clear(); }},
    };
    for (const auto &c : cases) {
        // Each case damages a new copy, so no fault carries over to the next.
        auto bytes = sample_file();
        c.apply(bytes);
        EXPECT_FALSE(PanoseDatFile::open(PanoseMemorySource(bytes))) << c.what;
    }
}

TEST(PanoseDatFile, UncheckedAndUnusedHeaderBitsAreIgnored) {
    auto bytes = sample_file();
    put_u16(&bytes[4], 0xBEEF);
    // Only the low 16 bits of this word are the block size. The upper half may hold anything, and
    // so may the word at byte 4.
    put_u32(&bytes[8], get_u32(&bytes[8]) | 0xABCD0000u);
    EXPECT_EQ(find_in(bytes, "Delta"), kRows[3].number);
}

// Faults inside a block do not stop the file from opening. They show only when a name in that
// block is looked up, and the other blocks go on working.
TEST(PanoseDatFile, DamagedBlocksHideOnlyTheirOwnNames) {
    const Damage cases[] = {
        {"entry count beyond the block",
         [](auto &b) { put_u16(&b[block_of(b, "Alpha")], 0xFFFF); }},
        {"entry count one too many",
         [](auto &b) {
             size_t block = block_of(b, "Alpha");
             // A block begins with a two-byte count, followed by entries of 16 bytes. A block of
             // 36 bytes has room for (36 - 2) / 16 = 2 entries, so a count of 3 is the smallest
             // that cannot fit.
             size_t fit = (get_u16(&b[8]) - 2) / 16;
             put_u16(&b[block], uint16_t(fit + 1));
         }},
        {"name offset outside the block",
         [](auto &b) { put_u16(&b[block_of(b, "Alpha") + 2], get_u16(&b[8])); }},
        {"name without a terminator in the block",
         [](auto &b) {
             size_t block = block_of(b, "Alpha");
             // The names follow the last entry. Filling everything from there to the end of the
             // block removes every terminator, so a search for the end of a name must stop at the
             // block's edge.
             size_t names = 2 + 16 * size_t(get_u16(&b[block]));
             for (size_t i = names; i < get_u16(&b[8]); ++i)
                 b[block + i] = 'A';
         }},
    };
    for (const auto &c : cases) {
        auto bytes = sample_file();
        size_t alpha = block_of(bytes, "Alpha");
        c.apply(bytes);
        auto file = PanoseDatFile::open(PanoseMemorySource(bytes));
        ASSERT_TRUE(file) << c.what;
        EXPECT_EQ(file->find("Alpha"), std::nullopt) << c.what;
        // Names that share the damaged block are left out, since they may be lost with it. Passing
        // data() as a C string works because the names in kRows come from literals, which end in a
        // zero byte.
        for (const auto &row : kRows)
            if (block_of(bytes, row.name.data()) != alpha) {
                EXPECT_EQ(file->find(row.name), row.number) << c.what << ": " << row.name;
            }
    }
}

TEST(PanoseDatFile, BlocksTooSmallForTheirCountFindNothing) {
    auto bytes = sample_file();
    // Size 1 is not zero, so the header passes, yet the block cannot hold even its two-byte count.
    // The lookup has to check the size before it reads the count.
    put_u32(&bytes[8], 1);
    auto file = PanoseDatFile::open(PanoseMemorySource(bytes));
    ASSERT_TRUE(file);
    for (const auto &row : kRows)
        EXPECT_EQ(file->find(row.name), std::nullopt) << row.name;
}

TEST(PanoseDatFile, EmptyBucketsFindNothing) {
    const panose_db::Row one[] = {{"Alpha", kMine}};
    // With 64 buckets "Alpha" falls in bucket 33 and "Beta" in bucket 1, which holds no names. The
    // file must still open, and the lookup must end without a match.
    auto bytes = PanoseBuildDatabaseFile(one, 64);
    auto file = PanoseDatFile::open(PanoseMemorySource(bytes));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("Alpha"), kMine);
    EXPECT_EQ(file->find("Beta"), std::nullopt);
}

// ---- the lookup order: the file, the built-in database, the font's own table

class PanoseLookupOrder : public PanoseDatabaseTest {
protected:
    // Call this before any lookup that should see the file. A failed assertion in here leaves only
    // this helper, not the test that called it.
    void load_with_file(const std::vector<uint8_t> &bytes) {
        write_file(panose_test::data_folder() + "\\panose.dat",
                   std::string(bytes.begin(), bytes.end()));
        ASSERT_EQ(LoadPanoseDatabase(), 0);
    }

    // The library is given the address of this object, so it has to outlive the lookups that may
    // ask it for a table.
    panose_test::ScriptedFonts fonts_;
};

TEST_F(PanoseLookupOrder, TheFileComesFirstThenTheBuiltInDatabaseThenTheFont) {
    load_with_file(sample_file());
    ASSERT_TRUE(PanoseDatabaseFileIsOpen());
    constexpr PanoseNumber kFromTable = {2, 6, 6, 3, 5, 6, 5, 2, 2, 4};
    // "Arial" gets a font table too, so a lookup that went to the font first would return the
    // wrong digits.
    fonts_.tables["Arial"] = panose_test::os2_table(3, kFromTable);
    fonts_.tables["Liberation Serif"] = panose_test::os2_table(3, kFromTable);
    PanoseSetFontTableSource(&fonts_);

    auto builtin = PanoseBuiltinDatabase::open(PanoseBuiltinDatabaseBytes());
    // The second value of a lookup is 1 when some source knew the name and 0 when none did. In the
    // latter case the number is kPanoseUnknown.
    EXPECT_EQ(lookup("Arial"), std::make_pair(kMine, 1)) << "the file beats the built-in row";
    EXPECT_EQ(lookup("Arial Bold"), std::make_pair(*builtin->find("Arial Bold"), 1));
    EXPECT_EQ(lookup("Liberation Serif-Normal"), std::make_pair(kFromTable, 1));
    EXPECT_EQ(lookup("Delta"), std::make_pair(kRows[3].number, 1));
    EXPECT_EQ(lookup("Nothing Known"), std::make_pair(kPanoseUnknown, 0));
    // Only the two names that neither database knows reached the fonts.
    ASSERT_EQ(fonts_.requests.size(), 2u);
    EXPECT_EQ(fonts_.requests[0].face, "Liberation Serif");
    EXPECT_EQ(fonts_.requests[1].face, "Nothing Known");
}

TEST_F(PanoseLookupOrder, ADamagedBlockSkipsTheFileForThatLookup) {
    auto bytes = sample_file();
    // A count of 0xFFFF cannot fit in the block, so the file has no answer for "Arial" and the
    // built-in row is used instead. The file itself stays open for other names.
    put_u16(&bytes[block_of(bytes, "Arial")], 0xFFFF);
    load_with_file(bytes);
    auto builtin = PanoseBuiltinDatabase::open(PanoseBuiltinDatabaseBytes());
    EXPECT_EQ(lookup("Arial"), std::make_pair(*builtin->find("Arial"), 1));
    // The second check makes sense only if "Delta" has a block of its own. With four buckets it
    // does: "Arial" is in bucket 2 and "Delta" in bucket 3.
    if (block_of(bytes, "Delta") != block_of(bytes, "Arial")) {
        EXPECT_EQ(lookup("Delta"), std::make_pair(kRows[3].number, 1));
    }
}

TEST_F(PanoseLookupOrder, ABadFileIsClosedAndNotAnError) {
    auto bytes = sample_file();
    // Without its magic number the file is refused, but loading still returns 0. "Delta" is then
    // unknown because only the file had it, while "Arial" is still answered by the built-in
    // database.
    put_u16(&bytes[0], 0);
    load_with_file(bytes);
    EXPECT_FALSE(PanoseDatabaseFileIsOpen());
    EXPECT_EQ(lookup("Delta"), std::make_pair(kPanoseUnknown, 0));
    EXPECT_EQ(lookup("Arial").second, 1);
}

TEST_F(PanoseLookupOrder, AMissingFileIsNotAnError) {
    // A fresh root holds the installed default file: take it away.
    ReleasePanoseDatabase();
    // The database is released first so that the file is no longer open when it is deleted. The
    // result is not tested here; a file left behind would show in the check that none is open
    // after loading.
    DeleteFileA((panose_test::data_folder() + "\\panose.dat").c_str());
    EXPECT_EQ(LoadPanoseDatabase(), 0);
    EXPECT_FALSE(PanoseDatabaseFileIsOpen());
    EXPECT_EQ(lookup("Arial").second, 1);
}

TEST_F(PanoseLookupOrder, ReleasingClosesTheFile) {
    load_with_file(sample_file());
    ReleasePanoseDatabase();
    EXPECT_FALSE(PanoseDatabaseFileIsOpen());
    // Lookups are still allowed after the release. They just no longer see the rows of the file.
    EXPECT_EQ(lookup("Delta"), std::make_pair(kPanoseUnknown, 0));
}

// ---- the per-font step

TEST_F(PanoseLookupOrder, TheFontIsAskedForItsFaceWeightAndSlant) {
    PanoseSetFontTableSource(&fonts_);
    // A face name is limited to 31 characters and a terminator, as in the Windows LOGFONT
    // structure, so the 40 letters arrive as 31. The weight is still 300 because the suffix is
    // read before the family is cut.
    const std::string longFamily(40, 'L');
    const std::string names[] = {"Foo-BoldItalic", "Foo",           "Foo-Thin",
                                 "Foo-Black",      "Foo-ExtraBold", longFamily + "-Light"};
    for (const auto &name : names)
        lookup(name.c_str());
    // None of these names is in a database, so each lookup makes exactly one request. The
    // assertion also keeps the loop below from reading past the end of the list.
    ASSERT_EQ(fonts_.requests.size(), 6u);
    const panose_test::ScriptedFonts::Request expected[] = {
        {"Foo", 700, true},  {"Foo", 400, false}, {"Foo", 100, false},
        {"Foo", 900, false}, {"Foo", 800, false}, {std::string(31, 'L'), 300, false},
    };
    for (size_t i = 0; i < 6; ++i) {
        EXPECT_EQ(fonts_.requests[i].face, expected[i].face) << i;
        EXPECT_EQ(fonts_.requests[i].weight, expected[i].weight) << i;
        EXPECT_EQ(fonts_.requests[i].italic, expected[i].italic) << i;
    }
}

// The ten digits are at bytes 32 to 41 of an OS/2 table in every version, so 42 bytes are enough
// and the version does not matter.
TEST_F(PanoseLookupOrder, OS2TablesOfEveryVersionGiveTheirNumber) {
    constexpr PanoseNumber kNumber = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
    PanoseSetFontTableSource(&fonts_);
    for (uint16_t version : {0, 1, 2, 3, 4, 5}) {
        fonts_.tables["Sans"] = panose_test::os2_table(version, kNumber);
        EXPECT_EQ(lookup("Sans"), std::make_pair(kNumber, 1)) << version;
    }
    fonts_.tables["Sans"] = panose_test::os2_table(0, kNumber, 42);
    EXPECT_EQ(lookup("Sans"), std::make_pair(kNumber, 1)) << "42 bytes hold the digits";
    // The same name was found a moment ago, so this also shows that an earlier answer is not kept:
    // the table is read again for each lookup.
    fonts_.tables["Sans"] = panose_test::os2_table(0, kNumber, 41);
    EXPECT_EQ(lookup("Sans"), std::make_pair(kPanoseUnknown, 0)) << "41 bytes do not";
    fonts_.tables.clear();
    EXPECT_EQ(lookup("Sans"), std::make_pair(kPanoseUnknown, 0)) << "no such face";
}

// ---- the default file of a platform root

TEST_F(PanoseDatabaseTest, DefaultFileFilesEveryURWFamily) {
    const std::string folder = panose_test::data_folder();
    ASSERT_TRUE(PanoseInstallDefaultDatabase(folder.c_str()));
    // The folder must hold nothing but the finished file, so an install may leave no temporary
    // file behind.
    EXPECT_EQ(list_folder(native(folder)), std::vector<std::string>{"panose.dat"});
    ASSERT_EQ(LoadPanoseDatabase(), 0);
    ASSERT_TRUE(PanoseDatabaseFileIsOpen());

    PanoseMatchContext context;
    ASSERT_GT(PanoseMatchInit(&context, sizeof context), 0);
    // Set after the init call, so that the init cannot overwrite it.
    context.noThreshold = 1;
    for (const auto &row : PanoseDefaultDatabaseRows()) {
        std::string name(row.name);
        EXPECT_EQ(lookup(name.c_str()), std::make_pair(row.number, 1)) << name;
        // Comparing a number with itself gives 0 only if the matcher accepts its digits as a
        // classification it can compare, so a row with unusable digits fails here even though the
        // lookup finds it.
        EXPECT_EQ(
            PanoseDistance(&context, row.number.data(), 10, row.number.data(), 10, row.number[0]),
            0)
            << name << " is a comparable classification";
    }
    for (const char *family :
         {"Nimbus Roman", "Nimbus Sans", "Nimbus Sans Narrow", "P052", "C059", "URW Bookman",
          "URW Gothic", "Z003", "Nimbus Mono PS", "Standard Symbols PS", "D050000L"})
        EXPECT_EQ(lookup(family).second, 1) << family;
    // Normalising drops "-Normal", so both spellings lead to the same row.
    EXPECT_EQ(lookup("Nimbus Sans-Normal"), lookup("Nimbus Sans"));
    // The Nimbus face must carry the same digits as its Times counterpart for the matcher to treat
    // the two as equal.
    EXPECT_EQ(lookup("Nimbus Roman-Bold").first, lookup("Times New Roman Bold").first);
}

TEST_F(PanoseDatabaseTest, DefaultFileKeepsAFileThatIsThere) {
    const char *folder = "C:\\Tavix\\Data";
    // The content is not a valid database. The install must still report success and leave it
    // alone, so a file is kept because it exists, whatever it contains.
    write_file("C:\\Tavix\\Data\\panose.dat", "mine");
    EXPECT_TRUE(PanoseInstallDefaultDatabase(folder));
    EXPECT_EQ(read_file("C:\\Tavix\\Data\\panose.dat"), "mine");
    EXPECT_EQ(list_folder(native(folder)), std::vector<std::string>{"panose.dat"});
}

// The install does not create the folder. A missing, empty or null path returns false, and nothing
// may appear on disk.
TEST_F(PanoseDatabaseTest, DefaultFileNeedsAnExistingFolder) {
    EXPECT_FALSE(PanoseInstallDefaultDatabase("C:\\No\\Such\\Folder"));
    EXPECT_FALSE(PanoseInstallDefaultDatabase(""));
    EXPECT_FALSE(PanoseInstallDefaultDatabase(nullptr));
    EXPECT_FALSE(file_exists("C:\\No\\Such\\Folder"));
}

TEST_F(PanoseDatabaseTest, DefaultFileAcceptsNativeFolders) {
    std::string folder = root() + "/data";
    // The folder has to be made first because the install will not do it. This path is in the
    // host's own form, with forward slashes and no drive letter.
    std::filesystem::create_directories(folder);
    ASSERT_TRUE(PanoseInstallDefaultDatabase(folder.c_str()));
    // Opening the file directly by its path checks what was written there, independently of the
    // folder that loading the database uses.
    auto file = PanoseDatFile::open(PanoseFileSource(folder + "/panose.dat"));
    ASSERT_TRUE(file);
    EXPECT_EQ(file->find("Nimbus Sans-Bold"), lookup("Arial Bold").first);
}

} // namespace
