// The font manager's own scan converter: a glyph outline in sixteenths of a device pixel filled
// at pixel centres (even-odd), its row and column crossings giving thin stems their ink
// (monochrome) or edge pixels their partial coverage (grey levels).
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

#include "win32/types.h"

// A scan-converted glyph: its image's corner in device pixels from the glyph origin (y down),
// its size, and its pixels: with grey levels one coverage code (0 covered to 15 uncovered) a byte,
// `width` a row; monochrome rows padded to 32 bits, most significant bit leftmost, 1 = ink. A
// glyph without points has size 0 and no pixels.
struct FMScanImage {
    int left = 0;
    int top = 0;
    int width = 0;
    int height = 0;
    std::vector<uint8_t> pixels;
    bool empty() const { return width == 0; }
};

// Scan-converts an outline: points in sixteenths of a pixel relative to the glyph origin, y down;
// node types move, line, and curve end after its two control points (fontbay/outline_nodes.h).
// Each subpath is closed back to its start. The image is the box of the points in whole pixels
// and 3 pixels more each way (its corner one pixel above and left of the box). nullopt when the
// box fails FMGlyphImageFits or a curve end lacks its control points.
std::optional<FMScanImage> FMScanConvertOutline(const POINT *points, const BYTE *types,
                                                size_t count, bool grey);
