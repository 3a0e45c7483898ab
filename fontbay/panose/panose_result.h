// Result codes of the PANOSE engine's calls (16-bit).
#pragma once

#include <cstdint>

inline constexpr uint16_t kPanoseSuccess = 0;
inline constexpr uint16_t kPanoseOutOfMemory = 25000;
inline constexpr uint16_t kPanoseCancelled = 25001;
inline constexpr uint16_t kPanoseUnknownTag = 25006;
inline constexpr uint16_t kPanoseEmptyTagList = 25007;
inline constexpr uint16_t kPanoseSettingsNotSaved = 25017;
inline constexpr uint16_t kPanoseFailure = 25018;
