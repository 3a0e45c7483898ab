// Where the font files come from: the root's fonts folder, and the files fontconfig lists
// (unless the root setting turns it off).
#pragma once

#include <string>
#include <vector>

namespace tvx::fonts {

// Font files of C:\WINDOWS\FONTS, sorted by name ignoring case (native paths).
std::vector<std::string> fonts_folder_files();

// The root setting [fonts] fontconfig of "<root>/platform.ini" (default on).
bool fontconfig_enabled();

// The font files fontconfig lists, sorted by path, without those under the user's home (the
// suite's fonts never come from a developer's own folders). Asked once per process.
const std::vector<std::string> &fontconfig_files();

} // namespace tvx::fonts
