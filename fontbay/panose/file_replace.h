// Writing a whole file through a temporary file beside it, so that the target always holds
// either its old bytes or all of the new ones.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>

enum class PanoseReplace { IfMissing, Always };

// Writes the pieces in order to target + ".new" and moves that onto target: over an existing
// file with Always (MoveFileExA, MOVEFILE_REPLACE_EXISTING), only where there is none with
// IfMissing. On any failure the temporary is deleted and the target is left as it was.
bool PanoseWriteFileThroughTemporary(const std::string &target,
                                     std::initializer_list<std::span<const uint8_t>> pieces,
                                     PanoseReplace replace);
