// Demo step: runs the cdlaunch program against drive tables in the demo root, with its process
// start recorded instead of made, and shows what it would start.
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "demo_step.h"
#include "win32/windows.h"

namespace {

namespace fs = std::filesystem;

// Runs the program next to the demo host with the given root and start log; its exit code.
bool run_cdlaunch(const demo::Context &context, const std::string &log, DWORD &exitCode) {
    std::string program = (fs::read_symlink("/proc/self/exe").parent_path() / "cdlaunch").string();
    std::string environment =
        "TVX_ROOT=" + context.root + '\0' + "TVX_PROCESS_LOG=" + log + '\0' + '\0';
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    std::fflush(stdout); // the program's message box is printed on standard error, in order
    if (!CreateProcessA(nullptr, program.data(), nullptr, nullptr, FALSE, 0, environment.data(),
                        nullptr, &startup, &process)) {
        std::printf("   could not run %s (error %u)\n", program.c_str(), GetLastError());
        return false;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    GetExitCodeProcess(process.hProcess, &exitCode);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return true;
}

// The starts of a log, each shown as its quoted arguments.
std::vector<std::string> logged_starts(const std::string &log) {
    std::vector<std::string> starts;
    std::ifstream in(log);
    std::string line;
    while (std::getline(in, line)) {
        std::string shown = "\"";
        for (char c : line)
            shown += c == '\t' ? std::string("\" \"") : std::string(1, c);
        starts.push_back(shown + "\"");
    }
    return starts;
}

bool run_with_table(const demo::Context &context, const std::string &what, const std::string &table,
                    const std::string &log) {
    std::ofstream(context.root + "/drives") << table;
    fs::remove(log);
    std::printf("   %s:\n", what.c_str());
    std::istringstream lines(table);
    for (std::string line; std::getline(lines, line);)
        std::printf("     drive %s\n", line.c_str());
    DWORD exitCode = 1;
    if (!run_cdlaunch(context, log, exitCode))
        return false;
    auto starts = logged_starts(log);
    std::printf("     exit code %u; %s\n", exitCode,
                starts.empty() ? "nothing started" : "would start:");
    for (const auto &start : starts)
        std::printf("       %s\n", start.c_str());
    return exitCode == 0;
}

bool show_cdlaunch(const demo::Context &context) {
    std::string folder = context.out + "/cdlaunch";
    std::string disk = folder + "/disk", disc = folder + "/Install Disc 1",
                second = folder + "/Disc 2";
    for (const auto &mount : {disk, disc, second})
        fs::create_directories(mount);
    std::ofstream(disc + "/README.TXT") << "The suite's installation disc.\r\n";

    bool ok = run_with_table(context, "a hard disk and two CD-ROM drives",
                             "D fixed " + disk + "\nE cdrom " + disc + "\nF cdrom " + second + "\n",
                             folder + "/started.log");
    ok = run_with_table(context, "a floppy drive only", "A removable " + folder + "/floppy\n",
                        folder + "/started-none.log") &&
         ok;
    fs::remove(context.root + "/drives"); // the other steps see the machine's drives again
    std::printf("   start logs in %s\n", folder.c_str());
    return ok;
}

} // namespace

TVX_DEMO_STEP("cdlaunch: open the first CD-ROM drive in the shell", show_cdlaunch)
