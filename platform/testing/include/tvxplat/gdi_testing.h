// Test views into gdi32: virtual raster and device fonts for a screen that has none, and the
// palette display. A deliverable
// never calls these. Virtual fonts are forgotten when the platform root changes.
#pragma once

#include "win32/gdi32.h"

extern "C" {

// A font without outlines that enumeration reports with the given FontType (RASTER_FONTTYPE,
// DEVICE_FONTTYPE, or 0 for a vector font) and that the mapper can choose. Raster fonts keep
// their metrics at every requested height; device fonts scale them to the requested cell height.
typedef struct TvxVirtualFont {
    WCHAR faceName[LF_FACESIZE];
    DWORD fontType;
    BYTE charSet;
    BYTE pitchAndFamily; // as in LOGFONT
    BYTE italic;
    LONG weight;
    LONG height; // the cell height
    LONG ascent;
    LONG internalLeading;
    LONG aveCharWidth;
    LONG maxCharWidth;
} TvxVirtualFont;

TVX_EXPORT BOOL TvxGdiAddVirtualFont(const TvxVirtualFont *font);
TVX_EXPORT void TvxGdiClearVirtualFonts(void);

// Sets the root setting that makes the screen an 8-bit palette display (bitspixel=8 in section
// [display] of "<root>/platform.ini"; 32 bits otherwise) and starts the screen afresh: blank
// pixels and a system palette holding only the static colours.
TVX_EXPORT void TvxGdiUsePaletteDisplay(BOOL on);

} // extern "C"
