// Demo step: writes a small release-9 script into the output folder and runs the cscrimig
// program on it; the program prints its report, and the converted script and its backup stay.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "demo_step.h"
#include "win32/windows.h"

namespace {

namespace fs = std::filesystem;

constexpr char kSampleScript[] = "REM A script of release 9\n"
                                 "Set app = CreateObject(\"Orvane.Automation.9\")\n"
                                 "With app.ActiveDocument\n"
                                 "  .StoreColor 5, 255, 0, 0, 0\n"
                                 "  .ApplyUniformFillColor\n"
                                 "  .GetOutlineColor m, a, b, c, d\n"
                                 "End With\n";

// Succeeds only if the program could be started, exited with 0 and left a backup next to the
// script; a failed start returns before the wait.
bool convert_sample(const demo::Context &context) {
    const fs::path folder = fs::path(context.out) / "scrimig";
    const fs::path script = folder / "sample.csc";
    // With an error code passed in, these calls don't throw, so an existing folder or an absent
    // backup goes by quietly.
    std::error_code ignored;
    fs::create_directories(folder, ignored);
    // A backup left by an earlier run would satisfy the existence check at the end, even if this
    // run made none.
    fs::remove(script.string() + ".bak", ignored);
    // The temporary stream closes at the end of this statement, so the text is on disk before the
    // other program opens it.
    std::ofstream(script, std::ios::binary) << kSampleScript;

    std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "cscrimig").string();
    std::string commandLine = "\"" + program + "\" \"" + script.string() + "\"";
    // Each entry ends with a NUL and one more ends the block: a root of "/r" gives "TVX_ROOT=/r"
    // and two NULs.
    std::string environment = "TVX_ROOT=" + context.root + '\0' + '\0';
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::printf("   converting %s:\n", script.c_str());
    std::fflush(stdout); // the program's report follows on the same output
    if (!CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, environment.data(),
                        nullptr, &startup, &process)) {
        std::printf("   could not run %s (error %u)\n", program.c_str(), GetLastError());
        return false;
    }
    // The exit code is final only once the process has ended.
    WaitForSingleObject(process.hProcess, INFINITE);
    // Starting from 1 makes a failed query count as a failed conversion.
    DWORD exitCode = 1;
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    std::printf("   exit code %u; the original is kept as %s.bak\n", exitCode, script.c_str());
    return exitCode == 0 && fs::exists(script.string() + ".bak");
}

} // namespace

TVX_DEMO_STEP("scrimig: convert a release-9 script with the cscrimig program", convert_sample)
