// The platform root: the one folder that holds every Windows-style location, and the mapping
// of drive paths into it. Internal to the platform layer and its tests.
#pragma once

#include <cstdint>
#include <string>

#include "win32/types.h"

extern "C" {
// Sets the platform root (a native folder) and lays it out as a fresh installation when the
// Windows folder is missing. An empty or null path means TVX_ROOT, else ~/.local/share/tvx.
TVX_EXPORT void TvxSetRoot(const char *folder);
// The current root (native path, no trailing slash).
TVX_EXPORT const char *TvxGetRoot(void);
// Counts root changes, so that caches kept elsewhere know to reload.
TVX_EXPORT uint32_t TvxRootGeneration(void);
// Maps a Windows or POSIX path to a native one (see tvx::native_path).
TVX_EXPORT size_t TvxNativePath(const char *path, char *out, size_t size);
}

namespace tvx {

// Maps `C:\Dir\File` to `<root>/c/Dir/File`, other drives to their mount points, finding each
// existing component case-insensitively; a POSIX absolute path passes through unchanged and a
// relative path is taken from the current folder.
TVX_EXPORT std::string native_path(const std::string &path);
// The Windows form of a native path under the root's C: folder ("C:\\..."), else the native path.
TVX_EXPORT std::string windows_path(const std::string &native);
// Native folder of a drive letter ('C' is <root>/c); empty when the drive does not exist.
TVX_EXPORT std::string drive_folder(char letter);
// Lays out a root folder as a fresh installation would be.
TVX_EXPORT void layout_root(const std::string &root);

} // namespace tvx
