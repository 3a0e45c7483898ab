// Installation into the platform root: the files the suite looks for in the Windows folder,
// and the manager loaded from "C:\WINDOWS\TWAIN_32.DLL".
#include <gtest/gtest.h>

#include "sane_harness.h"
#include "tvxplat/twain_setup.h"
#include "win32/kernel32.h"

namespace {

using tvx::testing::TwainTest;
using tvx::twain_client::entry_of;

// Checks what TvxTwainInstall, already run by the base fixture, leaves in the Windows folder, and
// that loading the manager's file by path or by bare name leads to the DSM_Entry linked into the
// test. One test also runs a whole acquisition through the entry it obtained.
class Installation : public TwainTest {};

TEST_F(Installation, TheSupportFilesAreWhereTheSuiteSearchesForThem) {
    for (const char *name : {"TWUNK_32.EXE", "TWAIN_32.DLL"}) {
        SCOPED_TRACE(name);
        char found[260] = {};
        char *file = nullptr;
        // SearchPathA returns the length of the path it found and zero when there is none. The
        // path is compared without regard to case, as Windows file names are.
        EXPECT_GT(SearchPathA("C:\\WINDOWS", name, nullptr, sizeof found, found, &file), 0u);
        EXPECT_STRCASEEQ(found, (std::string("C:\\WINDOWS\\") + name).c_str());
    }
    WIN32_FIND_DATAA data;
    HANDLE find = FindFirstFileA("C:\\WINDOWS\\twain_32\\sane\\*.ds", &data);
    ASSERT_NE(find, INVALID_HANDLE_VALUE);
    EXPECT_STREQ(data.cFileName, "sane.ds");
    FindClose(find);
    EXPECT_TRUE(TvxTwainInstall()) << "installing again replaces the files";
}

TEST_F(Installation, LoadingTheInstalledFileGivesThisManager) {
    HMODULE library = LoadLibraryA("C:\\WINDOWS\\TWAIN_32.DLL");
    ASSERT_NE(library, nullptr);
    DSMENTRYPROC entry = entry_of(library);
    ASSERT_NE(entry, nullptr);
    EXPECT_EQ(entry, &DSM_Entry) << "one manager in the process, however it is reached";
    // The script has to be written before acquire opens a source, since it decides which one is
    // offered.
    use_script("[Image]\nPixelTypes=TWPT_GRAY\nWidth=6\nHeight=5\n");
    tvx::twain_client::Acquisition got = tvx::twain_client::acquire(entry, {});
    EXPECT_EQ(got.error, "");
    ASSERT_EQ(got.images.size(), 1u);
    // Gray takes one byte a pixel and the rows carry no padding: 6 * 5 = 30.
    EXPECT_EQ(got.images[0].pixels.size(), 30u);
    EXPECT_TRUE(FreeLibrary(library));
}

TEST_F(Installation, ABareNameFindsTheManagerAsWell) {
    HMODULE library = LoadLibraryA("TWAIN_32.DLL");
    ASSERT_NE(library, nullptr);
    EXPECT_EQ(entry_of(library), &DSM_Entry);
    FreeLibrary(library);
}

} // namespace
