// Bitmap headers with their colour tables for raster images of the rendering library, by the
// image kind: 1 (24 bits), 5 and 99 (8 bits, 256 colours), 6 (1 bit, 2 colours), 8 and 10 (the
// image's bits and palette), 9 (the standard 16 colours).
#pragma once

#include "win32/gdi32.h"

typedef struct _rimage RIMAGE;

namespace pickwell {

// A new header (malloc'd: 40 bytes and 4 per colour) for an image of the kind and size, or null
// for an unknown kind, a size of 0 or less, an image size beyond 32 bits, no memory, or a
// colour table that cannot be filled (kinds 8 and 10 without a palette or with an empty one).
// Resolutions are the image's per metre (0 without one). Kind 9 always has 16 colours.
BITMAPINFO *MakeBitmapInfo(int kind, LONG width, LONG height, const RIMAGE *image);
// 1 when it freed the header, 0 for null.
int FreeBitmapInfo(BITMAPINFO *info);
// Fills `count` entries: from the image's palette (entries past its end are 0), else black and
// white for a count of 2 and a grey ramp otherwise; kind 9 the standard 16 colours (entries past
// 16 are 0). 0 for a count of 0 or less, an unknown kind, or kinds 8 and 10 without a palette.
int FillPalette(int kind, RGBQUAD *out, int count, const RIMAGE *image);
// The standard 16-colour palette: 0-7 at 0 or 128 with red varying fastest, 8 silver, 9-15 at
// 0 or 255. Always 1.
int FillStandardPalette16(RGBQUAD *out);

} // namespace pickwell
