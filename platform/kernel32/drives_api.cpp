// The drive queries: GetLogicalDriveStringsA lists the drives' root paths in letter order and
// GetDriveTypeA tells what kind of drive a root path names, both from the drive list.
#include <unistd.h>

#include <algorithm>
#include <optional>

#include "drives.h"
#include "kernel32_internal.h"
#include "win32/kernel32.h"

namespace tvx {
namespace {

bool is_separator(char c) {
    return c == '\\' || c == '/';
}

// The letter of a root path: "D:\", "D:/" or "D:"; nothing else names a root.
std::optional<char> root_letter(const std::string &root) {
    if (root.size() < 2 || root.size() > 3 || root[1] != ':' ||
        !std::isalpha(static_cast<unsigned char>(root[0])))
        return std::nullopt;
    if (root.size() == 3 && !is_separator(root[2]))
        return std::nullopt;
    return root[0];
}

// The drive whose folder holds the current folder (the longest matching folder wins).
std::optional<DriveEntry> current_drive() {
    char cwd[4096];
    if (!::getcwd(cwd, sizeof cwd))
        return std::nullopt;
    std::string here = cwd;
    std::optional<DriveEntry> best;
    for (const auto &d : drive_table()) {
        const std::string &m = d.mount;
        bool holds = !m.empty() && here.compare(0, m.size(), m) == 0 &&
                     (here.size() == m.size() || here[m.size()] == '/' || m == "/");
        if (holds && (!best || m.size() > best->mount.size()))
            best = d;
    }
    return best;
}

} // namespace
} // namespace tvx

using namespace tvx;

extern "C" {

TVX_EXPORT DWORD WINAPI GetLogicalDriveStringsA(DWORD size, LPSTR buffer) {
    std::vector<DriveEntry> drives = drive_table();
    std::stable_sort(drives.begin(), drives.end(),
                     [](const DriveEntry &a, const DriveEntry &b) { return a.letter < b.letter; });
    std::string list;
    for (const auto &d : drives) {
        list += d.letter;
        list += ":\\";
        list += '\0';
    }
    if (!buffer || size < list.size() + 1)
        return DWORD(list.size() + 1);
    std::memcpy(buffer, list.data(), list.size());
    buffer[list.size()] = 0;
    return DWORD(list.size());
}

TVX_EXPORT UINT WINAPI GetDriveTypeA(LPCSTR rootPath) {
    std::optional<DriveEntry> drive;
    if (!rootPath) {
        drive = current_drive();
    } else if (auto letter = root_letter(rootPath)) {
        drive = find_drive(*letter);
    }
    return drive ? UINT(drive->type) : UINT(DRIVE_NO_ROOT_DIR);
}

} // extern "C"
