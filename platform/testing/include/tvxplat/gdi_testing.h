// Test views into gdi32: virtual raster and device fonts for a screen that has none, the
// palette display and the log of ExtTextOutA calls. A deliverable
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

// The log of ExtTextOutA calls: on starts an empty log (kept until off or until the platform root
// changes), and every call appends its byte count, also a call that fails
// (TVX_FAULT_EXT_TEXT_OUT fails the nth).
TVX_EXPORT void TvxGdiLogAnsiTextOut(BOOL on);
// The calls logged, and the byte count of one (-1 outside the log).
TVX_EXPORT int TvxGdiAnsiTextOutCount(void);
TVX_EXPORT int TvxGdiAnsiTextOutBytes(int index);

} // extern "C"
