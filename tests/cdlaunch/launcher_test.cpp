// cdlaunch: which drive tables open which CD-ROM root, the message when there is none, and the
// program itself run against a test root.
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "cdlaunch/launcher.h"
#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

using tvx::testing::PlatformTest;

// Checks the launcher in two ways, each starting from a drive table written under the test's root.
// Most tests call the launch function in this process and look at the recorded process starts and
// message boxes. The last two run the built program as a child and judge it by its exit code and
// the log of starts it writes.
const char kNoCdRom[] = "There was No CD-ROM  detected on this system.";

class CdLaunch : public PlatformTest {
protected:
    // Each line holds a drive letter, a kind and a path; the path may contain blanks.
    void write_table(const std::string &text) { write_file(root() + "/drives", text); }

    static int launch() { return cdlaunch::launch_first_cdrom(GetModuleHandleA(nullptr)); }

    // Runs the built program with an environment block of NAME=value strings; its exit code.
    static DWORD run_program(const std::vector<std::string> &environment) {
        // Each string keeps its own terminator and one more ends the block: A=1 and B=2 become
        // A=1\0B=2\0\0. The child sees these variables instead of the test's own.
        std::string block;
        for (const auto &var : environment)
            block += var + '\0';
        block += '\0';
        // CreateProcessA may write into its command line, so it gets a modifiable copy.
        std::string commandLine = CDLAUNCH_PROGRAM;
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // The child must really run, so record-only mode is lifted for this one call and restored
        // before the result is checked.
        TvxProcessRecordOnly(FALSE);
        BOOL started = CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                      block.data(), nullptr, &startup, &process);
        TvxProcessRecordOnly(TRUE);
        if (!started)
            return DWORD(-1);
        // Without the wait the exit code could still read as STILL_ACTIVE.
        WaitForSingleObject(process.hProcess, INFINITE);
        DWORD code = DWORD(-1);
        GetExitCodeProcess(process.hProcess, &code);
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
        return code;
    }
};

TEST_F(CdLaunch, OpensTheFirstCdRomInLetterOrderOrSaysThereIsNone) {
    std::string r = root();
    // The path must arrive as one unchanged argument; a shell in between would split it at the
    // blanks and act on the semicolon, the substitutions and the pipe.
    std::string odd = r + "/media/My Disc; rm -rf ~ & $(id) `id` 'q' |x";
    struct Case {
        const char *name;
        std::string table;
        // No value means that the message box is expected instead of a start.
        std::optional<std::string> opened;
    } cases[] = {
        {"no drives", "", std::nullopt},
        {"floppy only", "A removable " + r + "/floppy\n", std::nullopt},
        {"no CD-ROM among other kinds",
         "A removable " + r + "/floppy\nD fixed " + r + "/disk\nN remote " + r +
             "/net\nR ramdisk " + r + "/ram\n",
         std::nullopt},
        {"E: and F: CD-ROMs", "E cdrom " + r + "/cd1\nF cdrom " + r + "/cd2\n", r + "/cd1"},
        {"F: listed before E:", "F cdrom " + r + "/cd2\nE cdrom " + r + "/cd1\n", r + "/cd1"},
        {"a CD-ROM after a hard disk", "D fixed " + r + "/disk\nE cdrom " + r + "/cd1\n",
         r + "/cd1"},
        {"blanks and shell characters", "D fixed " + r + "/disk\nG cdrom " + odd + "\n", odd},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        // Starts and boxes of the previous case must not count towards this one's totals.
        TvxProcessReset();
        TvxProcessRecordOnly(TRUE);
        TvxMsgBoxReset();
        write_table(c.table);
        EXPECT_EQ(launch(), 0);
        auto starts = tvx::started_processes();
        auto boxes = tvx::message_boxes();
        if (c.opened) {
            // An assertion rather than an expectation, because the next lines index the first
            // element.
            ASSERT_EQ(starts.size(), 1u);
            EXPECT_EQ(starts[0].argv, (std::vector<std::string>{"xdg-open", *c.opened}));
            EXPECT_EQ(starts[0].folder, "");
            EXPECT_TRUE(boxes.empty());
            continue;
        }
        EXPECT_TRUE(starts.empty());
        ASSERT_EQ(boxes.size(), 1u);
        EXPECT_EQ(boxes[0].owner, nullptr);
        EXPECT_EQ(boxes[0].text, kNoCdRom);
        EXPECT_EQ(boxes[0].caption, "Error");
        EXPECT_EQ(boxes[0].style, UINT(MB_OK));
    }
}

TEST_F(CdLaunch, StringOneKeepsItsTwoBlanks) {
    char text[256];
    // LoadStringA returns the length without the terminator, which sizeof includes.
    EXPECT_EQ(LoadStringA(GetModuleHandleA(nullptr), 1, text, sizeof text),
              int(sizeof kNoCdRom - 1));
    EXPECT_STREQ(text, "There was No CD-ROM  detected on this system.");
}

TEST_F(CdLaunch, AFailedShellStartIsNotReported) {
    write_table("E cdrom " + root() + "/cd1\n");
    std::string empty = root() + "/empty";
    std::filesystem::create_directories(empty);
    // Copied into a string, since setenv may invalidate what getenv returned.
    std::string path = std::getenv("PATH") ? std::getenv("PATH") : "";
    ::setenv("PATH", empty.c_str(), 1); // no file manager to find
    // With record-only mode on, the start would not be attempted and so could not fail.
    TvxProcessRecordOnly(FALSE);
    int code = launch();
    ::setenv("PATH", path.c_str(), 1);
    EXPECT_EQ(code, 0);
    EXPECT_EQ(tvx::started_processes().size(), 1u) << "the start was tried";
    EXPECT_TRUE(tvx::message_boxes().empty());
}

TEST_F(CdLaunch, TheProgramStartsTheShellOnTheCdRomOfItsRoot) {
    write_table("D fixed " + root() + "/disk\nE cdrom " + root() + "/Disc One\n");
    std::string log = root() + "/starts.log";
    // The child has its own memory, so its starts can be seen here only through the log file.
    EXPECT_EQ(run_program({"TVX_ROOT=" + root(), "TVX_PROCESS_LOG=" + log}), 0u);
    // A tab separates program and argument, which shows that the blank in the folder name did not
    // split the path.
    EXPECT_EQ(read_file(log), "xdg-open\t" + root() + "/Disc One\n");
}

TEST_F(CdLaunch, TheProgramExitsWithZeroWhenThereIsNoCdRom) {
    write_table("A removable " + root() + "/floppy\n");
    std::string log = root() + "/starts.log";
    EXPECT_EQ(run_program({"TVX_ROOT=" + root(), "TVX_PROCESS_LOG=" + log}), 0u);
    EXPECT_FALSE(file_exists(log)) << "nothing was started";
}

} // namespace
