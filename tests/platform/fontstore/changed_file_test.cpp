// A face whose font file is cut or rewritten after it was opened: through the store it keeps the
// glyphs and bytes read at open; through the block stream of a large file it gives the glyphs of
// the file as opened or fails the call. Neither raises a signal.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <string>
#include <vector>

#include "glyph_snapshot.h"

#include FT_TRUETYPE_TABLES_H

#include "face_source.h"
#include "tvxplat/font_testing.h"
#include "tvxplat/fontstore.h"
#include "tvxplat/testing.h"
#include "tvxplat/ttf_builder.h"

using fontstore_test::count_loaded;
using fontstore_test::snapshot_all;
using tvx::fonts::FontFileSource;
using tvx::fonts::FontStore;
using tvx::fonts::OpenFace;

namespace {

constexpr const char *kDejaVuSans = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

std::vector<uint8_t> file_bytes(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    return std::vector<uint8_t>(std::istreambuf_iterator<char>(in), {});
}

void cut_to(const std::string &path, off_t size) {
    ASSERT_EQ(::truncate(path.c_str(), size), 0) << path;
}

// What happens to the file while its face is open.
struct Damage {
    const char *name;
    void (*apply)(const std::string &path);
};

const Damage kDamages[] = {
    // A copy over the file has just begun.
    {"CutToNothing", [](const std::string &path) { cut_to(path, 0); }},
    {"CutInHalf",
     [](const std::string &path) { cut_to(path, off_t(std::filesystem::file_size(path) / 2)); }},
    // Every byte changed, the size kept, a second after the open.
    {"RewrittenInPlace",
     [](const std::string &path) {
         std::vector<uint8_t> bytes = file_bytes(path);
         for (auto &b : bytes)
             b = uint8_t(~b);
         std::fstream out(path, std::ios::binary | std::ios::in | std::ios::out);
         out.write(reinterpret_cast<const char *>(bytes.data()), std::streamsize(bytes.size()));
         out.close();
         struct stat st;
         ASSERT_EQ(::stat(path.c_str(), &st), 0);
         timespec times[2] = {st.st_atim, st.st_mtim};
         times[1].tv_sec += 1;
         ASSERT_EQ(::utimensat(AT_FDCWD, path.c_str(), times, 0), 0);
     }},
};

void PrintTo(const Damage &damage, std::ostream *out) {
    *out << damage.name;
}

std::string damage_name(const testing::TestParamInfo<Damage> &info) {
    return info.param.name;
}

class ChangedFontFileTest : public tvx::testing::PlatformTest,
                            public testing::WithParamInterface<Damage> {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        tvx::testing::use_fontconfig(false);
    }
};

TEST_P(ChangedFontFileTest, AnOpenFaceKeepsTheGlyphsAndBytesReadAtOpen) {
    std::vector<uint8_t> original = tvx::testing::build_ttf(tvx::testing::sample_ttf(u"Tvx Cut"));
    std::string path = tvx::testing::install_font("tvxcut.ttf", original);
    auto set = FontStore::the().current();
    std::shared_ptr<const tvx::fonts::FaceInfo> face;
    for (const auto &f : set->faces)
        if (f->path == path)
            face = f;
    ASSERT_TRUE(face);

    tvx::fonts::LockedFace locked = FontStore::the().lock_face(*face);
    ASSERT_TRUE(locked);
    auto before = snapshot_all(locked.get());
    ASSERT_EQ(count_loaded(before), locked.get()->num_glyphs);

    GetParam().apply(path);

    EXPECT_EQ(snapshot_all(locked.get()), before);
    auto whole = FontStore::the().table(*face, 0);
    ASSERT_TRUE(whole);
    EXPECT_EQ(*whole, original);
}

INSTANTIATE_TEST_SUITE_P(Damages, ChangedFontFileTest, testing::ValuesIn(kDamages), damage_name);

// A FreeType library of the test's own, done with the fixture.
class LargeFontFileTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        ASSERT_EQ(FT_Init_FreeType(&library_), 0);
        path_ = root() + "/DejaVuSans.ttf";
        ASSERT_TRUE(std::filesystem::copy_file(kDejaVuSans, path_));
    }
    void TearDown() override {
        faces_.clear();
        if (library_)
            FT_Done_FreeType(library_);
        PlatformTest::TearDown();
    }

    // Face 0 of the copy, read whole (copy limit as the store has it) or by blocks (limit 0).
    FT_Face open(size_t copyLimit) {
        auto source = FontFileSource::open(path_, copyLimit);
        if (!source)
            return nullptr;
        faces_.push_back(source->open_face(library_, 0));
        return faces_.back().get();
    }

    FT_Library library_ = nullptr;
    std::string path_;
    std::vector<OpenFace> faces_;
};

TEST_F(LargeFontFileTest, ReadsTheSameGlyphsAndTablesThroughTheBlockCacheAsFromTheCopy) {
    FT_Face copied = open(tvx::fonts::kFaceCopyLimit);
    FT_Face streamed = open(0);
    ASSERT_TRUE(copied && streamed);
    auto expected = snapshot_all(copied);
    ASSERT_GT(count_loaded(expected), 1000);
    EXPECT_EQ(snapshot_all(streamed), expected);

    // The whole file, read across every block.
    std::vector<uint8_t> original = file_bytes(path_);
    FT_ULong length = 0;
    ASSERT_EQ(FT_Load_Sfnt_Table(streamed, 0, 0, nullptr, &length), 0);
    std::vector<uint8_t> whole(length);
    ASSERT_EQ(FT_Load_Sfnt_Table(streamed, 0, 0, whole.data(), &length), 0);
    EXPECT_EQ(whole, original);
}

class DamagedLargeFontFileTest : public LargeFontFileTest,
                                 public testing::WithParamInterface<Damage> {};

TEST_P(DamagedLargeFontFileTest, GivesTheGlyphsOfTheFileAsOpenedOrFails) {
    FT_Face copied = open(tvx::fonts::kFaceCopyLimit);
    FT_Face streamed = open(0);
    ASSERT_TRUE(copied && streamed);
    auto expected = snapshot_all(copied);

    GetParam().apply(path_);

    auto got = snapshot_all(streamed);
    ASSERT_EQ(got.size(), expected.size());
    int failed = 0;
    for (size_t g = 0; g < got.size(); ++g) {
        if (!got[g])
            ++failed;
        else
            EXPECT_EQ(got[g], expected[g]) << "glyph " << g;
    }
    // The glyphs whose blocks were not read before the change cannot be had any more.
    EXPECT_GT(failed, 0);
    EXPECT_EQ(snapshot_all(copied), expected);
}

INSTANTIATE_TEST_SUITE_P(Damages, DamagedLargeFontFileTest, testing::ValuesIn(kDamages),
                         damage_name);

} // namespace
