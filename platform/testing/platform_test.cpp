// The per-test platform root fixture.
#include "tvxplat/testing.h"

#include "tvxplat/ui.h"
#include "tvxplat/utl_testing.h"

#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace tvx::testing {

void PlatformTest::SetUp() {
    char tmpl[] = "/tmp/tvxroot-XXXXXX";
    ASSERT_NE(::mkdtemp(tmpl), nullptr);
    root_ = tmpl;
    TvxSetRoot(root_.c_str());
    TvxFaultReset();
    TvxMsgBoxReset();
    TvxProcessReset();
    TvxProcessRecordOnly(TRUE); // a test starts no program unless it turns this off
    tvx::ui::reset();
    TvxUtlResetRecords();
}

void PlatformTest::TearDown() {
    tvx::ui::reset();
    TvxFaultReset();
    TvxMsgBoxReset();
    TvxProcessReset();
    std::error_code ec;
    std::filesystem::remove_all(root_, ec);
}

void PlatformTest::write_file(const std::string &path, const std::string &bytes) {
    std::string n = native(path);
    std::filesystem::create_directories(std::filesystem::path(n).parent_path());
    std::ofstream out(n, std::ios::binary);
    out << bytes;
}

std::string PlatformTest::read_file(const std::string &path) {
    std::ifstream in(native(path), std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool PlatformTest::file_exists(const std::string &path) {
    return std::filesystem::exists(native(path));
}

std::vector<std::string> PlatformTest::list_folder(const std::string &nativeFolder) {
    std::vector<std::string> names;
    std::error_code ec;
    for (auto &e : std::filesystem::directory_iterator(nativeFolder, ec))
        names.push_back(e.path().filename().string());
    std::sort(names.begin(), names.end());
    return names;
}

} // namespace tvx::testing
