// The face cache of the platform root: what it keeps reads back as it was read from the fonts;
// a cache that is damaged, truncated, of another format or not a file at all is ignored; an entry
// whose font or metrics file changed is not taken; writing replaces the file whole or not at all;
// and the store takes its faces from it and makes it again when it is bad.
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "face_cache.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/fontstore.h"
#include "tvxplat/testing.h"
#include "tvxplat/ttf_builder.h"
#include "win32/bytes.h"

using tvx::fonts::CachedFile;
using tvx::fonts::FaceCache;
using tvx::fonts::FaceInfo;
using tvx::fonts::FaceList;
using tvx::fonts::FontStore;

namespace {

// Tests the face cache at three levels: as a file written and read back, as bytes built by hand,
// and as the store uses it at the platform root. Most refusal tests first show that the undamaged
// input is accepted, then change one thing and expect an empty cache or no entry, so that the
// change alone explains the refusal. The store tests tell where a face came from by its family
// name. A cache is read with the same engine number it was written with, or nothing is taken from
// it.
constexpr uint32_t kEngine = 0x020C01;
const std::vector<std::string> kFontFiles = {
    "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf",
    "/usr/share/fonts/truetype/liberation2/LiberationSerif-BoldItalic.ttf",
    "/usr/share/fonts/type1/urw-base35/NimbusRoman-Italic.t1",
};

// Every field of a face as text, so that two faces compare whole and a difference shows.
std::string describe(const FaceInfo &f) {
    // The separators matter: without them the numbers 1, 23 and 12, 3 would give the same text and
    // a difference could go unseen. A field added to FaceInfo has to be added here too, or the
    // read-back test does not notice its loss.
    std::string s = f.path + "#" + std::to_string(f.index) + " " + f.metrics_path + " " +
                    std::to_string(int(f.format)) + " " + f.postscript_name;
    for (const auto *u : {&f.family, &f.subfamily, &f.full_name})
        s += " " + std::string(u->begin(), u->end());
    for (int v :
         {int(f.weight), int(f.width_class), int(f.italic), int(f.fixed_pitch), int(f.symbol),
          int(f.fs_selection), int(f.family_class), int(f.first_char), int(f.last_char),
          int(f.units_per_em), f.win_ascent, f.win_descent, f.hhea_ascender, f.hhea_descender,
          f.hhea_line_gap, f.avg_char_width, f.max_advance})
        s += " " + std::to_string(v);
    for (uint8_t p : f.panose)
        s += "." + std::to_string(p);
    for (uint32_t bits : f.unicode_range)
        s += " u" + std::to_string(bits);
    for (uint32_t bits : f.code_page_range)
        s += " c" + std::to_string(bits);
    return s;
}

// Keeps the order of the list, so comparing two results also checks that the faces come back in
// the same order.
std::vector<std::string> describe(const FaceList &faces) {
    std::vector<std::string> out;
    for (const auto &f : faces)
        out.push_back(describe(*f));
    return out;
}

// A file that cannot be opened gives an empty string, not an error.
std::string read_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// The stream is a temporary, closed at the end of the statement, so the bytes are in the file
// before the caller reads it again.
void write_bytes(const std::string &path, const std::string &bytes) {
    std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

class FaceCacheTest : public tvx::testing::PlatformTest {
protected:
    std::string cache_file() const { return root() + "/test.cache"; }

    // A cache of the machine's font files in `cache_file()`; the faces by file.
    std::map<std::string, FaceList> write_cache_of_fonts() {
        FaceCache cache;
        std::map<std::string, FaceList> faces;
        for (const auto &path : kFontFiles) {
            faces[path] = FontStore::the().parse_file(path);
            // A font that gives no faces stays in the returned map with an empty list but is not
            // put in the cache; callers must skip such entries before looking them up.
            if (faces[path].empty())
                continue;
            cache.put(path, FaceCache::entry_for(path, tvx::fonts::stamp_of(path), faces[path]));
        }
        // An EXPECT, because the ASSERT macros return without a value and cannot be used in a
        // function that returns one.
        EXPECT_TRUE(cache.write(cache_file(), kEngine));
        return faces;
    }
};

TEST_F(FaceCacheTest, ReadsBackTheFacesItWasGiven) {
    auto faces = write_cache_of_fonts();
    FaceCache cache = FaceCache::read(cache_file(), kEngine);
    int files = 0;
    for (const auto &[path, expected] : faces) {
        if (expected.empty())
            continue; // a font this machine lacks
        ++files;
        auto cached = cache.faces_of(path);
        ASSERT_TRUE(cached) << path;
        EXPECT_EQ(describe(*cached), describe(expected)) << path;
    }
    // With no font installed the loop has compared nothing, so the test reports a skip instead of
    // a pass.
    if (files == 0)
        GTEST_SKIP() << "none of the fonts is installed";
}

// What is done to a good cache file before it is read again.
struct Damage {
    const char *name;
    // Changes the bytes in place; the caller hands it a copy of the good file.
    std::function<void(std::string &bytes)> apply;
};

TEST_F(FaceCacheTest, IgnoresACacheThatDoesNotReadWhole) {
    write_cache_of_fonts();
    const std::string good = read_bytes(cache_file());
    // Without this check an empty cache would satisfy every expectation below and prove nothing.
    // At least one of the files in kFontFiles must therefore be installed.
    ASSERT_GT(FaceCache::read(cache_file(), kEngine).size(), 0u);
    // The fixed offsets follow the file's layout: byte 0 is in the magic, byte 8 in the format
    // number and bytes 16 to 19 hold a count, here made 0xFFFFFFFF. If the layout moves, these
    // offsets must move with it.
    const std::vector<Damage> damages = {
        {"empty", [](std::string &b) { b.clear(); }},
        {"cut after the header", [](std::string &b) { b.resize(20); }},
        {"cut in the middle", [](std::string &b) { b.resize(b.size() / 2); }},
        {"cut by one byte", [](std::string &b) { b.pop_back(); }},
        {"one byte more", [](std::string &b) { b.push_back('\0'); }},
        {"a byte flipped in a face", [](std::string &b) { b[b.size() / 2] ^= 0x20; }},
        {"another magic", [](std::string &b) { b[0] = 'X'; }},
        {"another format", [](std::string &b) { b[8] ^= 1; }},
        {"a huge count", [](std::string &b) { b[16] = b[17] = b[18] = b[19] = char(0xFF); }},
        {"text instead", [](std::string &b) { b = "not a cache at all\n"; }},
    };
    for (const auto &damage : damages) {
        // Starts from the good bytes each time, so that damages do not add up and each one is
        // judged alone.
        std::string bytes = good;
        damage.apply(bytes);
        write_bytes(cache_file(), bytes);
        EXPECT_EQ(FaceCache::read(cache_file(), kEngine).size(), 0u) << damage.name;
    }
    // Puts the good file back first; the engine number, one higher than the one written, is then
    // the only thing that does not match.
    write_bytes(cache_file(), good);
    EXPECT_EQ(FaceCache::read(cache_file(), kEngine + 1).size(), 0u) << "another FreeType";
}

// The records of one font file with one face, laid out as the cache's writer lays them, with a
// field of the face or of the file changed by `change` (given the writer and the field's name).
std::string one_record(const std::string &changed = "", uint32_t value = 0) {
    // The order and width of the writes below are the format itself, so a change to the cache's
    // writer has to be repeated here. A field is picked by its name as text; a name that matches
    // none leaves the record good.
    tvx::bytes::Writer w;
    auto field32 = [&](const char *name, uint32_t v) { w.u32(changed == name ? value : v); };
    // Only the length is replaced, never the text, so the two can disagree. With "metrics path"
    // set to 3, the record claims three bytes where none were written, and a reader would take
    // them from the fields that follow.
    auto text8 = [&](const char *name, const std::string &t) {
        field32(name, uint32_t(t.size()));
        w.bytes(t.data(), t.size());
    };
    // The length counts UTF-16 units, not bytes: "Seed Sans" is written as 9, followed by 18
    // bytes.
    auto text16 = [&](const char *name, const std::u16string &t) {
        field32(name, uint32_t(t.size()));
        for (char16_t c : t)
            w.u16(uint16_t(c));
    };
    field32("file count", 1);
    text8("path", "/fonts/seed.ttf");
    for (uint32_t v : {2048u, 0u, 7u, 0u}) // size and time, two words each
        w.u32(v);
    w.u8(changed == "uses metrics" ? uint8_t(value) : 0);
    text8("metrics", "");
    for (uint32_t v : {0xFFFFFFFFu, 0xFFFFFFFFu, 0u, 0u})
        w.u32(v);
    field32("face count", 1);
    field32("index", 0);
    text8("metrics path", "");
    w.u8(changed == "format" ? uint8_t(value) : 0);
    text16("family", u"Seed Sans");
    text16("subfamily", u"Regular");
    text16("full name", u"Seed Sans Regular");
    text8("postscript name", "SeedSans");
    w.u16(400);
    w.u16(5);
    w.u8(changed == "italic" ? uint8_t(value) : 0);
    w.u8(0);
    w.u8(0);
    w.u16(0x40);
    w.i16(0x800);
    const uint8_t panose[10] = {2, 11, 6, 4, 2, 2, 2, 2, 2, 4};
    w.bytes(panose, sizeof panose);
    for (uint32_t v : {1u, 0u, 0u, 0u, 1u, 0u})
        w.u32(v);
    w.u16(0x20);
    w.u16(0xFF);
    w.u16(changed == "units per em" ? uint16_t(value) : 1000);
    for (int32_t v : {900, 250, 800, -200, 90, 500, 1000})
        w.i32(v);
    // Built from iterators, so the zero bytes inside the record are kept.
    return std::string(w.data().begin(), w.data().end());
}

TEST_F(FaceCacheTest, IgnoresRecordsThatTheWriterCouldNotHaveWritten) {
    // Wraps the records in a cache that is otherwise in order, with the matching engine number, so
    // that a refusal has to come from the check of the records themselves.
    auto sealed = [](const std::string &records) {
        return FaceCache::from_bytes(tvx::fonts::sealed_cache_bytes(records, kEngine), kEngine);
    };
    ASSERT_EQ(sealed(one_record()).size(), 1u) << "the good record";
    // The huge lengths probe the reader's arithmetic as well as its bounds. A family of 0x40000000
    // units would take 0x80000000 bytes, and 0xFFFFFFF0 plus an offset of 16 wraps to 0 in 32
    // bits, so a careless sum could seem to fit.
    const std::vector<std::pair<std::string, uint32_t>> changes = {
        {"file count", 2},
        {"file count", 0xFFFFFFFF},
        {"path", 0},
        {"path", 0x7FFFFFFF},
        {"uses metrics", 2},
        {"metrics", 1000},
        {"face count", 2},
        {"face count", 0x7FFFFFFF},
        {"index", 0xFFFFFFFF},
        {"metrics path", 3},
        {"format", 7},
        {"family", 0},
        {"family", 0x40000000},
        {"subfamily", 1000},
        {"postscript name", 0xFFFFFFF0},
        {"italic", 3},
        {"units per em", 0},
    };
    for (const auto &[field, value] : changes)
        EXPECT_EQ(sealed(one_record(field, value)).size(), 0u) << field << " = " << value;
    std::string twice = one_record();
    // Joins two whole records into one cache: the first byte, the low one of the file count, turns
    // 1 into 2, and substr(4) drops the second record's own count. Both name the same path, which
    // is the only thing wrong.
    twice[0] = 2;
    twice += one_record().substr(4);
    EXPECT_EQ(sealed(twice).size(), 0u) << "the same file twice";
}

TEST_F(FaceCacheTest, IgnoresWhatIsNotARegularFile) {
    // Opening a FIFO for reading normally waits for a writer, and there is none here, so a reader
    // that did not guard against this would hang the test.
    ASSERT_EQ(::mkfifo(cache_file().c_str(), 0644), 0);
    EXPECT_EQ(FaceCache::read(cache_file(), kEngine).size(), 0u); // and does not block
    ::unlink(cache_file().c_str());
    // The FIFO has to be unlinked before this, as the folder takes the same name.
    std::filesystem::create_directory(cache_file());
    EXPECT_EQ(FaceCache::read(cache_file(), kEngine).size(), 0u);
    EXPECT_EQ(FaceCache::read(root() + "/missing.cache", kEngine).size(), 0u);
}

TEST_F(FaceCacheTest, TakesNoEntryWhoseFontOrMetricsFileChanged) {
    const std::string folder = root() + "/fonts";
    std::filesystem::create_directories(folder);
    auto copy = [&](const std::string &from, const std::string &to) {
        std::filesystem::copy_file(from, folder + "/" + to,
                                   std::filesystem::copy_options::overwrite_existing);
    };
    const std::string type1 = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular";
    if (!std::filesystem::exists(type1 + ".t1") || !std::filesystem::exists(type1 + ".afm"))
        GTEST_SKIP() << "the Type 1 font is not installed";
    copy(type1 + ".t1", "sans.t1");
    const std::string font = folder + "/sans.t1", metrics = folder + "/sans.afm";
    // Makes a new cache from the folder as it stands, so that each step starts from a valid entry
    // and is not affected by the refusal in the step before.
    auto cache_now = [&] {
        FaceCache cache;
        cache.put(font, FaceCache::entry_for(font, tvx::fonts::stamp_of(font),
                                             FontStore::the().parse_file(font)));
        return cache;
    };
    // Each step changes the folder after the cache was made; the entry must then be refused.
    const std::vector<std::pair<const char *, std::function<void()>>> steps = {
        {"a metrics file appears", [&] { copy(type1 + ".afm", "sans.afm"); }},
        {"the metrics file grows", [&] { std::ofstream(metrics, std::ios::app) << "Comment x\n"; }},
        {"the metrics file goes", [&] { std::filesystem::remove(metrics); }},
        {"the font file grows", [&] { std::ofstream(font, std::ios::app) << "%\n"; }},
    };
    // The steps depend on their order, since each works on what the last one left: the metrics
    // file has to appear before it can grow or go. The same cache object answers before and after
    // the change, so faces_of must look at the files at each call. The first step also needs the
    // entry to remember that there was no metrics file.
    for (const auto &[what, change] : steps) {
        FaceCache cache = cache_now();
        ASSERT_TRUE(cache.faces_of(font)) << what;
        change();
        EXPECT_FALSE(cache.faces_of(font)) << what;
    }
}

TEST_F(FaceCacheTest, AWriteThatCannotReplaceTheFileLeavesItAndNoTemporary) {
    std::filesystem::create_directory(cache_file()); // rename cannot put a file over a folder
    FaceCache cache;
    EXPECT_FALSE(cache.write(cache_file(), kEngine));
    EXPECT_TRUE(std::filesystem::is_directory(cache_file()));
    // The folder standing in for the cache is named test.cache without a final dot, so it does not
    // match; a leftover whose name adds a dot and a suffix would.
    for (const auto &name : list_folder(root()))
        EXPECT_EQ(name.find("test.cache."), std::string::npos) << name;
}

// ---- through the store

std::vector<uint8_t> generated_font(const std::u16string &family) {
    return tvx::testing::build_ttf(tvx::testing::sample_ttf(family));
}

// The tests compare this whole list, so it also shows that no other face is in the set.
std::vector<std::u16string> families_of_set() {
    std::vector<std::u16string> names;
    for (const auto &face : FontStore::the().current()->faces)
        names.push_back(face->family);
    return names;
}

class StoreCacheTest : public FaceCacheTest {
protected:
    // Fontconfig is turned off so that the machine's own fonts stay out of the set and the
    // expected lists can name just the installed test font.
    void SetUp() override {
        FaceCacheTest::SetUp();
        tvx::testing::use_fontconfig(false);
    }
    // Has to be the path the store itself uses, as the tests both read what the store wrote there
    // and plant files for it to find.
    std::string root_cache() const { return root() + "/fontstore.cache"; }
};

// The FreeType version the store's cache is written for.
uint32_t store_engine() {
    // The version is asked of a library opened only for this and released again. If FreeType does
    // not start, the result is 0.
    FT_Library library = nullptr;
    if (FT_Init_FreeType(&library) != 0)
        return 0;
    uint32_t version = tvx::fonts::engine_version(library);
    FT_Done_FreeType(library);
    return version;
}

TEST_F(StoreCacheTest, ASetIsWrittenToTheRootAndReadsBack) {
    std::string path = tvx::testing::install_font("CACHED.TTF", generated_font(u"Tvx Cached"));
    EXPECT_EQ(families_of_set(), std::vector<std::u16string>{u"Tvx Cached"});
    auto cached = FaceCache::read(root_cache(), store_engine()).faces_of(path);
    ASSERT_TRUE(cached);
    ASSERT_EQ(cached->size(), 1u);
    EXPECT_EQ(cached->front()->family, u"Tvx Cached");
}

TEST_F(StoreCacheTest, AStartTakesAnUnchangedFileFromTheCacheAndReadsAChangedOne) {
    std::string path = tvx::testing::install_font("KEPT.TTF", generated_font(u"Tvx On Disk"));
    // A cache that says something else of the file as it is now.
    auto face = std::make_shared<FaceInfo>();
    // The face is given a family name that the font file does not contain. If the store reports
    // that name, it took the entry and did not parse the file.
    face->path = path;
    face->family = u"Tvx From Cache";
    FaceCache cache;
    CachedFile entry;
    // The stamp must be taken after the font is installed and be that of the file on disk, or the
    // entry would be refused as out of date.
    entry.stamp = tvx::fonts::stamp_of(path);
    entry.faces = {face};
    cache.put(path, entry);
    ASSERT_TRUE(cache.write(root_cache(), store_engine()));
    FontStore::the().reload();
    EXPECT_EQ(families_of_set(), std::vector<std::u16string>{u"Tvx From Cache"});

    tvx::testing::install_font("KEPT.TTF", generated_font(u"Tvx Rewritten"));
    EXPECT_EQ(families_of_set(), std::vector<std::u16string>{u"Tvx Rewritten"});
    // The planted entry must be gone from the cache file too, not just passed over in memory, or
    // the next start would meet it again.
    auto again = FaceCache::read(root_cache(), store_engine()).faces_of(path);
    ASSERT_TRUE(again);
    EXPECT_EQ(again->front()->family, u"Tvx Rewritten");
}

TEST_F(StoreCacheTest, ADamagedCacheIsIgnoredAndMadeAgain) {
    write_bytes(root_cache(), "TVXFACES and then nothing that reads");
    std::string path = tvx::testing::install_font("FRESH.TTF", generated_font(u"Tvx Fresh"));
    EXPECT_EQ(families_of_set(), std::vector<std::u16string>{u"Tvx Fresh"});
    // Reading a face back from the same path shows that the bad file was replaced, not merely
    // ignored.
    auto cached = FaceCache::read(root_cache(), store_engine()).faces_of(path);
    ASSERT_TRUE(cached);
    EXPECT_EQ(cached->front()->family, u"Tvx Fresh");
}

} // namespace
