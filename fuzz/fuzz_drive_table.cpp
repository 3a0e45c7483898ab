// Fuzz target: the root's drive table as the drive queries read it, and the same bytes as a
// command line for CreateProcessA (starts are only recorded).
#include <stdlib.h>

#include <cstdint>
#include <cstring>
#include <fstream>
#include <string>

#include "tvxplat/process.h"
#include "tvxplat/root.h"
#include "win32/windows.h"

namespace {

const std::string &fuzz_root() {
    static const std::string root = [] {
        char folder[] = "/tmp/tvxfuzz-drives-XXXXXX";
        std::string made = ::mkdtemp(folder) ? folder : "/tmp";
        TvxSetRoot(made.c_str());
        return made;
    }();
    return root;
}

void start_recorded(std::string commandLine) {
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size) {
    const std::string &root = fuzz_root();
    TvxProcessReset();
    TvxProcessRecordOnly(TRUE);
    std::string bytes(reinterpret_cast<const char *>(data), size);
    std::ofstream(root + "/drives", std::ios::binary | std::ios::trunc) << bytes;

    char list[256];
    DWORD length = GetLogicalDriveStringsA(sizeof list, list);
    if (length > 0 && length < sizeof list)
        for (const char *drive = list; *drive; drive += std::strlen(drive) + 1)
            if (GetDriveTypeA(drive) == DRIVE_CDROM)
                start_recorded(std::string("explorer ") + drive);
    start_recorded(bytes.c_str());
    return 0;
}
