// Test support for fonts: pinning the font set to the root's fonts folder, installing generated
// fonts there, and the switch to the older platform.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace tvx::testing {

// Sets the root setting that lets fontconfig's fonts into the font set (on by default), and
// makes the font store read the set again.
void use_fontconfig(bool on);

// Writes a font file into C:\WINDOWS\FONTS and makes the font store read the set again; the
// native path of the file.
std::string install_font(const std::string &fileName, const std::vector<uint8_t> &bytes);

// GetVersion reports the older (Windows 9x) platform until switched back or the root changes.
void use_older_platform(bool on);

} // namespace tvx::testing
