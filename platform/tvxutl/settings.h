// The suite's settings file and folders, shared by the folder getters, the font ini and the help
// file name.
#pragma once

#include <string>

#include "win32/types.h"

namespace tvx::utl {

// The longest path a caller gets, without its terminator.
inline constexpr size_t kMaxPathChars = MAX_PATH - 1;

// A string of the settings file ([section] key), or `fallback` when unset.
std::string setting(const char *section, const char *key, const std::string &fallback);
int setting_int(const char *section, const char *key, int fallback);

// A folder of the suite by its [Folders] key, made when missing; empty when the setting is empty
// or too long.
std::string suite_folder(const char *key);

// Copies a path into a caller's buffer as the folder getters do; the number of characters written.
int copy_path(const std::string &path, LPSTR buffer, int size);

// A path with trailing separators removed (a drive root keeps its backslash); empty when it holds
// more than kMaxPathChars characters.
std::string clean_path(std::string path);

// Makes a folder and its parents (Windows path); existing folders are fine.
void make_folder(const std::string &folder);

// folder + "\" + name.
std::string join(const std::string &folder, const std::string &name);

} // namespace tvx::utl
