// The font manager's message box and the module its resources come from.
#pragma once

#include "win32/types.h"

// Shows string `stringId` in a warning box captioned "Font Manager" (string 28672); nothing
// when either string cannot be loaded.
void FMErrorBox(UINT stringId);
// The library's module instance once the library object has stored it, else the current
// resource module.
HINSTANCE FMGetResourceInstance();

inline constexpr UINT kFMCaptionString = 28672;
inline constexpr UINT kFMNoFontsString = 28673;
inline constexpr UINT kFMNoDefaultFontString = 28674;
