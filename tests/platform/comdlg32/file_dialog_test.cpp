// The file dialog answered by a simulated user.
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"
#include "win32/windows.h"

#include <string>
#include <vector>

namespace {

using tvx::testing::UiScript;

// Checks what GetOpenFileNameA hands back when a scripted user answers it. Each test queues its
// answers in a UiScript before it calls the dialog, and a successful call uses up one answer, so
// the answers are taken in the order they were queued. The cases cover one path, a folder with
// several names, a buffer too small for the selection, and several files offered to a dialog that
// takes one.
class Dialogs : public tvx::testing::PlatformTest {};

TEST_F(Dialogs, FileDialogAndDroppedFiles) {
    UiScript().choose_file("C:\\scripts\\a.csc");
    char file[MAX_PATH] = {};
    OPENFILENAMEA ofn{};
    ofn.lStructSize = sizeof ofn;
    ofn.lpstrFile = file;
    ofn.nMaxFile = sizeof file;
    EXPECT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(file, "C:\\scripts\\a.csc");
    EXPECT_EQ(ofn.nFileOffset, 11);
    EXPECT_FALSE(GetOpenFileNameA(&ofn)) << "no answer left: the user cancels";
}

} // namespace

namespace {

using tvx::testing::UiScript;

class MultipleSelection : public tvx::testing::PlatformTest {
protected:
    OPENFILENAMEA Dialog(DWORD flags, char *buffer, DWORD size) {
        OPENFILENAMEA ofn{};
        ofn.lStructSize = sizeof ofn;
        ofn.lpstrFile = buffer;
        ofn.nMaxFile = size;
        ofn.Flags = flags;
        return ofn;
    }
    const std::vector<std::string> selection = {"C:\\s\\a.csc", "C:\\s\\b.csc"};
};

TEST_F(MultipleSelection, ExplorerDialogReturnsTheFolderThenEachName) {
    UiScript().choose_files(selection).choose_files({"C:\\a.csc", "C:\\b.csc"});
    char buffer[64];
    OPENFILENAMEA ofn = Dialog(OFN_ALLOWMULTISELECT | OFN_EXPLORER, buffer, sizeof buffer);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    // The explicit length keeps the embedded NULs in the comparison: 4 for the folder, 1 for its
    // NUL, 6 for each name with its NUL and 1 for the closing NUL make 18.
    EXPECT_EQ(std::string(buffer, 18), std::string("C:\\s\0a.csc\0b.csc\0\0", 18));
    EXPECT_EQ(ofn.nFileOffset, 5);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(std::string(buffer, 17), std::string("C:\\\0a.csc\0b.csc\0\0", 17))
        << "a root folder keeps its backslash";
}

TEST_F(MultipleSelection, SelectionThatDoesNotFitFailsWithTheSizeNeeded) {
    UiScript().choose_files(selection);
    char buffer[12];
    OPENFILENAMEA ofn = Dialog(OFN_ALLOWMULTISELECT | OFN_EXPLORER, buffer, sizeof buffer);
    EXPECT_FALSE(GetOpenFileNameA(&ofn));
    EXPECT_EQ(CommDlgExtendedError(), DWORD(FNERR_BUFFERTOOSMALL));
    // The first two bytes carry the size needed, low byte first: 18 for this list, against the 12
    // offered. The casts keep a byte above 127 from being sign-extended.
    EXPECT_EQ(static_cast<unsigned char>(buffer[0]) | static_cast<unsigned char>(buffer[1]) << 8,
              18);
}

TEST_F(MultipleSelection, DialogWithoutMultipleSelectionReturnsTheFirstPath) {
    UiScript().choose_files(selection);
    char buffer[MAX_PATH];
    OPENFILENAMEA ofn = Dialog(OFN_EXPLORER, buffer, sizeof buffer);
    ASSERT_TRUE(GetOpenFileNameA(&ofn));
    EXPECT_STREQ(buffer, "C:\\s\\a.csc");
    EXPECT_EQ(ofn.nFileOffset, 5);
}

} // namespace
