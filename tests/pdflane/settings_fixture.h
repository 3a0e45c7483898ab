// A fresh platform root with the host's style names in the resource chain, and the settings'
// ini file at hand.
#pragma once

#include <string>

#include "tvxplat/testing.h"
#include "tvxutl/ini.h"
#include "win32/windows.h"

namespace pdflane_test {

inline constexpr const char *kDefaultStyle = "Default";          // string 22287
inline constexpr const char *kCurrentStyle = "Current Settings"; // string 22288

class SettingsTest : public tvx::testing::PlatformTest {
protected:
    void SetUp() override {
        PlatformTest::SetUp();
        hostStrings_ = LoadLibraryA("pdflane_host_strings");
        ASSERT_NE(hostStrings_, nullptr);
    }
    void TearDown() override {
        if (hostStrings_)
            FreeLibrary(hostStrings_);
        PlatformTest::TearDown();
    }

    // The configuration folder and the settings file, as Windows paths.
    static std::string config_folder() {
        char folder[MAX_PATH] = "";
        INIGetConfigDir(folder, sizeof folder);
        return folder;
    }
    static std::string ini_file() { return config_folder() + "\\tavixpdf.ini"; }
    static std::string ini_text() { return read_file(ini_file()); }
    static void write_ini(const std::string &text) { write_file(ini_file(), text); }

private:
    HMODULE hostStrings_ = nullptr;
};

} // namespace pdflane_test
