// Test harness of the source manager: SANE pointed at a configuration of the test process's own
// (only the "test" backend), scanimage run with the same options, and a fixture that installs
// the manager into each test's platform root.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "tvxplat/sane_testing.h"
#include "tvxplat/testing.h"
#include "tvxplat/twain_client.h"
#include "twain/dsm.h"

namespace tvx::testing {

using tvx::sane_testing::Pnm;

// Runs scanimage with the arguments and reads the image it writes; when it fails, the test
// fails with the reason and none is returned.
std::optional<Pnm> scanimage(const std::vector<std::string> &arguments);

class TwainTest : public PlatformTest {
protected:
    void SetUp() override;
    // Sets the [TWAIN] settings of win.ini.
    static void set_twain_setting(const char *key, const std::string &value);
    // Writes a source script and makes the manager offer the scripted source it describes.
    void use_script(const std::string &text);
};

} // namespace tvx::testing
