// A Type 1 font's metrics file as the store reads it: a named pipe in its place neither blocks the
// scan nor the face, and numbers in it that are not finite leave the font's own values.
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <functional>
#include <future>
#include <memory>
#include <regex>
#include <sstream>
#include <string>
#include <thread>

#include "tvxplat/font_testing.h"
#include "tvxplat/fontstore.h"
#include "tvxplat/testing.h"

using tvx::fonts::FaceInfo;
using tvx::fonts::FontStore;

namespace {

constexpr const char *kNimbusSans = "/usr/share/fonts/type1/urw-base35/NimbusSans-Regular";

// Runs `work` on a thread and waits for it at most `limit`. A reader that blocks on the pipe is
// let go by opening the pipe for writing and closing it again, so that a store that waits on it
// fails the test instead of hanging it.
bool finishes_in_time(const std::function<void()> &work, const std::string &pipe,
                      std::chrono::seconds limit) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        work();
        done.set_value();
    });
    bool in_time = finished.wait_for(limit) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(10)) != std::future_status::ready)
        if (int fd = ::open(pipe.c_str(), O_WRONLY | O_NONBLOCK); fd >= 0)
            ::close(fd);
    worker.join();
    return in_time;
}

std::shared_ptr<const FaceInfo> face_of(const std::string &path) {
    for (const auto &face : FontStore::the().current()->faces)
        if (face->path == path)
            return face;
    return nullptr;
}

std::string text_of(const std::string &path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class MetricsFileTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        tvx::testing::use_fontconfig(false);
        fonts_ = native("C:\\WINDOWS\\FONTS");
        std::filesystem::create_directories(fonts_);
    }

    // Copies the Type 1 font into the fonts folder under `stem`; the native path of the copy.
    std::string install_type1(const std::string &stem) {
        std::string path = fonts_ + "/" + stem + ".t1";
        std::filesystem::copy_file(std::string(kNimbusSans) + ".t1", path);
        FontStore::the().reload();
        return path;
    }

    std::string fonts_;
};

TEST_F(MetricsFileTest, APipeInPlaceOfTheMetricsFileBlocksNeitherTheScanNorTheFace) {
    std::string font = install_type1("NimbusSans-Regular");
    std::string pipe = fonts_ + "/NimbusSans-Regular.afm";
    ASSERT_EQ(::mkfifo(pipe.c_str(), 0644), 0);

    std::shared_ptr<const FaceInfo> face;
    ASSERT_TRUE(finishes_in_time([&] { face = face_of(font); }, pipe, std::chrono::seconds(10)))
        << "the scan waited on the pipe";
    ASSERT_TRUE(face);
    EXPECT_EQ(face->family, u"Nimbus Sans");
    EXPECT_EQ(face->metrics_path, "");

    // A face whose metrics file became a pipe after the scan: opening it and asking for its
    // kerning do not wait either, and give no pairs.
    FaceInfo changed = *face;
    changed.metrics_path = pipe;
    bool opened = false;
    size_t pairs = 1;
    ASSERT_TRUE(finishes_in_time(
        [&] {
            opened = bool(FontStore::the().lock_face(changed));
            pairs = FontStore::the().kerning(changed)->size();
        },
        pipe, std::chrono::seconds(10)))
        << "opening the face waited on the pipe";
    EXPECT_TRUE(opened);
    EXPECT_EQ(pairs, 0u);
}

TEST_F(MetricsFileTest, NumbersThatAreNotFiniteLeaveTheFontsOwnValues) {
    // The font without a metrics file beside it gives its own values.
    std::string bare = root() + "/bare.t1";
    std::filesystem::copy_file(std::string(kNimbusSans) + ".t1", bare);
    auto bare_faces = FontStore::the().parse_file(bare);
    ASSERT_EQ(bare_faces.size(), 1u);
    std::shared_ptr<const FaceInfo> own = bare_faces[0];

    std::string font = install_type1("NimbusSans-Regular");
    std::string afm = text_of(std::string(kNimbusSans) + ".afm");
    afm = std::regex_replace(afm, std::regex("\nItalicAngle [^\r\n]*"), "\nItalicAngle nan");
    afm = std::regex_replace(afm, std::regex("\nAscender [^\r\n]*"), "\nAscender nan");
    afm = std::regex_replace(afm, std::regex("\nDescender [^\r\n]*"), "\nDescender -inf");
    write_file(fonts_ + "/NimbusSans-Regular.afm", afm);
    FontStore::the().reload();

    std::shared_ptr<const FaceInfo> face = face_of(font);
    ASSERT_TRUE(face);
    EXPECT_EQ(face->metrics_path, fonts_ + "/NimbusSans-Regular.afm");
    EXPECT_FALSE(face->italic);
    EXPECT_EQ(face->subfamily, u"Regular");
    EXPECT_EQ(face->hhea_ascender, own->hhea_ascender);
    EXPECT_EQ(face->hhea_descender, own->hhea_descender);
    // The rest of the file still counts.
    EXPECT_FALSE(FontStore::the().kerning(*face)->empty());
}

} // namespace
