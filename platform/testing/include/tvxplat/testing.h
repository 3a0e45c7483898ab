// Test support: a GoogleTest fixture that gives each test a fresh platform root, with the
// message-box script, the process-start record and fault injection reset around it; process
// starts are only recorded unless a test turns that off.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "tvxplat/faults.h"
#include "tvxplat/msgbox.h"
#include "tvxplat/process.h"
#include "tvxplat/root.h"

namespace tvx::testing {

class PlatformTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // The native folder of this test's root.
    const std::string &root() const { return root_; }
    // Native path of a Windows or POSIX path.
    static std::string native(const std::string &path) { return tvx::native_path(path); }
    // Writes bytes to a (Windows or POSIX) path, making folders as needed.
    static void write_file(const std::string &path, const std::string &bytes);
    static std::string read_file(const std::string &path);
    static bool file_exists(const std::string &path);
    // Sets the free space of a drive ('C' is the root's c folder); writes beyond it fail.
    static void set_free_space(char drive, uint64_t bytes) {
        TvxFaultSetFreeSpace(tvx::drive_folder(drive).c_str(), bytes);
    }
    // The names in a native folder, sorted.
    static std::vector<std::string> list_folder(const std::string &nativeFolder);

private:
    std::string root_;
};

} // namespace tvx::testing
