// The engine's resources in the module that carries it: the strings it shows or builds labels
// from, and the data blocks it reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <span>

#include "win32/types.h"

// Strings.
inline constexpr UINT kPanoseStringPrefsDefaultSuffix = 6976; // " (PANOSE default)"
inline constexpr UINT kPanoseStringFMDefaultSuffix = 6977;    // " (Tavix default)"
inline constexpr UINT kPanoseStringTemporary = 6978;          // "Temp"
inline constexpr UINT kPanoseStringPermanent = 6979;          // "Perm"
// The caption of error word c is string kPanoseErrorCaptionBase + c, its text the next one.
inline constexpr UINT kPanoseErrorCaptionBase = 6983;

// Data blocks (RCDATA).
inline constexpr WORD kPanoseRcDataType = 10;
inline constexpr WORD kPanoseRcPreferenceDefaults = 6976; // u32 allow, u32 show, u16 tolerance
inline constexpr WORD kPanoseRcDefaultExceptions = 6977;  // groups of four strings, "" ends

// The module whose resources the engine reads: the one its code is linked into.
HMODULE PanoseResourceModule();
// String id into buffer (at most size - 1 characters); its length, 0 when it is missing.
int PanoseLoadString(UINT id, char *buffer, int size);
// The bytes of a resource of the module, or nullopt when it is missing.
std::optional<std::span<const uint8_t>> PanoseLockResource(WORD name, WORD type);
// name followed by string suffixId ("%s%s"), at most size - 1 characters; false when the
// string is missing (the buffer then holds the name alone).
bool PanoseBuildLabel(const char *name, UINT suffixId, char *buffer, size_t size);
