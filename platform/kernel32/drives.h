// The drive list of the platform root (see drives.cpp for the table format).
#pragma once

#include <istream>
#include <optional>
#include <string>
#include <vector>

#include "win32/types.h"

namespace tvx {

enum class DriveType { Removable = 2, Fixed = 3, Remote = 4, CdRom = 5, RamDisk = 6 };

struct DriveEntry {
    char letter;
    DriveType type;
    std::string mount; // native folder
};

// The block-device and CD-ROM (iso9660, udf) mounts of a mountinfo listing, as D: to Z: in
// mount order; pseudo and virtual file systems are left out.
TVX_EXPORT std::vector<DriveEntry> machine_drives(std::istream &mountinfo);
// C: first, then the table's or the machine's drives in their order.
TVX_EXPORT std::vector<DriveEntry> drive_table();
// The drive of a letter (either case), or nullopt.
std::optional<DriveEntry> find_drive(char letter);

} // namespace tvx
