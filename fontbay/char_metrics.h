// Character metrics of an open font access: text metrics, advance widths, ABC widths, extents,
// kerning pairs, positions of a run and the sizes of superscript, subscript and small capitals.
// Every result is in units of the requested size: values read at the effective size divided by
// the access's scale and rounded half away from zero. What is read from the platform is cached
// in the slot (its heap block) and stays with the slot's font.
#pragma once

#include <cstdint>

#include "fontbay/access_slots.h"

// One extent record per character, caller-owned.
struct FMCharExtent {
    int zero; // always 0
    int ascent;
    int width;
    int descent;
};

// `value` / `scale` rounded half away from zero (held within 32 bits).
int FMDivideByScale(int64_t value, double scale);

// Characters upper- and lower-cased for a character set: codes from 128 on of a Far East set and
// codes above 255 stay as they are.
UINT FMToUpper(UINT c, BYTE charset);
UINT FMToLower(UINT c, BYTE charset);
// A lower-case ASCII letter: below 128, alphabetic and left alone by FMToLower.
bool FMIsAsciiLower(UINT c, BYTE charset);

// The capitals mode of an access (style bits 29-30): 1 small-capitals companion, 3 the main
// access of a pair.
inline constexpr int kFMCapsCompanion = 1;
inline constexpr int kFMCapsPairMain = 3;
inline int FMCapsMode(const FMAccessSlot &s) {
    return int((s.style >> 29) & 3);
}
// Right-to-left glyph output is on: the access's characters are glyph indices.
inline bool FMGlyphOutputOn(const FMAccessSlot &s) {
    return (s.rightToLeftFlags & 0x1) != 0;
}
inline FMAccessSlot &FMSlotAt(int slot) {
    return FMCaches::the().slots[slot];
}

// Reads the slot's text metrics once (MM_TEXT while the DC layer asks for it): the size fields
// become requested-size units, and on the newer platform a font whose range is one character
// is given the range 30 to 255. True when they are at hand.
bool FMGetAccessMetrics(int slot);
// Advance widths at the effective size for codes first..last into `widths`; false when the
// platform refuses.
bool FMGetRawCharWidths(int slot, UINT first, UINT last, int *widths);
// Loads the slot's kerning pairs once, sorted by (first << 16 | second); false when the second
// query fails (the slot then has no pairs).
bool FMLoadKerningPairs(int slot);
// The kerning pairs of a DC's font for a font kind: with a buffer the pairs copied (at most
// `count`), without one how many there are; 0 for other kinds.
int FMQueryKerningPairs(int kind, HDC dc, int count, KERNINGPAIR *pairs);
// The size a style turns a size into: 80 % for the small-capitals companion (style bits 29-30 =
// 1), then half for superscript or subscript (bits 27-28 = 1 or 2), each truncated and at least
// 1. 0 for a null output.
int FMEffectiveSize(FMStyleWord style, int size, int *effective);
// The offset of superscript (0, size × 5 / 10) or subscript (0, −(size × 2) / 10), else (0, 0).
void FMSuperSubVector(FMStyleWord style, int size, POINT *vector);

extern "C" {

// Advance widths of `count` characters (requested-size units). 1, or 0 when the handle is
// invalid or a character's width could not be read (such characters get 0; after the first
// failure no further character is asked for).
TVX_EXPORT int WINAPI XFMGetCharWidths(int handle, const WORD *chars, int count, int *widths);
// ABC widths of a character below 256 of a GDI font (or a Type 1 font on the newer platform):
// GetCharABCWidths' result, 0 when not available.
TVX_EXPORT int WINAPI XFMGetABCCharWidth(int handle, UINT character, ABC *abc);
// Extent records (0, ascent, width, descent) from the font's ascent and descent, offset by a
// superscript; 1, or 0 when a width cannot be read.
TVX_EXPORT int WINAPI XFMGetCharExtents(int handle, const WORD *chars, int count,
                                        FMCharExtent *extents);
// The same, the first character's ascent and descent taken from its outline's box.
TVX_EXPORT int WINAPI XFMGetExactCharExtents(int handle, const WORD *chars, int count,
                                             FMCharExtent *extents);
// The advance of `first` followed by `second`: its width plus their kerning. 1, or 0 (spacing
// 0) when the width cannot be read.
TVX_EXPORT int WINAPI XFMGetNormalCharSpacing(int handle, UINT first, UINT second, int *spacing);
// Running positions within each word of a run (characters up to 32 separate words and stand at
// 0); each is the end of the character's advance, kerned with the next character of its word.
TVX_EXPORT int WINAPI XFMGetCharPositions(int handle, const WORD *chars, int count, int *positions);
// The size of the access's style at its requested size; 1, or 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMGetSuperSubFontSize(int handle, int *size);
// The size a style turns a size into.
TVX_EXPORT int WINAPI XFMGetEffectiveFontSize(FMStyleWord style, int size);
// 1 and the access's superscript or subscript offset; 0 for an invalid handle.
TVX_EXPORT int WINAPI XFMGetSuperSubVector(int handle, POINT *vector);

} // extern "C"
