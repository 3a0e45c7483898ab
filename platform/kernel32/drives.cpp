// The drive list: C: is the root's c folder; the other drives come from the root's drive table
// (<root>/drives) when it exists, else from the machine's block-device and CD-ROM mounts, which
// take the letters D: to Z: in mount order.
//
// Drive table format: one drive per line, "<letter> <type> <mount point>", where the letter is
// A, B or D to Z (either case), the type is one of removable, fixed, remote, cdrom, ramdisk and
// the mount point is the rest of the line (a native folder; it may hold blanks). Blank lines,
// lines starting with '#', lines for C: and repeats of a letter already listed are ignored.
#include "drives.h"

#include <fstream>
#include <sstream>

#include "kernel32_internal.h"

namespace tvx {
namespace {

std::optional<DriveType> parse_type(const std::string &word) {
    if (word == "removable")
        return DriveType::Removable;
    if (word == "fixed")
        return DriveType::Fixed;
    if (word == "remote")
        return DriveType::Remote;
    if (word == "cdrom")
        return DriveType::CdRom;
    if (word == "ramdisk")
        return DriveType::RamDisk;
    return std::nullopt;
}

bool is_octal(char c) {
    return c >= '0' && c <= '7';
}

// mountinfo escapes blanks and a few other bytes as \ooo.
std::string unescape_mount(const std::string &s) {
    std::string out;
    for (size_t i = 0; i < s.size(); ++i) {
        if (s[i] == '\\' && i + 3 < s.size() && is_octal(s[i + 1]) && is_octal(s[i + 2]) &&
            is_octal(s[i + 3])) {
            out += char((s[i + 1] - '0') * 64 + (s[i + 2] - '0') * 8 + (s[i + 3] - '0'));
            i += 3;
            continue;
        }
        out += s[i];
    }
    return out;
}

bool listed(const std::vector<DriveEntry> &drives, char letter) {
    for (const auto &d : drives)
        if (d.letter == letter)
            return true;
    return false;
}

} // namespace

std::vector<DriveEntry> machine_drives(std::istream &in) {
    std::vector<DriveEntry> drives;
    std::string line;
    char next = 'D';
    while (std::getline(in, line) && next <= 'Z') {
        auto sep = line.find(" - ");
        if (sep == std::string::npos)
            continue;
        std::istringstream head(line.substr(0, sep));
        std::string id, parent, devno, root, mount;
        head >> id >> parent >> devno >> root >> mount;
        std::istringstream tail(line.substr(sep + 3));
        std::string fstype, source;
        tail >> fstype >> source;
        bool cd = fstype == "iso9660" || fstype == "udf";
        if (!cd && source.rfind("/dev/", 0) != 0)
            continue; // pseudo and virtual file systems are not drives
        drives.push_back({next++, cd ? DriveType::CdRom : DriveType::Fixed, unescape_mount(mount)});
    }
    return drives;
}

std::vector<DriveEntry> drive_table() {
    std::vector<DriveEntry> drives;
    drives.push_back({'C', DriveType::Fixed, current_root() + "/c"});
    std::ifstream table(current_root() + "/drives");
    if (!table) {
        std::ifstream mountinfo("/proc/self/mountinfo");
        auto more = machine_drives(mountinfo);
        drives.insert(drives.end(), more.begin(), more.end());
        return drives;
    }
    std::string line;
    while (std::getline(table, line)) {
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        std::istringstream words(line);
        std::string letter, type;
        if (!(words >> letter >> type) || letter[0] == '#' || letter.size() != 1)
            continue;
        char l = char(std::toupper(static_cast<unsigned char>(letter[0])));
        auto kind = parse_type(type);
        if (l < 'A' || l > 'Z' || l == 'C' || !kind || listed(drives, l))
            continue;
        std::string mount;
        std::getline(words >> std::ws, mount);
        drives.push_back({l, *kind, mount});
    }
    return drives;
}

std::optional<DriveEntry> find_drive(char letter) {
    letter = char(std::toupper(static_cast<unsigned char>(letter)));
    for (const auto &d : drive_table())
        if (d.letter == letter)
            return d;
    return std::nullopt;
}

std::string drive_mount_point(char letter) {
    auto drive = find_drive(letter);
    return drive ? drive->mount : std::string();
}

} // namespace tvx
