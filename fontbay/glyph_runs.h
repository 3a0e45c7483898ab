// Runs of an access drawn through its glyph images (grey levels blended into the device, or
// monochrome bitmaps put on by raster operation) and composed into a caller's 8-bit mask.
#pragma once

#include "fontbay/fontbay.h"
#include "win32/gdi32.h"

// Draws the run's drawable codes, each at its position (logical coordinates of the access's DC)
// plus its image's corner: grey levels through one compositing pass filled with `image` over
// `rectangle` (when both are given), the DC's brush pattern (colour -1) or the colour;
// monochrome bitmaps in the colour, with the brush (-1), or with the image showing inside them.
// Every image is made before anything is drawn; 1, or 0 when an image cannot be had or a glyph
// cannot be put on the device.
int FMDrawTextGlyphs(int slot, int count, const WORD *codes, const POINT *positions,
                     const RECT *rectangle, const void *image, COLORREF colour);

// Composes the grey images of the run's drawable codes into the caller's mask (a
// BITMAPINFOHEADER followed by 8-bit rows in the device pixels of the access's DC), each where
// its larger value wins. 0 for an access without grey levels or glyph-bitmap output, for a
// simulated style, or when a glyph cannot be had or composed; else 1.
int FMTextMask(int slot, int count, const WORD *codes, const POINT *positions, void *mask);
