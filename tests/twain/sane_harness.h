// Test harness of the source manager: a SANE configuration of the test's own (only the "test"
// backend, with a test.conf the test writes), scanimage runs with the same options, the PNM
// files it writes, and a fixture that installs the manager into each test's platform root.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "tvxplat/testing.h"
#include "tvxplat/twain_client.h"
#include "twain/dsm.h"

namespace tvx::testing {

// The folder SANE_CONFIG_DIR names for this test process.
const std::string &sane_config_folder();

// Writes test.conf: the backend's shipped settings with these replaced or added (values as the
// file writes them, strings quoted).
void write_test_conf(const std::map<std::string, std::string> &changes = {});

struct Pnm {
    char kind = 0; // '4' (one bit), '5' (gray) or '6' (RGB)
    int width = 0, height = 0, maxValue = 1;
    std::vector<uint8_t> data; // as the file holds it
};
std::optional<Pnm> read_pnm(const std::string &file);

// Runs scanimage with the arguments and reads the image it writes; none when it failed.
std::optional<Pnm> scanimage(const std::vector<std::string> &arguments);

// Pixel rows of an acquired image without any bytes a row has beyond its pixels.
std::vector<uint8_t> packed_rows(const tvx::twain_client::Image &image);

class TwainTest : public PlatformTest {
protected:
    void SetUp() override;
    // Sets the [TWAIN] settings of win.ini.
    static void set_twain_setting(const char *key, const std::string &value);
    // Writes a source script and makes the manager offer the scripted source it describes.
    void use_script(const std::string &text);
};

} // namespace tvx::testing
