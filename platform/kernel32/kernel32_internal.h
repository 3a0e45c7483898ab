// Helpers shared by the kernel32 sources.
#pragma once

#include <cstring>
#include <optional>
#include <string>

#include "win32/types.h"

struct TvxModuleResources;

namespace tvx {

const std::string &current_root();
// The mount point of drive D: to Z:, or empty (the drive table of the root, else the machine's
// mounts).
std::string drive_mount_point(char letter);
// Waits for a process handle's process to end (a WAIT_ code); nullopt for other handles.
std::optional<DWORD> wait_for_process(HANDLE h, DWORD ms);
// Module resource tables registered under a module handle (the loader's own modules).
void register_module_resources(HMODULE module, const TvxModuleResources *tables);
void unregister_module_resources(HMODULE module, const TvxModuleResources *tables);
// Resource-only modules (tvxplat/resource_module.h): whether a file is one, loading one (null
// and the error set when it is malformed), and freeing one (false for any other handle).
bool is_resource_module_file(const std::string &nativeFile);
HMODULE load_resource_module(const std::string &nativeFile);
bool free_resource_module(HMODULE module);
// The Windows error code of an errno value.
DWORD win32_error_from_errno(int err);

// Copies a path into a caller's buffer as the Windows getters do: the length without the
// terminator on success, else the size needed including it (and nothing is written).
inline UINT copy_out_path(const std::string &value, char *buffer, UINT size) {
    if (!buffer || size <= value.size())
        return UINT(value.size() + 1);
    std::memcpy(buffer, value.c_str(), value.size() + 1);
    return UINT(value.size());
}

} // namespace tvx
