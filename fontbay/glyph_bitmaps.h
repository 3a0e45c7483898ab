// Glyph bitmaps of an access: the platform's rasterised glyphs kept in the glyph cache as text
// output's images, and the host's monochrome bitmap of one glyph.
#pragma once

#include "fontbay/coverage_runs.h"
#include "fontbay/fontbay.h"
#include "fontbay/glyph_cache.h"
#include "tvxutl/matrix.h"
#include "tvxutl/memman.h"

// The image header of glyph-cache kinds 1 and 2, packed into the payload's first two words.
struct FMGlyphImageHeader {
    uint16_t width = 0;
    uint16_t height = 0;
    int16_t left = 0; // device pixels from the glyph origin to the image's left column
    int16_t top = 0;  // device pixels from the glyph origin down to the image's top row
};

// The glyph image of a code for the slot's access, from the cache (kind 2 with grey levels,
// else kind 1), else made by the platform (a grey image only where the font's `gasp` table asks
// for grey at the access size), else by the own scan converter from the glyph's outline, and
// stored there; false when none can be had. A glyph without ink has all fields 0 and no image.
// The payload stays the cache's (valid until the next store).
bool FMGlyphImage(int slot, uint16_t code, FMGlyphImageHeader *header, FMGlyphPayload *payload);
// The run-coded coverage of a grey image (kind 2): its block holds the count of its code bytes
// and then the codes. Empty for a glyph without ink.
FMCoverage FMGlyphCoverage(const FMGlyphImageHeader &header, const FMGlyphPayload &payload);

extern "C" {

// A monochrome bitmap of one glyph in a block of the utility library (rows top first, 1 = ink,
// rows padded to 32 bits, or 16 with `wordRows`), locked at `*bits`, `*size` bytes, and its
// rectangle in glyph coordinates with y up. `matrix` (may be null) follows the access's own
// transform. A glyph the platform's rasteriser does not serve (every face of the type manager,
// and a GDI glyph it refuses or gives no ink for) is drawn by the platform's text output over
// the font's cell instead, without the matrices: rectangle (0, ascent, maximum character width,
// -descent). 1, also with an empty result for a code that is not drawn; 0 on failure.
TVX_EXPORT int WINAPI XFMGetFontBitmap(int handle, UINT code, RECT *rectangle, MEMHANDLE *block,
                                       void **bits, DWORD *size, const MATRIX *matrix,
                                       BOOL wordRows);
// The monochrome glyph image of text output as a block (rows padded to 32 bits, 1 = ink) and its
// rectangle in device pixels with y down, grey levels switched off for the call. 1 (a glyph
// without ink gives no block and an empty rectangle) or 0.
TVX_EXPORT int WINAPI XFMGetFontBitmapFromRas(int handle, UINT code, RECT *rectangle,
                                              MEMHANDLE *block);

} // extern "C"
