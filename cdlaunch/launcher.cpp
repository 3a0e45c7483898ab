// The launcher: walks the drive list for the first CD-ROM drive and starts the shell on its
// root ("explorer D:\"), else shows string 1 in a box captioned "Error".
#include "launcher.h"

#include <cstring>
#include <optional>
#include <string>

#include "resources.h"
#include "win32/windows.h"

namespace cdlaunch {
namespace {

const DWORD kDriveListSize = 256;
const int kMessageSize = 256;

// The root path of the first CD-ROM drive in list order. A list that does not fit the buffer
// or cannot be read counts as empty.
std::optional<std::string> first_cdrom_root() {
    char list[kDriveListSize] = {};
    DWORD length = GetLogicalDriveStringsA(kDriveListSize, list);
    if (length == 0 || length >= kDriveListSize)
        return std::nullopt;
    for (const char *root = list; *root; root += std::strlen(root) + 1)
        if (GetDriveTypeA(root) == DRIVE_CDROM)
            return std::string(root);
    return std::nullopt;
}

void start_shell(const std::string &root) {
    std::string commandLine = "explorer " + root;
    STARTUPINFOA startup = {};
    startup.cb = sizeof startup;
    PROCESS_INFORMATION process = {};
    if (CreateProcessA(nullptr, commandLine.data(), nullptr, nullptr, FALSE, 0, nullptr, nullptr,
                       &startup, &process)) {
        CloseHandle(process.hThread);
        CloseHandle(process.hProcess);
    }
}

void report_no_cdrom(HINSTANCE instance) {
    char text[kMessageSize] = {};
    LoadStringA(instance, IDS_NO_CDROM, text, kMessageSize);
    MessageBoxA(nullptr, text, "Error", MB_OK);
}

} // namespace

int launch_first_cdrom(HINSTANCE instance) {
    if (auto root = first_cdrom_root())
        start_shell(*root);
    else
        report_no_cdrom(instance);
    return 0;
}

} // namespace cdlaunch
