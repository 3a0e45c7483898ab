// The catalogue's style word, as far as the PANOSE engine reads it. The typeface catalogue owns
// this type and its bits; the engine declares only what it needs here until the catalogue lands.
#pragma once

#include "win32/types.h"

// Bits 0-17: one-hot styles in pairs (upright, italic) for the weight classes 100 to 900.
typedef DWORD FMStyleWord;

inline constexpr FMStyleWord kFMStyleBits = 0x3FFFF;  // the one-hot part of the word
inline constexpr FMStyleWord kFMItalicBits = 0x2AAAA; // any of these makes a style italic
inline constexpr FMStyleWord kFMStyleRegular = 0x40;  // class 400 upright
inline constexpr FMStyleWord kFMStyleItalic = 0x80;   // class 400 italic
