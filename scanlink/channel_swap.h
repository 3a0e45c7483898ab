// The exchange of the first and third samples of RGB pixels in place (a source's R, G, B
// become the image's B, G, R), for 24-bit and 48-bit pixels.
#pragma once

#include "twain/twain.h"

namespace twn {

// Exchanges samples 0 and 2 of `columns` pixels of `bitsPerPixel` (24 or 48; other depths are
// left alone) starting at `row`.
void SwapRedAndBlue(TW_UINT8 *row, TW_UINT32 columns, int bitsPerPixel);

} // namespace twn
