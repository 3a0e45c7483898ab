// kernel32 processes: the argument vector CreateProcessA makes from a command line, the
// explorer stand-in, real starts through posix_spawn, process handles and the start log.
#include <signal.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "tvxplat/testing.h"
#include "win32/windows.h"

namespace {

using tvx::testing::PlatformTest;
using Argv = std::vector<std::string>;

// Sets an environment variable for the life of the object.
class ScopedVariable {
public:
    // Keeps only the pointer to the name, so the name must outlive the object; the callers here
    // pass string literals.
    ScopedVariable(const char *name, const std::string &value) : name_(name) {
        // The old value is copied before setenv runs, since setenv may invalidate the pointer
        // getenv gave. A variable that was not set leaves old_ empty, which the destructor tells
        // apart from one set to an empty string.
        if (const char *old = std::getenv(name))
            old_ = old;
        ::setenv(name, value.c_str(), 1);
    }
    ~ScopedVariable() {
        if (old_)
            ::setenv(name_, old_->c_str(), 1);
        else
            ::unsetenv(name_);
    }

private:
    const char *name_;
    std::optional<std::string> old_;
};

// Under this fixture a start is only recorded until a test calls TvxProcessRecordOnly(FALSE).
// tvx::started_processes() holds the accepted starts in order, and last_argv() looks at the
// newest.
class Processes : public PlatformTest {
protected:
    // Starts a command line; the handles are closed again.
    static BOOL start(const char *application, std::string commandLine,
                      const char *environment = nullptr, const char *folder = nullptr,
                      PROCESS_INFORMATION *keep = nullptr) {
        STARTUPINFOA startup = {};
        startup.cb = sizeof startup;
        PROCESS_INFORMATION process = {};
        // CreateProcessA takes a writable command line, so the parameter is passed by value and
        // its own buffer handed over.
        BOOL ok = CreateProcessA(application, commandLine.data(), nullptr, nullptr, FALSE, 0,
                                 const_cast<char *>(environment), folder, &startup, &process);
        // With keep, the caller owns both handles and must close them, which finish() does. After
        // a failed start nothing is stored or closed.
        if (ok && keep)
            *keep = process;
        else if (ok) {
            CloseHandle(process.hThread);
            CloseHandle(process.hProcess);
        }
        return ok;
    }

    // Waits for a started process to end, closes its handles and gives its exit code.
    static DWORD finish(const PROCESS_INFORMATION &process) {
        // The wait has no time limit, so a child that never ends hangs the test here.
        EXPECT_EQ(WaitForSingleObject(process.hProcess, INFINITE), WAIT_OBJECT_0);
        // Starts at a value no test expects, so a failed query cannot pass for exit code 0.
        DWORD code = DWORD(-1);
        EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
        EXPECT_TRUE(CloseHandle(process.hThread));
        EXPECT_TRUE(CloseHandle(process.hProcess));
        return code;
    }

    static Argv last_argv() {
        // An empty log gives an empty vector, which fails the caller's comparison; back() on an
        // empty log would be undefined.
        auto starts = tvx::started_processes();
        return starts.empty() ? Argv{} : starts.back().argv;
    }

    // A shell script at a native path that writes its arguments and folder, one a line.
    static void write_recorder(const std::string &path, const std::string &out, int exitCode) {
        // The shell's printf repeats its format for each argument, so an empty argument still
        // shows as an empty line. The output path stands between single quotes in the script and
        // so must not contain one itself.
        write_file(path, "#!/bin/sh\nprintf '%s\\n' \"$@\" > '" + out + "'\npwd >> '" + out +
                             "'\nexit " + std::to_string(exitCode) + "\n");
        ::chmod(path.c_str(), 0755);
    }
};

TEST_F(Processes, ExplorerOpensTheNativeFolderOfItsPath) {
    // The folder name is full of characters a shell would act on. It has to arrive as one
    // unchanged element of the argument vector.
    std::string disc = root() + "/media/My Disc; rm -rf ~ & $(id) `id` 'q' \"dq\" |x";
    write_file(root() + "/drives", "E cdrom " + disc + "\n");
    // Program name and drive letter match in any case. An unquoted path keeps its inner blank but
    // loses the blanks around it, "c:\windows" comes out in the spelling the folder has on disk,
    // and no path at all means the root of C:.
    struct Case {
        const char *application;
        const char *commandLine;
        Argv argv;
    } cases[] = {
        {nullptr, "explorer E:\\", {"xdg-open", disc}},
        {nullptr, "explorer e:\\", {"xdg-open", disc}},
        {nullptr, "EXPLORER.EXE \"C:\\Program Files\"", {"xdg-open", root() + "/c/Program Files"}},
        {nullptr, "explorer   C:\\Program Files  ", {"xdg-open", root() + "/c/Program Files"}},
        {nullptr, "C:\\WINDOWS\\explorer.exe c:\\windows", {"xdg-open", root() + "/c/WINDOWS"}},
        {nullptr, "\"C:\\WINDOWS\\Explorer.exe\" C:\\", {"xdg-open", root() + "/c"}},
        {nullptr, "explorer", {"xdg-open", root() + "/c"}},
        {"explorer", "explorer E:\\", {"xdg-open", disc}},
    };
    for (const auto &c : cases) {
        ASSERT_TRUE(start(c.application, c.commandLine)) << c.commandLine;
        EXPECT_EQ(last_argv(), c.argv) << c.commandLine;
    }
    EXPECT_EQ(tvx::started_processes().size(), std::size(cases));
}

TEST_F(Processes, SplitsOtherCommandLinesAsTheRunTimeDoes) {
    // Backslashes count as escapes only in front of a quote: d\"e gives d"e, and f\\"g h" gives
    // f\g h, while a\\b keeps both. A doubled quote inside quotes gives one quote, and shell
    // characters mean nothing. A program taken from the command line loses its ".exe"; one given
    // as application keeps it and replaces the first word.
    struct Case {
        const char *application;
        const char *commandLine;
        Argv argv;
    } cases[] = {
        {nullptr, "tool a  b\tc", {"tool", "a", "b", "c"}},
        {nullptr, "tool \"b c\" \"\"", {"tool", "b c", ""}},
        {nullptr, "tool d\\\"e f\\\\\"g h\"", {"tool", "d\"e", "f\\g h"}},
        {nullptr, "tool a\\\\b \"x\"\"y\"", {"tool", "a\\\\b", "x\"y"}},
        {nullptr, "tool $(id);`id`|&>o", {"tool", "$(id);`id`|&>o"}},
        {nullptr, "notepad.exe file.txt", {"notepad", "file.txt"}},
        {nullptr, "\"C:\\My Tools\\run\" -x", {root() + "/c/My Tools/run", "-x"}},
        {nullptr, "/usr/bin/env.exe -i", {"/usr/bin/env", "-i"}},
        {"C:\\tools\\app.exe",
         "app -v \"two words\"",
         {root() + "/c/tools/app.exe", "-v", "two words"}},
        {"/bin/true", nullptr, {"/bin/true"}},
    };
    for (const auto &c : cases) {
        // A null command line becomes "", because a std::string cannot be built from null; the
        // application alone then makes the vector.
        ASSERT_TRUE(start(c.application, c.commandLine ? c.commandLine : "")) << c.commandLine;
        EXPECT_EQ(last_argv(), c.argv) << (c.commandLine ? c.commandLine : "");
    }
}

TEST_F(Processes, RefusesStartsItCannotMake) {
    // These two calls bypass start(), which always passes both structures and so cannot test a
    // null one.
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    char line[] = "tool";
    EXPECT_FALSE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                nullptr, &process));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(CreateProcessA(nullptr, line, nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                                &startup, nullptr));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    EXPECT_FALSE(start(nullptr, "   "));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_PARAMETER));
    // The working folder is checked even when starts are only recorded.
    EXPECT_FALSE(start(nullptr, "tool", nullptr, "C:\\No Such Folder"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_DIRECTORY));
    EXPECT_TRUE(tvx::started_processes().empty()) << "a refused start is not recorded";

    // A missing program is tested with a real start; the recorded starts above name programs that
    // were never created.
    TvxProcessRecordOnly(FALSE);
    EXPECT_FALSE(start(nullptr, "\"C:\\no such program\" x"));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_FILE_NOT_FOUND));
}

TEST_F(Processes, RealStartPassesArgumentsFolderAndEnvironmentUnchanged) {
    TvxProcessRecordOnly(FALSE);
    std::string out = root() + "/out.txt";
    write_recorder(root() + "/c/bin/rec ord.sh", out, 7);
    // An environment block is a row of terminated strings closed by one more null. The null
    // appended here ends the only entry and the one from c_str() ends the block.
    std::string environment = "PATH=/usr/bin:/bin";
    environment += '\0';
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(start(nullptr, "\"C:\\bin\\rec ord.sh\" \"semi;colon $HOME\" 'single' `id` \"\"",
                      environment.c_str(), "C:\\WINDOWS", &process));
    EXPECT_NE(process.dwProcessId, 0u);
    EXPECT_EQ(finish(process), 7u);
    // Four arguments give four lines, the last one empty for "", and then comes the folder from
    // pwd. Single quotes stay in the text because only double quotes group words.
    EXPECT_EQ(read_file(out), "semi;colon $HOME\n'single'\n`id`\n\n" + root() + "/c/WINDOWS\n");
    ASSERT_EQ(tvx::started_processes().size(), 1u);
    EXPECT_EQ(tvx::started_processes()[0].folder, root() + "/c/WINDOWS");
}

TEST_F(Processes, RealExplorerStartHandsTheMountPointToTheFileManager) {
    TvxProcessRecordOnly(FALSE);
    std::string disc = root() + "/media/Disc 1; echo pwned > x & $(id)";
    std::filesystem::create_directories(disc);
    write_file(root() + "/drives", "D cdrom " + disc + "\n");
    std::string out = root() + "/opened.txt";
    // A recorder named xdg-open, placed first on PATH, stands in for the desktop's own and writes
    // down what it is handed.
    write_recorder(root() + "/bin/xdg-open", out, 0);
    ScopedVariable path("PATH", root() + "/bin:/usr/bin:/bin");
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(start(nullptr, "explorer D:\\", nullptr, nullptr, &process));
    EXPECT_EQ(finish(process), 0u);
    std::string cwd = std::filesystem::current_path();
    // No folder was given, so the child runs in the current folder of the test.
    EXPECT_EQ(read_file(out), disc + "\n" + cwd + "\n");
    EXPECT_FALSE(file_exists(disc + "/x"));
}

TEST_F(Processes, HandlesFollowTheProcessToItsEnd) {
    TvxProcessRecordOnly(FALSE);
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(start(nullptr, "sleep 30", nullptr, nullptr, &process));
    DWORD code = 0;
    // A zero timeout only polls; the child sleeps long enough to be still running here.
    EXPECT_EQ(WaitForSingleObject(process.hProcess, 0), WAIT_TIMEOUT);
    EXPECT_TRUE(GetExitCodeProcess(process.hProcess, &code));
    EXPECT_EQ(code, DWORD(STILL_ACTIVE));
    // The process id is the native one, so kill() can use it directly.
    ASSERT_EQ(::kill(pid_t(process.dwProcessId), SIGTERM), 0);
    // Death by a signal is reported as 128 plus the signal number, here 128 + 15 = 143.
    EXPECT_EQ(finish(process), 128u + SIGTERM);
    // finish() has closed the handle, so the old value must now be refused.
    EXPECT_FALSE(GetExitCodeProcess(process.hProcess, &code));
    EXPECT_EQ(GetLastError(), DWORD(ERROR_INVALID_HANDLE));
}

TEST_F(Processes, ARecordedStartHasEndedWithCodeZero) {
    PROCESS_INFORMATION process = {};
    ASSERT_TRUE(start(nullptr, "sleep 30", nullptr, nullptr, &process));
    EXPECT_EQ(process.dwProcessId, 0u) << "nothing was started";
    EXPECT_EQ(finish(process), 0u);
}

TEST_F(Processes, LogVariableRecordsStartsWithoutMakingThem) {
    TvxProcessRecordOnly(FALSE);
    std::string log = root() + "/starts.log";
    std::string marker = root() + "/made";
    // The variable alone keeps starts from being made, although record-only mode was switched off
    // above.
    ScopedVariable variable("TVX_PROCESS_LOG", log);
    ASSERT_TRUE(start(nullptr, "touch " + marker));
    ASSERT_TRUE(start(nullptr, "tool \"a\tb\" c\\d"));
    ASSERT_TRUE(start("/bin/true", "true \"line\nfeed\""));
    // Tabs part the fields and a newline ends each start, so a tab, newline or backslash inside an
    // argument is written as an escape: c\d becomes c\\d.
    EXPECT_EQ(read_file(log),
              "touch\t" + marker + "\ntool\ta\\tb\tc\\\\d\n/bin/true\tline\\nfeed\n");
    EXPECT_FALSE(file_exists(marker));
    EXPECT_EQ(tvx::started_processes().size(), 3u);
}

} // namespace
