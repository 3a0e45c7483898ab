// Free space of a file's folder, and the file error messages.
#pragma once

#include <cstdint>
#include <optional>

#include "win32/types.h"

// The bytes free to the caller in the folder of `path` (a bare file name: the current folder);
// nothing when the free space cannot be told. A path of MAX_PATH characters or more gives 0.
std::optional<uint64_t> GetDiskFreeBytes(LPCSTR path);

// The error codes of ReportFileError.
enum FileErrorCode {
    kFileErrorOpen = 1,
    kFileErrorRead = 2,
    kFileErrorDiskFull = 4,
    kFileErrorOldFormat = 5,
    kFileErrorNewFormat = 6,
    kFileErrorDelete = 7,
};

// Shows the message of a file error about `name`.
void ReportFileError(int code, LPCSTR name);
// Shows `text` in a box owned by the calling thread's main window; nothing without one.
void ShowErrorBox(LPCSTR text);
