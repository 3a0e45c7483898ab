// The file dialog answered by a simulated user.
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"
#include "win32/windows.h"

namespace {

using tvx::testing::UiScript;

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
