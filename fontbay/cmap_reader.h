// Unicode to glyph index through a TrueType font's own `cmap` table: the format-4 subtable of the
// last Windows encoding record (platform 3, encoding 1 or 0), read through GetFontData.
#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>

#include "win32/gdi32.h"

namespace fontbay {

// Reads bytes of the `cmap` table as GetFontData does: the count read, or GDI_ERROR.
using FMCmapSource = std::function<DWORD(DWORD offset, void *buffer, DWORD size)>;

// The `cmap` table of the font selected into a DC.
FMCmapSource FMCmapOfDC(HDC dc);

// Reads the format-4 subtable into `words` (host byte order, one 16-bit value per element) when
// it holds at least `capacityBytes` >= the subtable's length. `needed` gets that length, or 0
// when the table has no Windows encoding record or its subtable cannot be read. False for every
// failure: no record, a subtable that is not format 4, a buffer too small or missing, a short
// read.
bool ReadCmapTable(const FMCmapSource &cmap, uint16_t *words, size_t capacityBytes, int *needed);

// The glyph of a character in a format-4 subtable of `wordCount` values (host order), modulo
// 65536; 0 for a character no segment covers and for every value the subtable does not hold.
WORD FMGlyphInFormat4(const uint16_t *words, size_t wordCount, WORD character);

// The glyph of a Unicode character through the font's `cmap`, or 0.
WORD MapCharThroughCmap(const FMCmapSource &cmap, WORD unicode);
WORD MapCharThroughCmap(HDC dc, WORD unicode);

} // namespace fontbay
