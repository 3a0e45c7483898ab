// The test process's SANE configuration, scanimage and the fixture.
#include "sane_harness.h"

#include "tvxplat/twain_setup.h"
#include "win32/kernel32.h"

namespace tvx::testing {

namespace {

// SANE reads SANE_CONFIG_DIR once, at the first sane_init: the folder is made, and named,
// before any test runs.
const bool configured_at_start = !tvx::sane_testing::use_temporary_test_backend().empty();

} // namespace

std::optional<Pnm> scanimage(const std::vector<std::string> &arguments) {
    std::string output = tvx::sane_testing::config_folder() + "/scan.pnm";
    std::string error = tvx::sane_testing::run_scanimage(arguments, output);
    if (!error.empty()) {
        ADD_FAILURE() << error;
        return std::nullopt;
    }
    auto pnm = tvx::sane_testing::read_pnm(output);
    if (!pnm)
        ADD_FAILURE() << "scanimage wrote no PNM file that can be read: " << output;
    return pnm;
}

void TwainTest::SetUp() {
    PlatformTest::SetUp();
    ASSERT_TRUE(configured_at_start) << "no SANE configuration folder could be made";
    ASSERT_TRUE(tvx::sane_testing::write_test_conf());
    ASSERT_TRUE(TvxTwainInstall());
}

void TwainTest::set_twain_setting(const char *key, const std::string &value) {
    WriteProfileStringA("TWAIN", key, value.c_str());
}

void TwainTest::use_script(const std::string &text) {
    write_file("C:\\WINDOWS\\twain_32\\sane\\script.ini", text);
    set_twain_setting("Scripted Source", "C:\\WINDOWS\\twain_32\\sane\\script.ini");
}

} // namespace tvx::testing
