// Result codes of the PANOSE engine's calls (16-bit), and the engine's error words: the small
// codes that the engine keeps for its dialogs and shows as warning boxes.
#pragma once

#include <cstdint>

inline constexpr uint16_t kPanoseSuccess = 0;
inline constexpr uint16_t kPanoseOutOfMemory = 25000;
inline constexpr uint16_t kPanoseCancelled = 25001;
inline constexpr uint16_t kPanoseUnknownTag = 25006;
inline constexpr uint16_t kPanoseEmptyTagList = 25007;
inline constexpr uint16_t kPanoseSettingsNotSaved = 25017;
inline constexpr uint16_t kPanoseFailure = 25018;

// An error word c is shown with caption string 6983 + c and text string 6984 + c. The list
// operations fail with the last two; a call that reports one returns its value as its result.
enum class PanoseError : uint16_t {
    None = 0,
    BlankFontName = 1,
    ExceptionConflict = 3,
    DuplicateMacintoshName = 5,
    DuplicateWindowsName = 7,
    NoMemory = 9,
    ListFull = 11,
};

constexpr uint16_t PanoseErrorCode(PanoseError error) {
    return uint16_t(error);
}
