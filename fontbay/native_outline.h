// Glyph outlines of GDI fonts: the platform's native outline of a glyph, read from the font
// selected into a DC and turned into the suite's curve nodes.
#pragma once

#include <optional>

#include "fontbay/outline_nodes.h"
#include "win32/gdi32.h"

namespace fontbay {

// How a glyph is addressed in the font.
struct FMNativeGlyphRequest {
    UINT character = 0;
    bool glyphIndexMode = false; // `character` is a glyph index
    int charset = -1;            // the access's character set; -1 without an access
    bool symbolFont = false;
};

// The code page of a character set (1252 for -1 or a set the platform does not know).
UINT FMCodePageOfCharset(int charset);

// The glyph's outline in device units (sixteenths with fine precision) under the identity
// transform, marked. Empty nodes for a glyph without contours; nullopt when the platform fails
// or its outline is malformed. On the older platform (not Far East Windows) a character of a
// non-symbol font is turned into Unicode with the font's code page and read by its glyph through
// the font's `cmap`.
std::optional<FMCurveNodes> GlyphOutlineToCurve(HDC dc, const FMNativeGlyphRequest &request,
                                                bool finePrecision);

} // namespace fontbay
