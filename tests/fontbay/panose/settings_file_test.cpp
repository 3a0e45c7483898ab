// "panose100.bin": the fresh file byte by byte, round trips, clamping, damaged files, saves that
// fail at any write or move, and unreadable files kept aside.
#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "fontbay/panose/engine_resources.h"
#include "fontbay/panose/panose_engine.h"
#include "fontbay/panose/settings_file.h"
#include "tests/fontbay/panose/panose_test_support.h"
#include "win32/global_block.h"
#include "tvxplat/memory.h"
#include "win32/bytes.h"

namespace {

using panose_test::PanoseDatabaseTest;
using tvx::LockedBlock;

// Tests the life of the settings file, from creation with defaults through reading, changing and
// saving to recovery from damage and failure. expected_fresh_file() builds the default file by
// hand, independently of the code under test, and other tests patch or cut that image to get
// damaged input. The SettingsFile fixture owns one settings handle at a time, keeps it locked
// while a test uses the reference from open(), and compares the count of global blocks at the end.
// SettingsDefaults extends it by swapping the module's resource table, so that the source of the
// defaults can be varied.
constexpr char kPath[] = "C:\\WINDOWS\\panose100.bin";
constexpr char kDefaultLabel[] = "AvantGarde Bk BT-Normal (PANOSE default)";

std::string bytes_of(const std::vector<uint8_t> &v) {
    return std::string(v.begin(), v.end());
}

// The fresh file as its documented layout spells it out.
std::string expected_fresh_file() {
    // The 20-byte header: magic, version, two zero words, then the offsets of the preferences, the
    // exceptions and the spellings. The last is 200 + 92 + 193 = 485: the exceptions take a
    // 92-byte list header and one element.
    tvx::bytes::Writer w;
    w.u16(0x1204);
    w.u16(0x1002);
    w.u16(0);
    w.u16(0);
    w.u32(20);
    w.u32(200);
    w.u32(200 + 92 + 193);
    // Fixed-size text, padded with zeros to the field's full width. The text has to be shorter
    // than the field for a terminator to remain.
    auto text = [&](const char *s, size_t size) {
        std::string field(size, '\0');
        std::memcpy(field.data(), s, std::strlen(s));
        w.bytes(field.data(), size);
    };
    // The preferences take 4 + 4 + 2 + 64 + 96 + 10 = 180 bytes, from 20 to 200. That puts the
    // tolerance at byte 28, the name at 30, the label at 94 and the number at 190, offsets that
    // later tests patch directly.
    w.u32(1);
    w.u32(1);
    w.u16(30);
    text("AvantGarde Bk BT-Normal", 64);
    text(kDefaultLabel, 96);
    for (int i = 0; i < 10; ++i)
        w.u8(1); // no source knows the default font here
    // A list header is 92 bytes: 12 for type, flag, element size and block capacity, 8 for the
    // in-use counts of four blocks, 8 for their allocated counts, and 64 zero bytes.
    auto list_header = [&](uint32_t type, uint32_t modified, uint16_t size, uint16_t inUse,
                           uint16_t allocated) {
        w.u32(type);
        w.u32(modified);
        w.u16(size);
        w.u16(256);
        for (uint16_t c : {inUse, uint16_t(0), uint16_t(0), uint16_t(0)})
            w.u16(c);
        for (uint16_t c : {allocated, uint16_t(0), uint16_t(0), uint16_t(0)})
            w.u16(c);
        for (int i = 0; i < 12; ++i)
            w.u32(0);
        for (int i = 0; i < 8; ++i)
            w.u16(0);
    };
    // The allocated count is one above the count in use, and allocated elements are written out.
    // The empty list therefore still has one blank element of 193 bytes, and the 18 spellings are
    // followed by a blank 19th.
    list_header(0, 0, 193, 0, 1);
    text("", 193);
    list_header(1, 1, 128, 18, 19);
    const char *spellings[][2] = {
        {"American Typewriter", "AmericanTypewriter"},
        {"Brush Script", "BrushScript"},
        {"Century Old Style", "CenturyOldStyle"},
        {"Cooper Black", "CooperBlack"},
        {"Freestyle Script", "FreestyleScript"},
        {"Friz Quadrata", "FrizQuadrata"},
        {"H Franklin Gothic", "Heavy FrGothHeavy"},
        {"Letter Gothic", "LetterGothic"},
        {"Lubalin Graph", "LubalinGraph"},
        {"New Century Schlbk", "NewCenturySchlbk"},
        {"News Gothic", "NewsGothic"},
        {"Park Avenue", "ParkAvenue"},
        {"Souvenir", "Souvenir"},
        {"Trump Mediaeval", "TrumpMediaeval"},
        {"Times Roman", "TimesRoman"},
        {"Zapf Calligraphic", "ZapfCalligraphic"},
        {"Zapf Chancery", "ZapfChancery"},
        {"Zapf Dingbats", "ZapfDingbats"},
    };
    for (const auto &s : spellings) {
        text(s[0], 64);
        text(s[1], 64);
    }
    text("", 128);
    return bytes_of(w.data());
}

class SettingsFile : public PanoseDatabaseTest {
protected:
    void SetUp() override {
        PanoseDatabaseTest::SetUp();
        // Counted after the base SetUp, so blocks of the loaded databases are not taken for the
        // test's own; TearDown compares before the base TearDown for the same reason.
        live_ = TvxGlobalLiveBlocks();
    }
    void TearDown() override {
        FreeExceptionsFile(settings_);
        EXPECT_EQ(TvxGlobalLiveBlocks(), live_) << "every block is freed";
        PanoseDatabaseTest::TearDown();
    }
    // The settings the engine would open with; kept for the test.
    PanoseSettings &open(const char *path = kPath) {
        FreeExceptionsFile(settings_);
        settings_ = PanoseLoadOrCreateSettings(nullptr, path);
        EXPECT_NE(settings_, nullptr);
        lock_.emplace(settings_);
        return *lock_->as<PanoseSettings>();
    }
    // Clearing the handle keeps TearDown from freeing the same settings a second time.
    void close() {
        lock_.reset();
        FreeExceptionsFile(settings_);
        settings_ = nullptr;
    }
    HGLOBAL settings() const { return settings_; }
    // Appends n exceptions named after their numbers.
    static void add_exceptions(PanoseSettings &s, int from, int n) {
        for (int i = from; i < from + n; ++i) {
            PanoseException e{};
            std::snprintf(e.missingName, sizeof e.missingName, "Missing %d", i);
            std::snprintf(e.substituteName, sizeof e.substituteName, "Arial-Bold");
            e.kind = kPanoseExceptionSubstitute;
            uint8_t element[kPanoseExceptionSize];
            PanoseEncodeException(e, element);
            ASSERT_EQ(s.exceptions.append(element), PanoseError::None);
        }
    }

private:
    size_t live_ = 0;
    HGLOBAL settings_ = nullptr;
    std::optional<LockedBlock> lock_;
};

TEST_F(SettingsFile, AFreshFileHoldsTheDocumentedDefaults) {
    PanoseSettings &s = open();
    const std::string file = read_file(kPath);
    EXPECT_EQ(file.size(), 3009u) << "20 + 180, 92 + 1 x 193, 92 + 19 x 128";
    EXPECT_EQ(file, expected_fresh_file());

    EXPECT_EQ(s.preferences.allowMatching, 1u);
    EXPECT_EQ(s.preferences.showResults, 1u);
    EXPECT_EQ(s.preferences.tolerance, 30);
    EXPECT_STREQ(s.preferences.defaultName, "AvantGarde Bk BT-Normal");
    EXPECT_STREQ(s.preferences.defaultLabel, kDefaultLabel);
    EXPECT_EQ(s.exceptions.count(), 0);
    EXPECT_EQ(s.spellings.count(), 18);
    uint8_t element[kPanoseSpellingSize];
    // Element 6 is the one default spelling whose two names differ by more than spaces, so it
    // shows clearly which field holds which name.
    ASSERT_TRUE(s.spellings.read(6, element));
    EXPECT_STREQ(PanoseDecodeSpelling(element).macintoshName, "H Franklin Gothic");
    EXPECT_STREQ(PanoseDecodeSpelling(element).windowsName, "Heavy FrGothHeavy");
    EXPECT_STREQ(s.path(), kPath);
    EXPECT_EQ(list_folder(native("C:\\WINDOWS")),
              (std::vector<std::string>{"FONTS", "SYSTEM32", "TEMP", "panose100.bin", "win.ini"}))
        << "no temporary file is left";
}

TEST_F(SettingsFile, ANullPathIsTheFileInTheWindowsFolder) {
    open(nullptr);
    EXPECT_TRUE(file_exists(kPath));
    // The path function has to resolve null to the same name that opening did, or the file would
    // be created in one place and looked for in another.
    EXPECT_EQ(PanoseSettingsPath(nullptr), kPath);
}

TEST_F(SettingsFile, AnExistingFileIsReadNotRecreated) {
    PanoseSettings &s = open();
    s.set_tolerance(12);
    ASSERT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    close();
    // A recreated file would give the default of 30.
    EXPECT_EQ(open().preferences.tolerance, 12);
}

TEST_F(SettingsFile, ListsInTwoBlocksRoundTripUnchanged) {
    PanoseSettings &s = open();
    add_exceptions(s, 0, 300);
    // 300 exceptions fill the first block with 256 and put 44 in the second. The removal leaves
    // 255 and 44, and nothing moves between the blocks.
    ASSERT_TRUE(s.exceptions.remove(3));
    s.set_default_font("Arial-Bold");
    s.set_allow_matching(false);
    ASSERT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    const std::string written = read_file(kPath);
    // Allocated elements count here, not those in use: 256 + 45 = 301 of 193 bytes each, although
    // 299 are in use. The whole file comes to 60909 bytes.
    EXPECT_EQ(written.size(), 200 + (92 + (256 + 45) * 193) + (92 + 19 * 128))
        << "both blocks, with their allocated counts";
    close();

    PanoseSettings &back = open();
    EXPECT_EQ(back.exceptions.count(), 299);
    EXPECT_EQ(back.exceptions.inUse[1], 44);
    EXPECT_EQ(back.exceptions.allocated[1], 45);
    EXPECT_EQ(back.preferences.allowMatching, 0u);
    EXPECT_STREQ(back.preferences.defaultLabel, "Arial-Bold (PANOSE default)");
    EXPECT_EQ(PanoseNumber(std::to_array(back.preferences.defaultNumber)),
              (PanoseNumber{2, 11, 7, 4, 2, 2, 2, 2, 2, 4}));
    uint8_t element[kPanoseExceptionSize];
    // An index is a block number times 256 plus a place in the block, not a running count. With
    // 255 elements left in the first block, 256 is still the first place of the second and finds
    // "Missing 256"; a running count would find "Missing 257".
    ASSERT_TRUE(back.exceptions.read(256, element));
    EXPECT_STREQ(PanoseDecodeException(element).missingName, "Missing 256");
    ASSERT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    EXPECT_EQ(read_file(kPath), written) << "read and written again, byte for byte";
}

TEST_F(SettingsFile, LongPathsAreSavedWhereTheyWereRead) {
    const std::string folder = "C:\\" + std::string(150, 'd');
    // The path has 3 + 150 + 1 + 100 + 4 = 258 characters, which just fits MAX_PATH with its
    // terminator. A save that adds ".new" for its temporary file reaches 262 and goes past it.
    const std::string path = folder + "\\" + std::string(100, 'n') + ".bin";
    // The file serves to bring the folder into being; opening settings does not make a missing
    // folder.
    write_file(folder + "\\keep", "");
    PanoseSettings &s = open(path.c_str());
    EXPECT_EQ(std::string(s.path()), path);
    s.set_tolerance(5);
    ASSERT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    close();
    EXPECT_EQ(open(path.c_str()).preferences.tolerance, 5);
}

TEST_F(SettingsFile, TheToleranceIsClampedWhenSetAndWhenRead) {
    const struct Case {
        int value;
        // Clamping has to come before the value is narrowed to 16 bits. Narrowed first, -3 would
        // be 65533 and -70000 would be 61072, and both would end up as 60 instead of 0.
        uint16_t stored;
    } cases[] = {{75, 60}, {-3, 0}, {60, 60}, {0, 0}, {31, 31}, {65535, 60}, {-70000, 0}};
    PanoseSettings &s = open();
    for (const auto &c : cases) {
        // Cleared for each case, so that the flag seen below was raised by this call and not by an
        // earlier one.
        s.modified = 0;
        s.set_tolerance(c.value);
        EXPECT_EQ(s.preferences.tolerance, c.stored) << c.value;
        EXPECT_EQ(s.modified, 1u) << c.value;
    }
    close();
    for (uint16_t onDisk : {61, 75, 0xFFFF}) {
        std::string file = expected_fresh_file();
        // Byte 28 is the tolerance. A value above 60 does not make the file unsound: it is read
        // and brought down to 60, not replaced by a fresh file with 30.
        tvx::bytes::put_u16(reinterpret_cast<uint8_t *>(file.data()) + 28, onDisk);
        write_file(kPath, file);
        EXPECT_EQ(open().preferences.tolerance, 60) << onDisk;
        close();
    }
}

// A change kept before the snapshot is still to be saved after a restore.
TEST_F(SettingsFile, RestoringThePreferencesPutsBackTheirModifiedFlag) {
    PanoseSettings &s = open();
    for (uint32_t before : {0u, 1u}) {
        s.set_tolerance(30);
        s.set_default_font(kPanosePrefsDefaultFont);
        // The setters above raise the flag themselves, so the wanted value is written after them
        // and just before the snapshot takes it. The setters after the snapshot raise it again,
        // which restoring must undo in the pass that starts with 0.
        s.modified = before;
        s.snapshot_preferences();
        s.set_tolerance(3);
        s.set_default_font("Arial");
        s.restore_preferences();
        EXPECT_EQ(s.preferences.tolerance, 30);
        EXPECT_STREQ(s.preferences.defaultName, "AvantGarde Bk BT-Normal");
        EXPECT_EQ(s.modified, before);
    }
}

TEST_F(SettingsFile, EveryTextReadFromTheFileIsTerminated) {
    std::string file = expected_fresh_file();
    // Bytes 30 to 190 are the name and the label back to back. Without a forced terminator in each
    // field, reading the name would run on into the label.
    std::fill(file.begin() + 30, file.begin() + 190, 'N'); // name and label without an end
    // 485 + 92 = 577 is where the first spelling starts; its 128 bytes are both names. Each should
    // come back with 63 characters and a terminator in the 64th place.
    std::fill(file.begin() + 485 + 92, file.begin() + 485 + 92 + 128, 'S');
    write_file(kPath, file);
    PanoseSettings &s = open();
    EXPECT_EQ(std::string(s.preferences.defaultName), std::string(63, 'N'));
    EXPECT_EQ(std::string(s.preferences.defaultLabel), std::string(95, 'N'));
    uint8_t element[kPanoseSpellingSize];
    ASSERT_TRUE(s.spellings.read(0, element));
    EXPECT_EQ(std::string(PanoseDecodeSpelling(element).macintoshName), std::string(63, 'S'));
    EXPECT_EQ(std::string(PanoseDecodeSpelling(element).windowsName), std::string(63, 'S'));
}

TEST_F(SettingsFile, DamagedFilesAreNotRead) {
    const std::string good = expected_fresh_file();
    // Changes one 16-bit word in a copy of the good file. For the 32-bit offsets this is the low
    // word; their high word is already 0.
    auto patched = [&](size_t at, uint16_t v) {
        std::string f = good;
        tvx::bytes::put_u16(reinterpret_cast<uint8_t *>(f.data()) + at, v);
        return f;
    };
    // Each case breaks one rule and leaves the rest of the file good, so a failure points to the
    // check concerned. At 3000 the preferences start inside the 3009 bytes but need 180. Bytes 485
    // + 8 and 485 + 12 are the spelling list's element size and first in-use count, and 20 in use
    // exceeds the 19 allocated. The last case loses a byte of the blank 19th spelling, so room
    // that is not in use must be present too.
    const struct Case {
        const char *name;
        std::string file;
    } cases[] = {
        {"empty", ""},
        {"another magic", patched(0, 0x1205)},
        {"version 0x1001", patched(2, 0x1001)},
        {"the header cut short", good.substr(0, 19)},
        {"the preferences cut short", good.substr(0, 199)},
        {"the preferences past the end", patched(8, 3000)},
        {"the exceptions past the end", patched(12, 4000)},
        {"the spellings at the exceptions", patched(16, 200)},
        {"exceptions of the spellings' type", patched(200, 1)},
        {"spellings with the exceptions' size", patched(485 + 8, 193)},
        {"spellings in use beyond their room", patched(485 + 12, 20)},
        {"the last spelling cut short", good.substr(0, good.size() - 1)},
    };
    for (const auto &c : cases) {
        write_file(kPath, c.file);
        const size_t live = TvxGlobalLiveBlocks();
        EXPECT_EQ(ReadExceptionsFile(kPath), nullptr) << c.name;
        EXPECT_EQ(TvxGlobalLiveBlocks(), live) << c.name;
        // The soundness check must reach the same verdict as the reader, here on the bytes in
        // memory without a file.
        auto bytes =
            PanoseMemorySource({reinterpret_cast<const uint8_t *>(c.file.data()), c.file.size()});
        EXPECT_FALSE(PanoseSettingsAreSound(*bytes)) << c.name;
    }
    EXPECT_EQ(ReadExceptionsFile("C:\\WINDOWS\\no such file"), nullptr);
    EXPECT_EQ(ReadExceptionsFile("C:\\WINDOWS"), nullptr) << "a folder";
    // The counterpart to the cases: unpatched, the same image passes both checks, so the refusals
    // above come from the patches.
    write_file(kPath, good);
    auto bytes = PanoseMemorySource({reinterpret_cast<const uint8_t *>(good.data()), good.size()});
    EXPECT_TRUE(PanoseSettingsAreSound(*bytes));
    HGLOBAL read = ReadExceptionsFile(kPath);
    EXPECT_NE(read, nullptr) << "the good file is read";
    FreeExceptionsFile(read);
}

TEST_F(SettingsFile, AnUnreadableFileIsKeptAsBad) {
    for (const char *older : {"", "an older bad file"}) {
        // The first pass has no older ".bad" file; in the second the newly set aside file must
        // replace the one already there.
        if (*older)
            write_file(std::string(kPath) + ".bad", older);
        write_file(kPath, "not a settings file");
        PanoseSettings &s = open();
        EXPECT_EQ(s.spellings.count(), 18) << older;
        EXPECT_EQ(read_file(kPath), expected_fresh_file()) << older;
        EXPECT_EQ(read_file(std::string(kPath) + ".bad"), "not a settings file") << older;
        close();
    }
}

TEST_F(SettingsFile, AnUnreadableFileThatCannotBeKeptIsNotOverwritten) {
    write_file(kPath, "not a settings file");
    // The move is what sets the unreadable file aside. When it fails, opening gives up with null,
    // because writing defaults at that path would destroy the only copy.
    TvxFaultFailNth(TVX_FAULT_FILE_MOVE, 1, FALSE);
    EXPECT_EQ(PanoseLoadOrCreateSettings(nullptr, kPath), nullptr);
    EXPECT_EQ(read_file(kPath), "not a settings file");
    EXPECT_FALSE(file_exists(std::string(kPath) + ".bad"));
}

// A sound file that cannot be read for want of memory is neither set aside nor replaced.
TEST_F(SettingsFile, AReadThatRunsOutOfMemoryKeepsTheFile) {
    PanoseSettings &s = open();
    add_exceptions(s, 0, 260); // two blocks
    ASSERT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    close();
    const std::string file = read_file(kPath);
    const int before = TvxFaultCount(TVX_FAULT_GLOBAL_ALLOC);
    open();
    const int allocations = TvxFaultCount(TVX_FAULT_GLOBAL_ALLOC) - before;
    close();
    // 260 exceptions take two blocks, 256 and 4, and the spellings take one; the image of the file
    // is the fourth allocation. If loading changes its allocations, this number must follow, since
    // the loop below fails each of them once.
    ASSERT_EQ(allocations, 4) << "the image and three blocks";
    for (int n = 1; n <= allocations; ++n) {
        TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, n, FALSE);
        const size_t live = TvxGlobalLiveBlocks();
        EXPECT_EQ(PanoseLoadOrCreateSettings(nullptr, kPath), nullptr) << n;
        // Disarmed before the checks, so that a failure still pending cannot hit a later
        // allocation.
        TvxFaultFailNth(TVX_FAULT_GLOBAL_ALLOC, 0, FALSE);
        EXPECT_EQ(TvxGlobalLiveBlocks(), live) << n;
        EXPECT_EQ(read_file(kPath), file) << n;
        EXPECT_FALSE(file_exists(std::string(kPath) + ".bad")) << n;
    }
}

// Counts the writes and moves of a good save, then fails each in turn: the old file stays, no
// temporary is left, and the settings in memory keep their changes.
TEST_F(SettingsFile, AFailedSaveKeepsTheOldFileAndTheSettings) {
    PanoseSettings &s = open();
    const std::string old = read_file(kPath);
    const auto listing = list_folder(native("C:\\WINDOWS"));
    s.set_tolerance(7);
    add_exceptions(s, 0, 2);

    const int writesBefore = TvxFaultCount(TVX_FAULT_FILE_WRITE);
    const int movesBefore = TvxFaultCount(TVX_FAULT_FILE_MOVE);
    ASSERT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    const int writes = TvxFaultCount(TVX_FAULT_FILE_WRITE) - writesBefore;
    const int moves = TvxFaultCount(TVX_FAULT_FILE_MOVE) - movesBefore;
    ASSERT_GE(writes, 3);
    // One move per save: the data goes to a temporary file first, and that file then takes the
    // place of the old one. Until the move the old file is untouched, which is what the failing
    // cases rely on.
    ASSERT_EQ(moves, 1);
    const std::string saved = read_file(kPath);

    for (int kind : {TVX_FAULT_FILE_WRITE, TVX_FAULT_FILE_MOVE}) {
        for (int n = 1; n <= (kind == TVX_FAULT_FILE_WRITE ? writes : moves); ++n) {
            const std::string step =
                (kind == TVX_FAULT_FILE_WRITE ? "write " : "move ") + std::to_string(n);
            // The good save replaced the file, so the old content is put back before each failure.
            // This happens before the fault is armed, and the fault is lifted before the results
            // are read.
            write_file(kPath, old);
            TvxFaultFailNth(kind, n, FALSE);
            EXPECT_EQ(WriteExceptionsFile(settings()), kPanoseFailure) << step;
            TvxFaultFailNth(kind, 0, FALSE);
            EXPECT_EQ(read_file(kPath), old) << step;
            EXPECT_EQ(list_folder(native("C:\\WINDOWS")), listing) << step;
            EXPECT_EQ(s.preferences.tolerance, 7) << step;
            EXPECT_EQ(s.exceptions.count(), 2) << step;
            // Nothing is changed after the good save, so the settings must still count as modified
            // after a good save followed by a failed one.
            EXPECT_TRUE(s.any_modified()) << step;
        }
    }
    // With no fault armed the same settings give the same bytes as the first good save, so the
    // failures altered nothing in memory.
    EXPECT_EQ(WriteExceptionsFile(settings()), kPanoseSuccess);
    EXPECT_EQ(read_file(kPath), saved);
}

TEST_F(SettingsFile, AFullDiskKeepsTheOldFile) {
    PanoseSettings &s = open();
    const std::string old = read_file(kPath);
    add_exceptions(s, 0, 10);
    // Even the fresh file is 3009 bytes, so 1000 free bytes cannot hold the new one with ten more
    // exceptions.
    set_free_space('C', 1000);
    EXPECT_EQ(WriteExceptionsFile(settings()), kPanoseFailure);
    set_free_space('C', UINT64_MAX);
    EXPECT_EQ(read_file(kPath), old);
    EXPECT_FALSE(file_exists(std::string(kPath) + ".new"));
}

TEST_F(SettingsFile, AFileThatCannotBeMadeGivesNoSettings) {
    // Two ways to fail: the file cannot be created at all, and it can be created but not written.
    // Both give null, and the second must leave neither a partial file nor a temporary one.
    EXPECT_EQ(CreateExceptionsFile(nullptr, "C:\\No Such Folder\\panose100.bin"), nullptr);
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 1, TRUE);
    EXPECT_EQ(CreateExceptionsFile(nullptr, kPath), nullptr);
    TvxFaultFailNth(TVX_FAULT_FILE_WRITE, 0, FALSE);
    EXPECT_FALSE(file_exists(kPath));
    EXPECT_EQ(list_folder(native("C:\\WINDOWS")),
              (std::vector<std::string>{"FONTS", "SYSTEM32", "TEMP", "win.ini"}));
}

// The defaults come from the module's data blocks: another module table in their place shows
// what is read from them.
class SettingsDefaults : public SettingsFile {
protected:
    // Whatever table is registered now goes first, then own_ is filled and registered. The order
    // matters because own_ is registered by address and must not change while in use. It keeps the
    // span's pointer, so the blocks must stay in place while defaults are read.
    void use_blocks(std::span<const TvxBlobResource> blobs) {
        if (replaced_)
            TvxUnregisterResources(in_module(), &own_);
        else
            TvxUnregisterResources(in_module(), &fontbay());
        own_ = {kOwnStrings, std::size(kOwnStrings), blobs.data(), blobs.size(), nullptr, 0};
        TvxRegisterResources(in_module(), &own_);
        replaced_ = true;
    }
    // The module's own table has to be back for the tests that follow, and own_ must not stay
    // registered once the fixture that holds it is gone.
    void TearDown() override {
        if (replaced_) {
            TvxUnregisterResources(in_module(), &own_);
            TvxRegisterResources(in_module(), &fontbay());
        }
        SettingsFile::TearDown();
    }

private:
    static const void *in_module() { return reinterpret_cast<const void *>(&PanoseResourceModule); }
    static const TvxModuleResources &fontbay() {
        static const TvxModuleResources &tables = panose_test::module_tables();
        return tables;
    }
    // The one string is the ending of the default label. The font name in front of it does not
    // come from this table, as the expected label shows.
    static constexpr TvxStringResource kOwnStrings[] = {{6976, " (default)"}};
    TvxModuleResources own_{};
    bool replaced_ = false;
};

TEST_F(SettingsDefaults, ComeFromTheModulesDataBlocks) {
    // Two 32-bit flags and a 16-bit tolerance, low byte first: matching off, results shown, 75.
    // The tolerance is clamped to 60 on this path too.
    static const uint8_t prefs[] = {0, 0, 0, 0, 1, 0, 0, 0, 75, 0};
    // Four strings make one exception: missing name, its second name, substitute, its second name.
    // "Alpha", "", "Beta", "B2" is the first, and "Gamma", "G2", "Delta", "" the second. "Omega",
    // "", "Lost" has only three, the literal's own terminator closing "Lost", so it is dropped and
    // two remain.
    static const char exceptions[] = "Alpha\0\0Beta\0B2\0Gamma\0G2\0Delta\0\0Omega\0\0Lost";
    const TvxBlobResource blobs[] = {
        {{kPanoseRcDataType, nullptr}, {kPanoseRcPreferenceDefaults, nullptr}, prefs, sizeof prefs},
        {{kPanoseRcDataType, nullptr},
         {kPanoseRcDefaultExceptions, nullptr},
         exceptions,
         sizeof exceptions}, // a third exception without its last string ends the list
    };
    use_blocks(blobs);
    PanoseSettings &s = open();
    EXPECT_EQ(s.preferences.allowMatching, 0u);
    EXPECT_EQ(s.preferences.showResults, 1u);
    EXPECT_EQ(s.preferences.tolerance, 60);
    EXPECT_STREQ(s.preferences.defaultLabel, "AvantGarde Bk BT-Normal (default)");
    ASSERT_EQ(s.exceptions.count(), 2);
    uint8_t element[kPanoseExceptionSize];
    ASSERT_TRUE(s.exceptions.read(1, element));
    const PanoseException e = PanoseDecodeException(element);
    EXPECT_STREQ(e.missingName, "Gamma");
    EXPECT_STREQ(e.missingSecondName, "G2");
    EXPECT_STREQ(e.substituteName, "Delta");
    EXPECT_STREQ(e.substituteSecondName, "");
    EXPECT_EQ(e.kind, kPanoseExceptionSubstitute);
}

TEST_F(SettingsDefaults, AMissingOrShortBlockMakesNoFile) {
    static const uint8_t prefs[] = {1, 0, 0, 0, 1, 0, 0, 0, 30, 0};
    // A single zero byte stands for an empty list of exceptions, which is valid; having no block
    // at all is not.
    static const uint8_t end[] = {0};
    const TvxBlobResource noPreferences[] = {
        {{kPanoseRcDataType, nullptr}, {kPanoseRcDefaultExceptions, nullptr}, end, 1}};
    const TvxBlobResource shortPreferences[] = {
        {{kPanoseRcDataType, nullptr}, {kPanoseRcPreferenceDefaults, nullptr}, prefs, 9},
        {{kPanoseRcDataType, nullptr}, {kPanoseRcDefaultExceptions, nullptr}, end, 1}};
    const TvxBlobResource noExceptions[] = {
        {{kPanoseRcDataType, nullptr}, {kPanoseRcPreferenceDefaults, nullptr}, prefs, 10}};
    // Joins the good halves of the two arrays above: the exceptions block and the full 10 bytes of
    // preferences.
    const TvxBlobResource both[] = {shortPreferences[1], noExceptions[0]};
    const struct Case {
        const char *name;
        std::span<const TvxBlobResource> blobs;
        bool made;
    } cases[] = {
        {"no preferences", noPreferences, false},
        {"preferences of 9 bytes", shortPreferences, false},
        {"no exceptions", noExceptions, false},
        {"both", both, true},
    };
    for (const auto &c : cases) {
        use_blocks(c.blobs);
        HGLOBAL made = CreateExceptionsFile(nullptr, kPath);
        EXPECT_EQ(made != nullptr, c.made) << c.name;
        EXPECT_EQ(file_exists(kPath), c.made) << c.name;
        FreeExceptionsFile(made);
    }
}

} // namespace
