// Filled glyph outlines: each glyph's device outline flattened into polygons, cached in the glyph
// cache (kind 3), and filled with Polygon or PolyPolygon on the access's DC.
#pragma once

#include <cstdint>
#include <vector>

#include "fontbay/fontbay.h"
#include "win32/gdi32.h"

// The polygons of one outline: points, and a point count per polygon.
struct FMGlyphPolygons {
    std::vector<POINT> points;
    std::vector<INT> counts;
};
// Builds the polygons of a node list: a move starts a polygon, a line adds its point unless it
// repeats the last, a curve is flattened (tolerance 1, at most 255 points); a closing point equal
// to the first is dropped and polygons of fewer than 3 points are discarded.
FMGlyphPolygons FMBuildGlyphPolygons(const POINT *points, const BYTE *types, size_t count);

// Fills one glyph of the slot's access at a logical position: 1, or 0 when its polygons cannot
// be had or the DC refuses.
int FMFillGlyphPolygons(int slot, WORD code, int x, int y);

// Fills a run's glyphs: each drawable code at its position, in `colour` (a pen of that colour,
// the DC's brush filling) or, with an image over `rectangle`, showing the image inside the
// glyphs. -1 fills with the brush alone. 1, or 0 at the first glyph that fails.
int FMDrawOutlineText(int slot, int count, const WORD *codes, const POINT *positions,
                      const RECT *rectangle, const void *image, COLORREF colour);
