// The converter's dialog driven by the simulated user (its log, dropped files, the file dialog
// with multiple selection), and the program's command line.
#include <gtest/gtest.h>

#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "scrimig/cscrimig_dlg.h"
#include "scrimig/resources.h"
#include "tvxplat/testing.h"
#include "tvxplat/ui_driver.h"

namespace {

using tvx::testing::UiScript;

constexpr char kMarkerLine[] = "REM Updated to Orvane 10 format by CScrimig 10.0\r\n";

std::vector<std::string> Lines(const std::string &text) {
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t at; (at = text.find("\r\n", start)) != std::string::npos; start = at + 2)
        lines.push_back(text.substr(start, at - start));
    lines.push_back(text.substr(start));
    return lines;
}

class ConverterDialog : public tvx::testing::PlatformTest {
protected:
    void TearDown() override {
        tvx::ui::reset();
        PlatformTest::TearDown();
    }
    // Runs the dialog through the queued actions; the log's lines as it closed.
    std::vector<std::string> RunDialog() {
        dialog.DoModal();
        return Lines(dialog.FinalLog());
    }
    // The log after its two opening lines.
    std::vector<std::string> BatchLog() {
        std::vector<std::string> lines = RunDialog();
        return {lines.begin() + 2, lines.end()};
    }

    CScrimig dialog;
};

TEST_F(ConverterDialog, OpensWithTheVersionAndTheIntroduction) {
    std::vector<std::string> lines = RunDialog();
    EXPECT_EQ(lines, (std::vector<std::string>{
                         "   CScrimig 10.0",
                         "This utility converts Orvane 7/8/9 and Tavix Brisel 7/8/9 scripts to "
                         "version 10 format.  Drag & drop scripts onto this window, or click the "
                         "Convert File(s) button below.  Original files are saved with a .bak "
                         "extension in the same folder."}));
}

class DroppedBatch : public ConverterDialog {
protected:
    void SetUp() override {
        ConverterDialog::SetUp();
        for (const char *name : {"a", "b", "c"})
            write_file(std::string("C:\\s\\") + name + ".csc", "x = 1\n");
        write_file("C:\\s\\b.csc.bak", "older");
    }
    void ExpectFirstConvertedOnly() {
        EXPECT_EQ(read_file("C:\\s\\a.csc"), std::string(kMarkerLine) + "x = 1\r\n");
        EXPECT_EQ(read_file("C:\\s\\b.csc"), "x = 1\n");
        EXPECT_EQ(read_file("C:\\s\\b.csc.bak"), "older");
        EXPECT_EQ(read_file("C:\\s\\c.csc"), "x = 1\n");
        EXPECT_EQ(list_folder(native("C:\\s")),
                  (std::vector<std::string>{"a.csc", "a.csc.bak", "b.csc", "b.csc.bak", "c.csc"}));
    }
    const std::vector<std::string> files = {"C:\\s\\a.csc", "C:\\s\\b.csc", "C:\\s\\c.csc"};
    const std::string error27 = "[0] ERROR: Unable to rename original file! (A backup might "
                                "already exist).  Converted script was not saved.";
};

TEST_F(DroppedBatch, StopsAtTheFileWhoseBackupExistsAndLogsTheSummary) {
    UiScript().drop_files(0, files).close();
    EXPECT_EQ(BatchLog(), (std::vector<std::string>{"", " - File: C:\\s\\a.csc", "",
                                                    " - File: C:\\s\\b.csc", error27, "",
                                                    "1 Error(s), 0 Warning(s).  Finished "
                                                    "Converting."}));
    ExpectFirstConvertedOnly();
}

TEST_F(DroppedBatch, FileDialogBatchStopsWithoutSummaryAndTheNextCountsItsError) {
    write_file("C:\\s\\d.csc", "y\n");
    UiScript()
        .choose_files(files)
        .click(IDC_CONVERT_FILES)
        .choose_files({"C:\\s\\d.csc"})
        .click(IDC_CONVERT_FILES)
        .close();
    EXPECT_EQ(BatchLog(),
              (std::vector<std::string>{"", " - File: C:\\s\\a.csc", "", " - File: C:\\s\\b.csc",
                                        error27, "", " - File: C:\\s\\d.csc", "",
                                        "1 Error(s), 0 Warning(s).  Finished Converting."}));
    EXPECT_EQ(read_file("C:\\s\\d.csc"), std::string(kMarkerLine) + "y\r\n");
}

TEST_F(ConverterDialog, DroppedPathLongerThanItsBufferIsNotConvertedCut) {
    const std::string folder = "C:\\" + std::string(150, 'f') + "\\" + std::string(150, 'g');
    const std::string path = folder + "\\x.csc";
    write_file(path, "x\n");
    write_file("C:\\s\\a.csc", "x\n");
    UiScript().drop_files(0, {path, "C:\\s\\a.csc"}).close();
    std::vector<std::string> log = BatchLog();
    ASSERT_GE(log.size(), 4u);
    EXPECT_EQ(log[1], " - File: " + path.substr(0, MAX_PATH - 1));
    EXPECT_EQ(log[2], "[0] ERROR: Error opening input file!");
    EXPECT_EQ(log.back(), "1 Error(s), 0 Warning(s).  Finished Converting.") << "the batch went on";
    EXPECT_EQ(read_file(path), "x\n");
    EXPECT_EQ(list_folder(native(folder)), std::vector<std::string>{"x.csc"});
    EXPECT_EQ(read_file("C:\\s\\a.csc"), std::string(kMarkerLine) + "x\r\n");
}

TEST_F(ConverterDialog, SelectionLongerThanAPathConvertsEveryFile) {
    std::vector<std::string> selection;
    for (int i = 0; i < 20; ++i) {
        selection.push_back("C:\\scripts\\a script with a long name " + std::to_string(i) + ".csc");
        write_file(selection.back(), "x\n");
    }
    UiScript().choose_files(selection).click(IDC_CONVERT_FILES).close();
    std::vector<std::string> log = BatchLog();
    EXPECT_EQ(log.back(), "0 Error(s), 0 Warning(s).  Finished Converting.");
    for (const std::string &path : selection) {
        SCOPED_TRACE(path);
        EXPECT_EQ(read_file(path), std::string(kMarkerLine) + "x\r\n");
        EXPECT_EQ(read_file(path + ".bak"), "x\n");
    }
}

// The program run with arguments, in a folder, on the test's platform root: its exit code and
// standard output.
struct ProgramRun {
    int exitCode = -1;
    std::string output;
};

ProgramRun RunProgram(const std::string &root, const std::string &folder,
                      const std::vector<std::string> &arguments) {
    int pipeFds[2];
    if (::pipe(pipeFds) != 0)
        return {};
    const pid_t child = ::fork();
    if (child == 0) {
        ::dup2(pipeFds[1], 1);
        ::close(pipeFds[0]);
        if (::chdir(folder.c_str()) != 0)
            ::_exit(127);
        ::setenv("TVX_ROOT", root.c_str(), 1);
        std::vector<char *> argv{const_cast<char *>(SCRIMIG_PROGRAM)};
        for (const std::string &argument : arguments)
            argv.push_back(const_cast<char *>(argument.c_str()));
        argv.push_back(nullptr);
        ::execv(SCRIMIG_PROGRAM, argv.data());
        ::_exit(127);
    }
    ::close(pipeFds[1]);
    ProgramRun run;
    char buffer[4096];
    for (ssize_t n; (n = ::read(pipeFds[0], buffer, sizeof buffer)) > 0;)
        run.output.append(buffer, size_t(n));
    ::close(pipeFds[0]);
    int status = 0;
    ::waitpid(child, &status, 0);
    run.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
    return run;
}

class CommandLine : public tvx::testing::PlatformTest {};

TEST_F(CommandLine, ConvertsItsFilesAsOneDropAndTellsByItsExitCode) {
    const std::string folder = native("C:\\work");
    write_file(folder + "/a.csc", "x\n");
    write_file(folder + "/b.csc", "y\n");
    write_file(folder + "/done.csc", kMarkerLine);
    ProgramRun good = RunProgram(root(), folder, {folder + "/a.csc", "b.csc", "done.csc"});
    EXPECT_EQ(good.exitCode, 0) << good.output;
    EXPECT_NE(good.output.find(" - File: C:\\work\\b.csc\n"), std::string::npos)
        << "a relative name is made absolute: " << good.output;
    EXPECT_TRUE(good.output.ends_with("\n0 Error(s), 0 Warning(s).  Finished Converting.\n"))
        << good.output;
    EXPECT_EQ(read_file(folder + "/b.csc"), std::string(kMarkerLine) + "y\r\n");
    EXPECT_EQ(read_file(folder + "/done.csc"), kMarkerLine);

    ProgramRun bad = RunProgram(root(), folder, {"missing.csc", "c.txt"});
    EXPECT_EQ(bad.exitCode, 1) << bad.output;
    EXPECT_TRUE(bad.output.ends_with("\n2 Error(s), 0 Warning(s).  Finished Converting.\n"))
        << bad.output;
    write_file(folder + "/e.csc", "z\n");
    write_file(folder + "/e.csc.bak", "older");
    ProgramRun stopped = RunProgram(root(), folder, {"e.csc", "b.csc"});
    EXPECT_EQ(stopped.exitCode, 1) << "its backup exists: " << stopped.output;
    EXPECT_EQ(stopped.output.find("b.csc"), std::string::npos) << "the batch stopped";
    EXPECT_EQ(read_file(folder + "/e.csc"), "z\n");
}

TEST_F(CommandLine, WithoutArgumentsShowsTheDialogsTextAndHowToNameFiles) {
    ProgramRun run = RunProgram(root(), root(), {});
    EXPECT_EQ(run.exitCode, 0);
    EXPECT_TRUE(run.output.starts_with("   CScrimig 10.0\r\nThis utility converts")) << run.output;
    EXPECT_NE(run.output.find("on the command line"), std::string::npos) << run.output;
}

} // namespace
